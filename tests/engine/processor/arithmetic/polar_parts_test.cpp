/*
 * Checks that polarPartsOf on a Complex gives the same modulus and argument as the processor's abs
 * and arg forms. Both are compared through element descriptions, so the level (Integer, Rational
 * or Floating) must match as well as the value. expectAbsAndArg runs each case in all three units,
 * each on a fresh processor. A zero complex must give no polar parts, and so must any case where
 * abs or arg raises FLT_OF. Exact parts, floating parts and 300 seeded random floating pairs feed
 * it, and a last test checks the sign shown on zero arguments.
 */
#include "engine/processor/arithmetic/polar_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/processor/general_processor.h"
#include "support/element_builders.h"
#include "support/element_description.h"

namespace {

using engine::ElementPtr;
using engine::PlainNumber;
using engine::PolarUnit;
using tarvik_test::complex;
using tarvik_test::describe;
using tarvik_test::floating;
using tarvik_test::integer;
using tarvik_test::rational;

// A plain number as the element description of the same value.
std::string describePlain(const PlainNumber& x)
{
    // Each level is rebuilt with the matching element builder so that its description can be set
    // against describe of an element; any level other than Integer or Rational is read as a
    // Floating.
    switch (x.getLevel()) {
        case PlainNumber::Level::Integer: return describe(integer(x.getInteger()));
        case PlainNumber::Level::Rational: {
            const RationalValue r = x.exactValue();
            return describe(rational(r.getNumerator(), r.getDenominator()));
        }
        default: return describe(floating(x.getFloating()));
    }
}

// Any unit other than Degree or Grad falls to the radian form.
ElementPtr argumentElement(engine::GeneralProcessor& p, const ElementPtr& z, const PolarUnit& unit)
{
    switch (unit) {
        case PolarUnit::Degree: return p.argDegree(z);
        case PolarUnit::Grad: return p.argGrade(z);
        default: return p.argRadian(z);
    }
}

// The polar parts are abs and arg, level and bits alike, taken without
// elements; where abs or arg leaves the doubles there are none.
void expectAbsAndArg(const ElementPtr& z)
{
    for (const PolarUnit unit : {PolarUnit::Degree, PolarUnit::Radian, PolarUnit::Grad}) {
        engine::GeneralProcessor p;
        // polarPartsOf takes no processor; its result is tested as a truth value and read through
        // ->.
        const auto polar = engine::polarPartsOf(engine::as<engine::Complex>(z), unit);
        // A zero complex has no argument, so no polar parts may be given for it.
        if (p.isZero(z)) {
            EXPECT_FALSE(polar) << describe(z);
            continue;
        }
        const ElementPtr modulus = p.abs(z);
        const ElementPtr argument = argumentElement(p, z, unit);
        // The flag is read after both calls, so an overflow from either abs or arg means the
        // doubles were left and polar must be empty.
        if (p.hasFlag(engine::FLT_OF)) {
            EXPECT_FALSE(polar) << describe(z);
            continue;
        }
        ASSERT_TRUE(polar) << describe(z);
        EXPECT_EQ(describePlain(polar->modulus), describe(modulus)) << describe(z);
        EXPECT_EQ(describePlain(polar->argument), describe(argument)) << describe(z) << " unit " << int(unit);
        // The sign is checked apart from the descriptions: it must show exactly when the arg
        // element is negative or a negative zero.
        EXPECT_EQ(engine::showsMinusSign(polar->argument), p.isNegative(argument) || p.isNegativeZero(argument))
            << describe(z);
    }
}

TEST(PolarParts, AreAbsAndArgOnExactParts)
{
    // Parts at the ends of the 64-bit range, where squaring a part overflows int64; likewise
    // 3000000000 and 4000000000, whose squares sum to 2.5e19 past the int64 maximum while the
    // modulus 5000000000 fits.
    const int64_t big = std::numeric_limits<int64_t>::max();
    const int64_t smallest = std::numeric_limits<int64_t>::min();
    for (const ElementPtr& z : {
             complex(3, 4),
             complex(-3, 4),
             complex(-3, -4),
             complex(0, 1),
             complex(0, -7),
             complex(1, 1),
             complex(-1, 1),
             complex(5, 0),
             complex(-5, 0),
             complex(0, 0),
             complex(rational(3, 4), integer(1)),
             complex(rational(-1, 3), rational(2, 7)),
             complex(rational(5, 12), integer(-1)),
             complex(integer(3000000000), integer(4000000000)),
             complex(big, big),
             complex(smallest, 1),
             complex(smallest, -big),
             complex(rational(1, int64_t{1} << 62), integer(1)),
             complex(rational(-7, 24), rational(-1, 1000000007)),
         })
        expectAbsAndArg(z);
}

TEST(PolarParts, AreAbsAndArgOnFloatingParts)
{
    // Signed zeros on each axis, mixed Integer and Floating parts, and extremes: 1.5e308 on both
    // axes gives a modulus near 2.12e308, past the double maximum, so abs overflows and the FLT_OF
    // branch is taken.
    std::vector<ElementPtr> values = {
        complex(floating(3), floating(4)),
        complex(floating(0.0), floating(-4)),
        complex(floating(1), floating(-0.0)),
        complex(floating(-1), floating(0.0)),
        complex(floating(-1), floating(-0.0)),
        complex(integer(-1), floating(0.0)),
        complex(floating(0.0), integer(5)),
        complex(integer(0), floating(2.5)),
        complex(integer(5), floating(0.0)),
        complex(rational(1, 3), floating(1e-17)),
        complex(floating(1.5e308), floating(1.5e308)),
        complex(floating(1e-300), floating(1e300)),
        complex(floating(-1e300), floating(-1e-300)),
        complex(floating(5e-324), floating(-5e-324)),
        complex(floating(1e308), floating(1e-308)),
    };
    // The fixed seed keeps every run on the same values; the exponent range reaches from the
    // subnormals to near the double maximum.
    std::mt19937_64 random(55);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 308);
    for (int i = 0; i < 300; ++i) {
        // Every third pair is scaled by 10 to a random exponent, drawn anew for each part; the
        // rest stay within (-10, 10).
        const auto part = [&] { return mantissa(random) * std::pow(10.0, i % 3 == 0 ? exponent(random) : 0); };
        values.push_back(complex(floating(part()), floating(part())));
    }
    for (const ElementPtr& z : values) expectAbsAndArg(z);
}

TEST(PolarParts, ZeroArgumentsKeepTheirSign)
{
    // The result is dereferenced unchecked, so each input here must be nonzero and within range.
    const auto argument = [](const ElementPtr& z) {
        return engine::polarPartsOf(engine::as<engine::Complex>(z), PolarUnit::Degree)->argument;
    };
    // An exact zero argument shows a minus sign, as every exact zero does; a
    // positive Floating zero does not.
    EXPECT_TRUE(engine::showsMinusSign(argument(complex(5, 0))));
    // A Floating zero imaginary part carries its sign into the argument: +0.0 shows no minus, -0.0
    // shows one.
    EXPECT_FALSE(engine::showsMinusSign(argument(complex(floating(5), floating(0.0)))));
    EXPECT_TRUE(engine::showsMinusSign(argument(complex(floating(5), floating(-0.0)))));
}

}  // namespace
