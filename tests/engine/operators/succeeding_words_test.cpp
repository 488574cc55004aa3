#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/session_test_support.h"
#include "engine/operators/operator_test_support.h"
#include "support/throw_count.h"
#include "tables/status_texts.h"

// An operation that succeeds throws nothing on its way, at any depth: every
// form is chosen from the operands' types, and an exception means a refusal.
// Each word runs on every pair (or single entry) of the element kinds below;
// where it succeeds, the count of throws must not have moved. Where it is
// refused, the throw is its answer and the row proves nothing.

namespace {

using namespace tarvik_test;

using SucceedingWords = OperatorTest;

using Kind = std::pair<std::string, engine::ElementPtr>;

std::vector<Kind> elementKinds()
{
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    return {
        {"Integer", integer(6)},
        {"largest Integer", integer(largest)},
        {"Integer 0", integer(0)},
        {"Rational", rational(3, 4)},
        {"Rational of large parts", rational(largest - 1, largest)},
        {"Floating", floating(2.5)},
        {"negative Floating", floating(-0.5)},
        {"Complex", complex(1, 2)},
        {"Floating Complex", complex(floating(1.5), floating(-2.0))},
        {"Complex of a Rational part", complex(rational(1, 3), integer(-1))},
        {"Binary8", binary8(0x0F)},
        {"Binary64", binary64(0xF0)},
        {"Boolean", boolean(true)},
        {"infinity", infinity(1)},
        {"unsigned infinity", infinity(0)},
        {"row tuple", row(integers({1, 2}))},
        {"column tuple", column({floating(0.5), rational(-1, 2)})},
        {"Complex row tuple", row({complex(0, 1), floating(1.5)})},
        {"exact matrix", integerMatrix({{2, 1}, {1, 3}})},
        {"Floating matrix", matrix({{floating(2.0), floating(0.5)}, {floating(1.0), floating(4.0)}})},
        {"string", string("ab")},
        {"Error", error("ERROR")},
    };
}

bool isCollection(const engine::ElementPtr& x) { return x->isKind(engine::ElementKind::Collection); }

class ThrowWatch {
public:
    // Runs the word on the stack; records it when it succeeded and threw.
    void run(engine::EngineeringCalculator& calculator, const engine::ElementVector& stack, const std::string& word,
             const std::string& operands)
    {
        calculator.state().stack() = stack;
        const uint64_t before = throwsSoFar();
        const bool refused = calculator.execute(word);
        engine::GeneralProcessor::instance().clearFlags();
        if (refused) return;
        ++succeeded;
        if (throwsSoFar() != before) threw += "\n  " + word + " on " + operands;
    }

    int succeeded = 0;
    std::string threw;
};

TEST_F(SucceedingWords, TheCountSeesTheThrowOfARefusal)
{
    state().stack() = {integer(1), integer(0)};
    const uint64_t before = throwsSoFar();
    EXPECT_TRUE(calculator.execute("/"));
    EXPECT_GT(throwsSoFar(), before);
}

TEST_F(SucceedingWords, ThrowNothingOnAnyPairOfElementKinds)
{
    const std::vector<std::string> twoOperandWords{"+", "-", "*", "/", "^", "and", "or", "xor"};
    ThrowWatch watch;
    for (const auto& [leftName, left] : elementKinds())
        for (const auto& [rightName, right] : elementKinds())
            for (const std::string& word : twoOperandWords)
                watch.run(calculator, {left, right}, word, leftName + ", " + rightName);
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_GT(watch.succeeded, 1000);
}

// The folds over pairs of real entries, which run on plain numbers throughout.
TEST_F(SucceedingWords, ThrowNothingFoldingRealEntries)
{
    ThrowWatch watch;
    for (const auto& [leftName, left] : elementKinds())
        for (const auto& [rightName, right] : elementKinds())
            if (left->isKind(engine::ElementKind::Real) && right->isKind(engine::ElementKind::Real))
                for (const char* word : {"sum", "prod"})
                    watch.run(calculator, {left, left, right}, word, leftName + ", " + rightName);
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_GT(watch.succeeded, 80);
}

TEST_F(SucceedingWords, ThrowNothingOnAnyElementKind)
{
    const std::vector<std::string> oneOperandWords{"neg", "inv", "abs", "sqrt", "not", "det", "sq", "conj"};
    ThrowWatch watch;
    for (const auto& [name, x] : elementKinds())
        for (const std::string& word : oneOperandWords) watch.run(calculator, {x}, word, name);
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_GT(watch.succeeded, 50);
}

TEST_F(SucceedingWords, ThrowNothingOnTheDeterminantAndInverseOfRealMatrices)
{
    const std::vector<Kind> matrices{
        {"exact 3x3", integerMatrix({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}})},
        {"Rational 2x2", matrix({{rational(1, 2), integer(1)}, {integer(3), rational(-2, 3)}})},
        {"Floating 3x3", matrix({{floating(2.0), floating(0.5), floating(0.0)},
                                 {floating(1.0), floating(4.0), floating(-1.0)},
                                 {floating(0.0), floating(1.5), floating(3.0)}})},
    };
    ThrowWatch watch;
    for (const auto& [name, m] : matrices)
        for (const char* word : {"det", "inv"}) watch.run(calculator, {m}, word, name);
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_EQ(watch.succeeded, 6);
}

