// The steps of the complex forms on plain pairs against the same operations on
// elements, for the parts of every kind and at the ends of their ranges: the
// matrices' arithmetic (which may hand a step back to the elements, never with
// a flag raised) and the folds' steps (which keep every value) must give the
// element's value and flags wherever they answer.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/matrices/matrix_kernels.h"
#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using engine::ElementVector;
using engine::GeneralProcessor;
using engine::support::PlainComplex;

// What an operation left behind: its result or exception, and the flag word.
struct Outcome {
    std::string result;
    int32_t flags = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(GeneralProcessor& p, const std::function<ElementPtr()>& operation)
{
    Outcome outcome;
    try {
        outcome.result = describe(operation());
    } catch (const std::exception& e) {
        outcome.result = std::string(typeid(e).name()) + " " + e.what();
    }
    outcome.flags = p.getFlags();
    return outcome;
}

// Parts of every kind: Integers and Rationals at the ends of their 64-bit
// parts, Floating zeros of both signs, Floatings at the ends of the moderate
// range (2^-480 to 2^480) and of the double range.
const ElementVector& realParts()
{
    static const ElementVector parts = {integer(0),
                                        integer(1),
                                        integer(-3),
                                        integer(3037000499),
                                        integer(kInt64Max),
                                        integer(kInt64Min),
                                        rational(1, 3),
                                        rational(-7, 2),
                                        rational(kInt64Max, 2),
                                        rational(1, kInt64Max),
                                        floating(0.0),
                                        floating(-0.0),
                                        floating(0.75),
                                        floating(-2.5),
                                        floating(1e154),
                                        floating(0x1p480),
                                        floating(0x1p481),
                                        floating(-0x1p-481),
                                        floating(1e300),
                                        floating(5e-324),
                                        floating(std::numeric_limits<double>::max())};
    return parts;
}

// Every real part, and a Complex of each two of a smaller choice of them: among
// the quotients, a Floating real over a Complex whose real part is an exact
// zero, the multiplier an elimination takes below such a pivot.
ElementVector operands()
{
    const ElementVector complexParts = {
        integer(0),     integer(2),     integer(kInt64Min), rational(-1, 3),   rational(kInt64Max, 2), floating(0.0),
        floating(-0.0), floating(0.75), floating(-2.5),     floating(0x1p481), floating(1e-300),       floating(1e300)};
    ElementVector all = realParts();
    for (const ElementPtr& re : complexParts)
        for (const ElementPtr& im : complexParts)
            if (!engine::support::isIntegerZero(im)) all.push_back(complex(re, im));
    return all;
}

enum class Step { Sum, Difference, Product, Quotient };

ElementPtr onElements(GeneralProcessor& p, Step step, const ElementPtr& a, const ElementPtr& b)
{
    switch (step) {
        case Step::Sum: return p.add(a, b);
        case Step::Difference: return p.sub(a, b);
        case Step::Product: return p.mul(a, b);
        default: return p.div(a, b);
    }
}

template <typename Steps>
PlainComplex onPairs(Steps& steps, Step step, const PlainComplex& a, const PlainComplex& b)
{
    switch (step) {
        case Step::Sum: return steps.add(a, b);
        case Step::Difference: return steps.sub(a, b);
        case Step::Product: return steps.mul(a, b);
        default: return steps.div(a, b);
    }
}

// The folds' steps under the names the matrices' arithmetic gives them.
struct FoldSteps {
    engine::support::PlainComplexSteps<engine::support::HeldFlagsTower> steps;

