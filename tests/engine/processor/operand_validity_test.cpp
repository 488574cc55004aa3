#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/processor/processor_operations.h"
#include "engine/processor/processor_test_support.h"

// Every operation of the processor, given elements it cannot read or that hold
// unusual values, answers with a result or a rejection and never reads an
// element as a type it is not (the sanitizer build checks every such read).

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

// A Complex built from a part that is not a real number holds no parts; one of
// each kind of such part, on either side.
std::vector<ElementPtr> invalidComplexes()
{
    const std::vector<ElementPtr> parts = {
        infinity(1),
        boolean(true),
        string("x"),
        error("NAN"),
        binary8(1),
        binary16(1),
        binary32(1),
        binary64(1),
        std::make_shared<engine::UInteger>(uint64_t{1}),
        row({integer(1), integer(2)}),
        matrix({{integer(1)}}),
        complex(1, 2),
        complex(integer(1), string("x")),
        nullptr,
    };
    std::vector<ElementPtr> values;
    for (const auto& part : parts) {
        values.push_back(complex(part, integer(1)));
        values.push_back(complex(integer(1), part));
    }
    return values;
}

::testing::AssertionResult refusedWithoutFlag(const std::function<void(GeneralProcessor&)>& call,
                                              const std::string& context)
{
    GeneralProcessor p;
    const auto refused = throwsExactly<engine::BadArgument>([&] { call(p); }, "BAD_TYPE", context.c_str());
    if (!refused) return refused;
    if (p.getFlags() != 0) return ::testing::AssertionFailure() << "flags " << p.getFlags();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(InvalidOperands, EveryUnaryOperationRefusesAnInvalidComplex)
{
    for (const auto& z : invalidComplexes()) {
        ASSERT_TRUE(z->isInvalid());
        for (const auto& op : unaryOperations()) {
            EXPECT_TRUE(refusedWithoutFlag([&](GeneralProcessor& p) { (p.*op.operation)(z); }, op.context()))
                << op.name;
        }
    }
}

TEST(InvalidOperands, EveryBinaryOperationRefusesAnInvalidComplexOnEitherSide)
{
    const ElementPtr two = integer(2);
    for (const auto& z : invalidComplexes()) {
        for (const auto& op : binaryOperations()) {
            EXPECT_TRUE(refusedWithoutFlag([&](GeneralProcessor& p) { (p.*op.operation)(z, two); }, op.leftContext()))
                << op.name << " left";
            EXPECT_TRUE(refusedWithoutFlag([&](GeneralProcessor& p) { (p.*op.operation)(two, z); }, op.rightContext()))
                << op.name << " right";
        }
    }
}

// Inside a collection an invalid Complex is met by the operation on that
// element, which refuses it.
TEST(InvalidOperands, AnInvalidComplexInsideACollectionIsRefusedByTheElementOperation)
{
    const ElementPtr z = complex(boolean(true), integer(1));
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.neg(row({integer(1), z}));
        },
        "BAD_TYPE", "engine::GeneralProcessor::neg"));
    const ElementPtr m = matrix({{integer(1), z}, {integer(3), integer(4)}});
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(m, m); }, "BAD_TYPE", "engine::GeneralProcessor::add"));
    EXPECT_TRUE(
        throwsExactly<engine::BadArgument>([&] { p.determinant(m); }, "BAD_TYPE", "engine::GeneralProcessor::mul"));
    EXPECT_EQ(p.getFlags(), 0);
}

// Every operation on every pair of a mixed set of elements, invalid ones and
// collections holding them included: each call gives a result or a rejection,
// nothing else leaves it, and no trap stays set.
TEST(InvalidOperands, EveryOperationAnswersEveryPairOfElementTypes)
{
    const double infinite = std::numeric_limits<double>::infinity();
    const std::vector<ElementPtr> pool = {
        integer(2),
        integer(-3),
        integer(0),
        integer(kInt64Min),
        floating(0.5),
        floating(-1e300),
        floating(-0.0),
        floating(std::numeric_limits<double>::quiet_NaN()),
        floating(infinite),
        rational(1, 3),
        rational(3, 0),
        infinity(1),
        infinity(-1),
        infinity(0),
        complex(1, 2),
        complex(floating(-0.5), rational(1, 2)),
        complex(string("x"), integer(1)),
        complex(floating(infinite), integer(1)),
        complex(integer(1), floating(std::numeric_limits<double>::quiet_NaN())),
        complex(rational(3, 0), floating(-infinite)),
        complex(integer(kInt64Min), floating(1e300)),
        boolean(true),
        binary8(0x81),
        binary16(3),
        binary32(0),
        binary64(5),
        string("x"),
        error("NAN"),
        std::make_shared<engine::UInteger>(uint64_t{7}),
        row({integer(1), floating(2.0), rational(1, 2)}),
        column({complex(1, 1), integer(2), integer(3)}),
        row({boolean(true), string("x")}),
        row({floating(infinite), rational(3, 0), integer(1)}),
        row({}),
        matrix({{integer(1), integer(2)}, {integer(3), integer(4)}}),
        matrix({{complex(0, 1)}}),
        matrix({}),
        matrix({{}}),
        row({integer(1), complex(string("x"), integer(1)), integer(3)}),
        column({complex(integer(1), nullptr), integer(2), integer(3)}),
        matrix({{integer(1), complex(boolean(true), integer(1))}, {integer(3), integer(4)}}),
        matrix({{complex(binary8(1), integer(1))}}),
    };
    const auto answers = [](const std::function<void(GeneralProcessor&)>& call) -> ::testing::AssertionResult {
        GeneralProcessor p;
        try {
            call(p);
        } catch (const engine::BadArgument&) {
        } catch (const std::exception& e) {
            return ::testing::AssertionFailure() << "escaped: " << e.what();
        }
        if (p.getTrapMask() != 0) return ::testing::AssertionFailure() << "trap left set";
        return ::testing::AssertionSuccess();
    };
    for (const auto& x : pool) {
        for (const auto& op : unaryOperations())
            EXPECT_TRUE(answers([&](GeneralProcessor& p) { (p.*op.operation)(x); })) << op.name << " " << describe(x);
        for (const auto& y : pool) {
            for (const auto& op : binaryOperations()) {
                EXPECT_TRUE(answers([&](GeneralProcessor& p) { (p.*op.operation)(x, y); }))
                    << op.name << " " << describe(x) << ", " << describe(y);
            }
        }
    }
}