// The matrix kernels (determinant, inverse, and the product of two tuples or
// matrices) try plain numbers first and give them up, without a throw, at the
// first entry they do not carry (a Complex) or at a step whose result leaves
// them (the Rational -1/2 times 2).
TEST_F(SucceedingWords, ThrowNothingInTheMatrixKernels)
{
    const ElementPtr gaussian = matrix({{complex(1, 2), integer(1)}, {integer(3), complex(0, -1)}});
    const ElementPtr floatingComplex = matrix({{complex(floating(1.5), floating(0.5)), floating(1.0)},
                                               {floating(3.0), complex(floating(0.0), floating(-1.0))}});
    const ElementPtr complexColumn = column({complex(1, 1), floating(0.5)});
    ThrowWatch watch;
    for (const auto& [name, m] :
         std::vector<Kind>{{"Gaussian-integer 2x2", gaussian}, {"Floating Complex 2x2", floatingComplex}}) {
        for (const char* word : {"det", "inv"}) watch.run(calculator, {m}, word, name);
        watch.run(calculator, {m, m}, "*", name + " twice");
    }
    watch.run(calculator, {integerMatrix({{2, 1}, {1, 3}}), complexColumn}, "*", "exact matrix, Complex column");
    watch.run(calculator, {complexColumn, row(integers({1, 2}))}, "*", "Complex column, row");
    for (const auto& [leftName, left] : elementKinds())
        for (const auto& [rightName, right] : elementKinds())
            if (isCollection(left) && isCollection(right))
                watch.run(calculator, {left, right}, "*", leftName + ", " + rightName);
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_GT(watch.succeeded, 10);
}

// The folds choose their road from the entries' types: plain numbers, plain
// complex pairs or elements.
TEST_F(SucceedingWords, ThrowNothingFoldingAnyPairOfElementKinds)
{
    ThrowWatch watch;
    for (const auto& [leftName, left] : elementKinds())
        for (const auto& [rightName, right] : elementKinds())
            for (const char* word : {"sum", "prod"})
                watch.run(calculator, {left, right}, word, leftName + ", " + rightName);
    const engine::ElementVector mixed{
        integer(3), rational(1, 2), floating(2.5), complex(1, 2), complex(floating(0.5), floating(-1.0)), infinity(1)};
    for (const char* word : {"sum", "prod"}) {
        watch.run(calculator, mixed, word, "a mixed stack");
        watch.run(calculator, engine::ElementVector(200, complex(1, 1)), word, "200 Complex entries");
    }
    EXPECT_EQ(watch.threw, "") << "succeeded and threw";
    EXPECT_GT(watch.succeeded, 100);
}

// A code span's text as typed: the table's escaped bars are bars.
std::string typedText(std::string span)
{
    for (size_t at = span.find("\\|"); at != std::string::npos; at = span.find("\\|", at + 1)) span.erase(at, 1);
    return span;
}

// The lines of the example that ends just before `arrow` in `text`: the code
// spans joined by " then ", read back from the arrow; none where no span ends
// there.
std::vector<std::string> exampleBefore(const std::string& text, size_t arrow)
{
    std::vector<std::string> lines;
    for (size_t end = arrow; end > 0 && text[end - 1] == '`';) {
        const size_t open = text.rfind('`', end - 2);
        if (open == std::string::npos || text.find('\n', open) < end) break;
        lines.insert(lines.begin(), typedText(text.substr(open + 1, end - open - 2)));
        const std::string joint = " then ";
        if (open < joint.size() || text.compare(open - joint.size(), joint.size(), joint) != 0) break;
        end = open - joint.size();
    }
    return lines;
}

// The examples of the word reference: for each, the lines typed one after the
// other on a fresh calculator (code spans joined by " then " before an arrow).
std::vector<std::vector<std::string>> documentedExamples()
{
    std::ifstream file(TARVIK_WORD_REFERENCE);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::string arrow = " → ";
    std::vector<std::vector<std::string>> examples;
    for (size_t at = text.find(arrow); at != std::string::npos; at = text.find(arrow, at + 1)) {
        std::vector<std::string> lines = exampleBefore(text, at);
        if (!lines.empty()) examples.push_back(std::move(lines));
    }
    return examples;
}

// Every documented example, typed as a user types it: where no word of it is
// refused, nothing on its way threw.
TEST(SucceedingExamples, ThrowNothingInAnyDocumentedExample)
{
    const std::vector<std::vector<std::string>> examples = documentedExamples();
    ASSERT_FALSE(examples.empty()) << "no example read from " << TARVIK_WORD_REFERENCE;
    const ScratchDirectory scratch;
    const StreamCapture capture;
    std::string threw;
    for (const std::vector<std::string>& lines : examples) {
        ConsoleSession session;
        bool refused = false;
        const uint64_t before = throwsSoFar();
        for (const std::string& line : lines) {
            session.processLine(line);
            refused = refused || errorMessages().count(session.state().errorCode()) != 0;
        }
        engine::GeneralProcessor::instance().clearFlags();
        if (!refused && throwsSoFar() != before) threw += "\n  " + lines.back();
    }
    EXPECT_EQ(threw, "") << "succeeded and threw";
}

}  // namespace
