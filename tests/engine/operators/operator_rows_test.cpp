// Every keyword of the catalogue's rows that make a body from one processor
// operation, a formula, a shift count, a time unit, an angle or a prefix: run
// once one operand short and once on a stack that fits it, it writes its
// row's operation code, which has a title.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/operators/catalogue_rows.h"
#include "engine/operators/operator_test_support.h"
#include "tables/status_texts.h"

namespace {

using namespace tarvik_test;
using engine::ElementVector;

// One catalogue row: its keywords, all of which must write the same operation code.
struct CodedRow {
    std::vector<std::string> keywords;
    std::string operationCode;
};

std::vector<CodedRow> codedRows()
{
    std::vector<CodedRow> rows;
// Each of the eight row kinds below forwards its class, keywords and code to CODED_ROW and drops
// the count and remaining arguments; keywordsOfRow turns the row's keyword argument into the
// vector.
#define CODED_ROW(Class, keywords, code) rows.push_back({keywordsOfRow keywords, code});
#define PROCESSOR_OPERATOR(Class, keywords, count, code, ...) CODED_ROW(Class, keywords, code)
#define FORMULA_OPERATOR(Class, keywords, count, code, ...) CODED_ROW(Class, keywords, code)
#define COUNTED_SHIFT_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#define TIME_UNIT_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#define ANGLE_DIFFERENCE_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#define MODULUS_ARGUMENT_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#define POLAR_BUILDER_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#define PREFIX_SCALING_OPERATOR(Class, keywords, code, ...) CODED_ROW(Class, keywords, code)
#include "engine/operators/operator_catalogue.def"
#undef CODED_ROW
    return rows;
}

// Operands, bottom first, by their number: between them they fit every row.
std::vector<ElementVector> operandChoices(const uint64_t& count)
{
    const engine::ElementPtr square = matrix({{integer(1), integer(2)}, {integer(3), integer(4)}});
    // Choices of one size are tried in order, so earlier shapes take precedence: integers first,
    // then complex, vectors, the matrix, Boolean, binary and rational.
    const std::map<uint64_t, std::vector<ElementVector>> choices = {
        {1,
         {{integer(2)},
          {complex(1, 2)},
          {row({integer(3), integer(-4)})},
          {square},
          {boolean(true)},
          {binary8(0x81)},
          {rational(1, 2)}}},
        {2,
         {{integer(6), integer(2)},
          {row({integer(1), integer(2)}), row({integer(3), integer(4)})},
          {row({integer(1), integer(0), integer(0)}), row({integer(0), integer(1), integer(0)})},
          {row({integer(3), integer(4)}), integer(2)},
          {boolean(true), boolean(false)},
          {binary8(0x81), integer(1)}}},
        {3, {{integer(1), integer(2), integer(3)}}},
    };
    // at throws std::out_of_range for any count other than 1, 2 or 3.
    return choices.at(count);
}

// Most of these rows leave one result in place of their operands; these leave more.
const std::map<std::string, uint64_t> resultsLeft = {
    {"perc", 2}, {"pc", 2}, {"todms", 3}, {"ratio", 2}, {"qm", 2}, {"magar", 2}, {"magad", 2}, {"magag", 2},
};

uint64_t resultsOf(const std::string& keyword)
{
    const auto found = resultsLeft.find(keyword);
    // Keywords not listed leave exactly one result.
    return found == resultsLeft.end() ? 1 : found->second;
}

class EveryCodedKeyword : public OperatorTest {
protected:
    uint64_t argumentCountOf(const std::string& keyword)
    {
        // operatorMap().at throws for an unregistered keyword; an operator outside GeneralOperator
        // counts as needing no argument.
        const auto* general = dynamic_cast<const engine::GeneralOperator*>(calculator.operatorMap().at(keyword).get());
        return general == nullptr ? 0 : general->argumentCount();
    }

    void expectOneShortFails(const std::string& keyword, const std::string& operationCode)
    {
        const uint64_t count = argumentCountOf(keyword);
        // A count of zero leaves no shorter stack to try.
        ASSERT_GE(count, 1u);
        // This stack holds count - 1 copies of one integer; for a count of one it is the empty
        // stack.
        const ElementVector oneShort(count - 1, integer(2));
        expectCase({oneShort, keyword, {}, operationCode, "FEW_ARG", fails});
    }

    void expectSomeOperandsFit(const std::string& keyword, const std::string& operationCode)
    {
        for (const ElementVector& operands : operandChoices(argumentCountOf(keyword))) {
            state().stack() = operands;
            // execute returns true on failure, so a rejected choice moves on to the next; the
            // stack is reassigned before each try.
            if (calculator.execute(keyword)) continue;
            EXPECT_EQ(state().operationCode(), operationCode);
            EXPECT_EQ(state().errorCode(), "NO_ERROR");
            EXPECT_EQ(static_cast<uint64_t>(state().stack().size()), resultsOf(keyword))
                << describeStack(state().stack());
            // The first choice that succeeds decides the checks, and later choices are not run.
            return;
        }
        ADD_FAILURE() << "no operands fit";
    }
};

TEST_F(EveryCodedKeyword, WritesTheCodeOfItsRowShortOfOperandsAndOnOperandsThatFit)
{
    const std::vector<CodedRow> rows = codedRows();
    // Guards against definitions that expand to no rows, which would let the loop pass without
    // checking anything.
    ASSERT_FALSE(rows.empty());
    for (const CodedRow& row : rows) {
        // Each operation code needs exactly one entry in the title table.
        EXPECT_EQ(operationTitles().count(row.operationCode), 1u) << row.operationCode;
        for (const std::string& keyword : row.keywords) {
            SCOPED_TRACE(keyword);
            expectOneShortFails(keyword, row.operationCode);
            expectSomeOperandsFit(keyword, row.operationCode);
        }
    }
}

}  // namespace