    PlainComplex add(const PlainComplex& a, const PlainComplex& b) { return steps.sum(a, b); }
    PlainComplex sub(const PlainComplex& a, const PlainComplex& b) { return steps.difference(a, b); }
    PlainComplex mul(const PlainComplex& a, const PlainComplex& b) { return steps.product(a, b); }
    PlainComplex div(const PlainComplex& a, const PlainComplex& b) { return steps.quotient(a, b); }
};

const char* nameOf(Step step)
{
    static const char* const names[] = {"+", "-", "*", "/"};
    return names[static_cast<int>(step)];
}

TEST(PlainComplexSteps, AgreeWithTheElementForms)
{
    const ElementVector all = operands();
    for (const ElementPtr& a : all) {
        for (const ElementPtr& b : all) {
            for (const Step step : {Step::Sum, Step::Difference, Step::Product, Step::Quotient}) {
                const std::string what = describe(a) + " " + nameOf(step) + " " + describe(b);
                GeneralProcessor elementProcessor;
                const Outcome expected =
                    outcomeOf(elementProcessor, [&] { return onElements(elementProcessor, step, a, b); });

                GeneralProcessor matrixProcessor;
                engine::kernels::PlainComplexArithmetic matrices(matrixProcessor);
                const PlainComplex x = matrices.entry(a);
                const PlainComplex y = matrices.entry(b);
                ASSERT_FALSE(matrices.hasGivenUp()) << what;
                const PlainComplex onMatrices = onPairs(matrices, step, x, y);
                if (matrices.hasGivenUp()) {
                    EXPECT_EQ(matrixProcessor.getFlags(), 0) << what;
                } else {
                    const Outcome plain = outcomeOf(matrixProcessor, [&] {
                        ElementPtr result = engine::elementOf(matrixProcessor, onMatrices);
                        matrices.raiseFlags();
                        return result;
                    });
                    EXPECT_EQ(plain, expected) << "matrices: " << what;
                }

                // The complex forms give a zero dividend back as it is, before any step.
                if (step == Step::Quotient && (elementProcessor.isZero(a) || elementProcessor.isZero(b))) continue;
                GeneralProcessor foldProcessor;
                FoldSteps folds;
                const PlainComplex onFolds = onPairs(folds, step, x, y);
                const Outcome plain = outcomeOf(foldProcessor, [&] {
                    if (folds.steps.parts.flags != 0) foldProcessor.setFlag(folds.steps.parts.flags);
                    return engine::elementOf(foldProcessor, onFolds);
                });
                EXPECT_EQ(plain, expected) << "folds: " << what;
            }
        }
    }
}

TEST(PlainComplexSteps, ReciprocalAgreesWithInv)
{
    for (const ElementPtr& z : operands()) {
        GeneralProcessor zeroTest;
        if (!z->isType(engine::ElementType::Complex) || zeroTest.isZero(z)) continue;
        GeneralProcessor elementProcessor;
        const Outcome expected = outcomeOf(elementProcessor, [&] { return elementProcessor.inv(z); });
        GeneralProcessor foldProcessor;
        engine::kernels::PlainComplexArithmetic reader(foldProcessor);
        engine::support::PlainComplexSteps<engine::support::HeldFlagsTower> steps;
        const PlainComplex reciprocal = steps.reciprocal(reader.entry(z));
        const Outcome plain = outcomeOf(foldProcessor, [&] {
            if (steps.parts.flags != 0) foldProcessor.setFlag(steps.parts.flags);
            return engine::elementOf(foldProcessor, reciprocal);
        });
        EXPECT_EQ(plain, expected) << "inv " << describe(z);
    }
}

// Entries the plain pairs do not carry hand the work back, with nothing raised.
TEST(PlainComplexSteps, InfinitiesAndInvalidPartsAreNotCarried)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const ElementPtr& x : {infinity(1), floating(inf), floating(std::nan("")), complex(floating(-inf), integer(1)),
                                complex(integer(1), infinity(-1))}) {
        GeneralProcessor p;
        engine::kernels::PlainComplexArithmetic matrices(p);
        matrices.entry(x);
        EXPECT_TRUE(matrices.hasGivenUp()) << describe(x);
        EXPECT_EQ(p.getFlags(), 0) << describe(x);
    }
}

}  // namespace
}  // namespace tarvik_test
