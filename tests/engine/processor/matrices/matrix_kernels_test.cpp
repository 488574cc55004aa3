// The plain-number kernels of the determinant, the inverse and the matrix
// product against the element kernels, over many random matrices: wherever the
// plain kernel answers, its result, its flags and its exception are the
// element kernel's.

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/processor/matrices/matrix_kernels.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using engine::ElementVector;
using engine::GeneralProcessor;
using Rng = std::mt19937_64;

// What a kernel left behind: its result or exception, and the flag word.
struct Outcome {
    // Holds the describe() text of the result, "declined", or the exception's dynamic type name
    // followed by its message.
    std::string result;
    int32_t flags = 0;
    // The defaulted equality compares both the text and the flag word, so a single differing flag
    // bit makes the two kernels disagree.
    bool operator==(const Outcome&) const = default;
};

// The plain kernel handed the work back to the elements.
struct Declined {};

// OverflowTrap runs the kernel inside underOverflowTrap<InvalidValue>, the way the inverse and
// most products are run; None calls it bare.
enum class Guard { None, OverflowTrap };

// Turns every way a kernel can end into text, so the plain and element runs can be compared as
// plain values. The flags are read afterwards whether the kernel returned or threw.
Outcome outcomeOf(GeneralProcessor& p, Guard guard, const std::function<ElementPtr()>& kernel)
{
    Outcome outcome;
    try {
        const ElementPtr result = guard == Guard::None
                                      ? kernel()
                                      : engine::support::underOverflowTrap<engine::InvalidValue>(p, "test", kernel);
        outcome.result = describe(result);
    } catch (const Declined&) {
        outcome.result = "declined";
    } catch (const engine::TarvikException& e) {
        // typeid gives the dynamic type, so a BadArgument and an InvalidValue carrying the same
        // message still compare as different. The name text is implementation-defined, but both
        // runs use the same implementation.
        outcome.result = std::string(typeid(e).name()) + " " + e.what();
    } catch (const std::exception& e) {
        outcome.result = std::string(typeid(e).name()) + " " + e.what();
    }
    outcome.flags = p.getFlags();
    return outcome;
}

// Entries to draw from: the Integers, Rationals and Floatings at and around the
// edges of their ranges, and entries the plain kernels do not carry.
const ElementVector& smallIntegers()
{
    // Integer 0 is listed three times, so a third of the draws from this pool are zeros and zero
    // pivots come up often.
    static const ElementVector entries = {integer(0), integer(0),  integer(0), integer(1),  integer(-1),
                                          integer(2), integer(-3), integer(5), integer(-7), integer(9)};
    return entries;
}

const ElementVector& integerEdges()
{
    // Zero appears twice here as well. The rest are Integers near the two ends of the int64 range,
    // so sums and products of them can overflow the exact range.
    static const ElementVector entries = {integer(0),
                                          integer(0),
                                          integer(1),
                                          integer(-1),
                                          integer(2),
                                          integer(kInt64Max),
                                          integer(kInt64Min),
                                          integer(kInt64Max - 1),
                                          integer(kInt64Min + 1),
                                          integer(3037000499),
                                          integer(-3037000500),
                                          integer(INT64_C(1) << 32),
                                          integer(INT64_C(1) << 62),
                                          integer(-(INT64_C(1) << 62) + 1),
                                          integer(INT64_C(4611686018427387903))};
    return entries;
}

const ElementVector& rationals()
{
    // Rationals with numerators or denominators near the int64 range, mixed with Integers, so
    // their sums and products can leave the exact range.
    static const ElementVector entries = {
        integer(0),
        integer(1),
        integer(-2),
        rational(1, 2),
        rational(-1, 3),
        rational(5, 7),
        rational(kInt64Max, 2),
        rational(-kInt64Max, 3),
        rational(1, kInt64Max),
        rational(-7, INT64_C(1) << 40),
        rational(INT64_C(3037000499), 3037000500),
        rational(INT64_C(1) << 40, 3),
        integer(kInt64Max),
        integer(kInt64Min),
    };
    return entries;
}

const ElementVector& tameFloatings()
{
    // Both signed zeros are included, so the sign of a zero result must come out the same on both
    // paths.
    static const ElementVector entries = {floating(0.0), floating(-0.0), floating(1.5), floating(-2.25), floating(0.1),
                                          floating(3.0), floating(-7.0), integer(0),    integer(1),      integer(-2)};
    return entries;
}

const ElementVector& floatingEdges()
{
    // Products of two of these entries can overflow past 1e300 or fall below the smallest
    // subnormal, so the flag and underflow behaviour is exercised.
    static const ElementVector entries = {floating(0.0),    floating(-0.0),    floating(1.5),     floating(1e300),
                                          floating(-1e300), floating(1e-300),  floating(5e-324),  floating(1e154),
                                          floating(-1e154), floating(0.1),     floating(1.0 / 3), integer(0),
                                          integer(1),       integer(kInt64Max)};
    return entries;
}

// Entries the plain kernels leave to the elements; one may stand among reals.
const ElementVector& unusual()
{
    static const ElementVector entries = {infinity(1), infinity(-1),  complex(1, 2), complex(integer(0), floating(0.5)),
                                          binary8(3),  boolean(true), error("NAN")};
    return entries;
}

// An entry is drawn by first picking a pool uniformly, then an entry of that pool uniformly. A
// pool listed twice, or a short pool, therefore weighs more per entry.
struct Palette {
    const char* name;
    std::vector<const ElementVector*> pools;
    bool alwaysPlain;  // entries and every value on the way stay plain numbers
};

const std::vector<Palette>& palettes()
{
    // In "an unusual entry", three of the four pools are the small Integers, so about one entry in
    // four comes from unusual().
    static const std::vector<Palette> all = {
        {"small Integers", {&smallIntegers()}, true},
        {"Integer edges", {&integerEdges(), &smallIntegers()}, false},
        {"Rationals", {&rationals(), &smallIntegers()}, false},
        {"tame Floatings", {&tameFloatings()}, true},
        {"Floating edges", {&floatingEdges(), &tameFloatings()}, false},
        {"every real", {&smallIntegers(), &integerEdges(), &rationals(), &floatingEdges()}, false},
        {"an unusual entry", {&smallIntegers(), &smallIntegers(), &smallIntegers(), &unusual()}, false},
    };
    return all;
}

ElementPtr draw(Rng& rng, const Palette& palette)
{
    // For example, "Integer edges" picks each of its two pools with chance 1/2, so each entry of
    // the 10-entry small pool has chance 1/20, and each of the 15 edge entries has chance 1/30.
    // Every pool must be non-empty, or the upper bound size() - 1 wraps around.
    const ElementVector& pool = *palette.pools[std::uniform_int_distribution<size_t>(0, palette.pools.size() - 1)(rng)];
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
}

std::vector<ElementVector> randomRows(Rng& rng, const Palette& palette, size_t rowCount, size_t columnCount)
{
    // Entries are drawn row by row, each row in full before the next, so one seed always
    // reproduces the same matrix.
    std::vector<ElementVector> rows(rowCount);
    for (ElementVector& row : rows)
        for (size_t j = 0; j < columnCount; ++j) row.push_back(draw(rng, palette));
    return rows;
}

// The flag words a kernel may start from: a trapped flag raised before the
// loop makes the element path throw at its first flag.
int32_t randomStartingFlags(Rng& rng)
{
    // Zero is listed three times, so half of the runs start with an empty flag word. The others
    // start with INT_OF, with RAT_OF together with ERR_CALC, or with FLT_OF.
    static const int32_t words[] = {0, 0, 0, engine::INT_OF, engine::RAT_OF | engine::ERR_CALC, engine::FLT_OF};
    return words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(rng)];
}

// Runs one kernel both ways from the same flag word and compares them.
// Returns whether the plain kernel declined.
bool expectSameOutcome(const std::string& what, int32_t startingFlags, Guard guard,
                       const std::function<std::optional<ElementPtr>(GeneralProcessor&)>& plain,
                       const std::function<ElementPtr(GeneralProcessor&)>& elements)
{
    // Two fresh processors are used, so neither run sees the flags or traps the other left behind.
    GeneralProcessor onPlain;
    GeneralProcessor onElements;
    if (startingFlags != 0) {
        onPlain.setFlag(startingFlags);
        onElements.setFlag(startingFlags);
    }
    const Outcome plainOutcome = outcomeOf(onPlain, guard, [&] {
        std::optional<ElementPtr> result = plain(onPlain);
        // An empty optional means the plain kernel declined; the Declined exception carries that
        // out of outcomeOf.
        if (!result) throw Declined{};
        return *result;
    });
    // When the plain kernel declines, only the absence of side effects is checked: its flags must
    // be unchanged and no trap enabled. The element kernel is not run.
    if (plainOutcome.result == "declined") {
        EXPECT_EQ(plainOutcome.flags, startingFlags) << "a declining kernel raised a flag: " << what;
        EXPECT_EQ(onPlain.getTrapMask(), 0) << what;
        return true;
    }
    const Outcome elementOutcome = outcomeOf(onElements, guard, [&] { return elements(onElements); });
    // In every other case the result text or exception, and the final flag word, must be
    // identical.
    EXPECT_EQ(plainOutcome, elementOutcome)
        << what << "\nplain:    " << plainOutcome.result << " flags " << plainOutcome.flags
        << "\nelements: " << elementOutcome.result << " flags " << elementOutcome.flags;
    return false;
}

constexpr int kMatricesPerPalette = 400;

TEST(MatrixKernels, DeterminantAndInverseAgreeWithTheElements)
{
    // The fixed seed makes each failure reproducible from the matrix text printed with it.
    Rng rng(2028);
    for (const Palette& palette : palettes()) {
        int declined = 0;
        for (int m = 0; m < kMatricesPerPalette; ++m) {
            const size_t order = std::uniform_int_distribution<size_t>(4, 6)(rng);
            const ElementPtr a = matrix(randomRows(rng, palette, order, order));
            const auto& square = engine::as<engine::Matrix>(a);
            const std::string what = std::string(palette.name) + ": " + describe(a);
            const int32_t flags = randomStartingFlags(rng);
            // The plain inverse is only required to answer when FLT_OF was not already raised
            // before it ran.
            const bool startsPlain = (flags & engine::FLT_OF) == 0;
            // The returned bool counts the determinant's declines for the per-palette check below;
            // the inverse's declines are checked matrix by matrix.
            declined += expectSameOutcome(
                "det " + what, flags, Guard::None,
                [&](GeneralProcessor& p) { return engine::kernels::determinantOnPlainNumbers(p, square); },
                [&](GeneralProcessor& p) { return engine::kernels::determinantOnElements(p, square); });
            const bool inverseDeclined = expectSameOutcome(
                "inv " + what, flags, Guard::OverflowTrap,
                [&](GeneralProcessor& p) { return engine::kernels::inverseOnPlainNumbers(p, square, "inv"); },
                [&](GeneralProcessor& p) { return engine::kernels::inverseOnElements(p, square, "inv"); });
            if (palette.alwaysPlain && startsPlain) {
                EXPECT_FALSE(inverseDeclined) << "inv " << what;
            }
        }
        // For the all-plain palettes, the determinant must never decline, whatever the starting
        // flags.
        if (palette.alwaysPlain) {
            EXPECT_EQ(declined, 0) << palette.name;
        }
    }
}

// A unimodular matrix L U, L unit lower triangular and U upper triangular with
// 1 or -1 on its diagonal, its rows exchanged or not. Unexchanged, every
// division of its elimination is exact, so the values stay Integers all the way
// unless large entries of U make a product overflow on the way.
ElementPtr unimodularMatrix(Rng& rng, size_t order, bool exchangeRows, bool largeEntries)
{
    // Each call returns an independent draw from -3 to 3.
    const auto small = [&] { return std::uniform_int_distribution<int64_t>(-3, 3)(rng); };
    std::vector<std::vector<int64_t>> lower(order, std::vector<int64_t>(order, 0));
    std::vector<std::vector<int64_t>> upper = lower;
    for (size_t i = 0; i < order; ++i) {
        lower[i][i] = 1;
        // The diagonal of U holds only 1 or -1 and L has a unit diagonal, so det(L U) is 1 or -1.
        // The exact inverse therefore has Integer entries.
        upper[i][i] = small() < 0 ? -1 : 1;
        for (size_t j = 0; j < i; ++j) lower[i][j] = small();
        // Because of precedence this is (largeEntries && small() == 3) ? 3037000499 : small().
        // With large entries on, a draw of 3 (chance 1/7) puts in the large value; otherwise a
        // fresh second draw fills the entry.
        for (size_t j = i + 1; j < order; ++j) upper[i][j] = largeEntries && small() == 3 ? 3037000499 : small();
    }
    std::vector<std::vector<int64_t>> product(order, std::vector<int64_t>(order, 0));
    for (size_t i = 0; i < order; ++i)
        for (size_t j = 0; j < order; ++j)
            for (size_t k = 0; k < order; ++k) product[i][j] += lower[i][k] * upper[k][j];
    // Exchanging row 0 with a later row flips the determinant's sign. It also means the
    // elimination is no longer free of fractions, so plain Integers are no longer guaranteed. This
    // needs an order of at least 2, which the 4-to-6 range here provides.
    if (exchangeRows) std::swap(product.front(), product[std::uniform_int_distribution<size_t>(1, order - 1)(rng)]);
    return integerMatrix(product);
}

TEST(MatrixKernels, IntegerEliminationsAgreeWithTheElements)
{
    Rng rng(1024);
    for (int m = 0; m < kMatricesPerPalette; ++m) {
        // Over m modulo 4, the four combinations of exchange and large entries each take a quarter
        // of the matrices.
        const bool exchangeRows = m % 2 == 1;
        const bool largeEntries = m % 4 >= 2;
        const ElementPtr a =
            unimodularMatrix(rng, std::uniform_int_distribution<size_t>(4, 6)(rng), exchangeRows, largeEntries);
        const auto& square = engine::as<engine::Matrix>(a);
        const int32_t flags = randomStartingFlags(rng);
        // Only matrices that are unexchanged, free of large entries and not started under FLT_OF
        // must be answered by both plain kernels.
        const bool staysOnIntegers = !exchangeRows && !largeEntries && (flags & engine::FLT_OF) == 0;
        const bool determinantDeclined = expectSameOutcome(
            "det " + describe(a), flags, Guard::None,
            [&](GeneralProcessor& p) { return engine::kernels::determinantOnPlainNumbers(p, square); },
            [&](GeneralProcessor& p) { return engine::kernels::determinantOnElements(p, square); });
        const bool inverseDeclined = expectSameOutcome(
            "inv " + describe(a), flags, Guard::OverflowTrap,
            [&](GeneralProcessor& p) { return engine::kernels::inverseOnPlainNumbers(p, square, "inv"); },
            [&](GeneralProcessor& p) { return engine::kernels::inverseOnElements(p, square, "inv"); });
        if (staysOnIntegers) {
            EXPECT_FALSE(determinantDeclined) << describe(a);
            EXPECT_FALSE(inverseDeclined) << describe(a);
        }
    }
}

// Complex entries: Floating parts near 1, mixed with reals and Complex of
// exact parts, far from 1 (the scaled complex product and quotient, the
// equilibration), at the edges of the exact parts, and matrices that are
// singular or need exchanges.
ElementPtr randomComplexEntry(Rng& rng, int kind)
{
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng);
    };
    const auto pick = [&](const ElementVector& pool) {
        return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
    };
    const auto near1 = [&] { return floating(uniform(-2, 2)); };
    switch (kind) {
        case 0: return complex(near1(), near1());
        case 1: {
            static const ElementVector pool = {integer(0),
                                               integer(1),
                                               integer(-2),
                                               rational(1, 3),
                                               floating(0.0),
                                               floating(-0.0),
                                               floating(0.5),
                                               floating(-1.25),
                                               complex(1, 2),
                                               complex(integer(0), floating(0.5)),
                                               complex(floating(1.5), floating(0.0)),
                                               complex(floating(-0.0), floating(-0.0)),
                                               complex(rational(1, 2), integer(-3)),
                                               complex(floating(2.0), integer(1))};
            // Half of these entries come from the fixed pool and half are Complex with both parts
            // drawn from [-2, 2).
            return rng() % 2 ? pick(pool) : complex(near1(), near1());
        }
        case 2: {
            // The exponent is truncated toward zero into -999..999 at the widest spread, so each
            // magnitude is finite and lies between 2^-1000 and just below 2^999. Products of two
            // such magnitudes can still leave the range.
            const double spread = std::array{1000.0, 300.0, 100.0}[rng() % 3];
            const auto far = [&] {
                const double magnitude = std::ldexp(uniform(0.5, 1.0), static_cast<int>(uniform(-spread, spread)));
                return floating(rng() % 2 ? magnitude : -magnitude);
            };
            // Two thirds of entries are Complex with two far parts. The rest are split between a
            // far real value and a Complex with a near-1 real part and a far imaginary part.
            return rng() % 3 ? complex(far(), far()) : (rng() % 2 ? far() : complex(near1(), far()));
        }
        case 3: {
            static const ElementVector pool = {integer(0),
                                               integer(kInt64Max),
                                               integer(kInt64Min),
                                               integer(3037000499),
                                               rational(kInt64Max, 2),
                                               rational(1, kInt64Max),
                                               complex(integer(kInt64Max), integer(1)),
                                               complex(integer(3037000499), integer(-3037000499)),
                                               complex(rational(-7, 3), rational(5, 11)),
                                               complex(integer(0), integer(1)),
                                               complex(integer(2), integer(-1)),
                                               complex(floating(1e300), floating(-1e-300)),
                                               complex(floating(1e154), floating(1e154)),
                                               floating(1e300),
                                               floating(5e-324)};
            return pick(pool);
        }
        default: {
            // Integer 0 makes three of the seven pool entries, so these matrices are sparse and
            // often need exchanges or are singular.
            static const ElementVector pool = {integer(0),   integer(0),    integer(0),
                                               integer(1),   complex(1, 1), complex(integer(0), integer(-1)),
                                               floating(0.0)};
            return rng() % 2 ? pick(pool) : complex(near1(), near1());
        }
    }
}

// A complex matrix of a kind, with rows repeated or columns of zeros now and
// then so that some are singular.
ElementPtr randomComplexMatrix(Rng& rng, int kind, size_t order)
{
    std::vector<ElementVector> rows(order);
    for (ElementVector& row : rows)
        for (size_t j = 0; j < order; ++j) row.push_back(randomComplexEntry(rng, kind));
    // One matrix in eight repeats row 0 as its last row, and one in eight has an all-zero column
    // 1; both make the matrix singular. This needs an order of at least 2, which the range 4 to 12
    // provides.
    switch (rng() % 8) {
        case 0: rows[order - 1] = rows[0]; break;
        case 1:
            for (ElementVector& row : rows) row[1] = integer(0);
            break;
        default: break;
    }
    return matrix(rows);
}

TEST(MatrixKernels, ComplexEliminationsAgreeWithTheElements)
{
    const char* const kinds[] = {"Floating Complex", "mixed", "far from 1", "exact edges", "zeros"};
    const char* const detContext = "engine::GeneralProcessor::determinant";
    const char* const invContext = "engine::GeneralProcessor::invMatrix";
    Rng rng(5656);
    for (int kind = 0; kind < static_cast<int>(std::size(kinds)); ++kind) {
        int declined = 0;
        for (int m = 0; m < 150; ++m) {
            // Orders here reach 12, wider than the 4-to-6 range of the real cases.
            const size_t order = std::uniform_int_distribution<size_t>(4, 12)(rng);
            const ElementPtr a = randomComplexMatrix(rng, kind, order);
            const auto& square = engine::as<engine::Matrix>(a);
            const std::string what = std::string(kinds[kind]) + ": " + describe(a);
            const int32_t flags = randomStartingFlags(rng);
            declined += expectSameOutcome(
                "det " + what, flags, Guard::None,
                [&](GeneralProcessor& p) { return engine::kernels::determinantOnPlainNumbers(p, square); },
                [&](GeneralProcessor& p) { return engine::kernels::determinantOnElements(p, square); });
            expectSameOutcome(
                "inv " + what, flags, Guard::OverflowTrap,
                [&](GeneralProcessor& p) { return engine::kernels::inverseOnPlainNumbers(p, square, "inv"); },
                [&](GeneralProcessor& p) { return engine::kernels::inverseOnElements(p, square, "inv"); });
            // The public words against the element kernels on the road the
            // words take.
            const engine::kernels::MatrixRoad road = engine::kernels::MatrixRoad::of(square, 3);
            // Matrices whose road is wide are left out of the comparison against the public words.
            if (road.wide) continue;
            // The public determinant is expected to behave like the element kernel on the same
            // road, with a raised FLT_OF turned into InvalidValue TOO_LRGE under the determinant
            // context.
            expectSameOutcome(
                "public det " + what, flags, Guard::None, [&](GeneralProcessor& p) { return p.determinant(a); },
                [&](GeneralProcessor& p) {
                    ElementPtr result = engine::kernels::determinantOnElements(p, square, &road);
                    if (p.hasFlag(engine::FLT_OF)) throw engine::InvalidValue("TOO_LRGE", detContext);
                    return result;
                });
            // The public invMatrix is expected to match the element inverse on the same road, run
            // under the overflow trap with the invMatrix context.
            expectSameOutcome(
                "public inv " + what, flags, Guard::None, [&](GeneralProcessor& p) { return p.invMatrix(a); },
                [&](GeneralProcessor& p) {
                    return engine::support::underOverflowTrap<engine::InvalidValue>(p, invContext, [&] {
                        return engine::kernels::inverseOnElements(p, square, invContext, &road);
                    });
                });
        }
        // Complex of Floating parts within the range always stay plain.
        if (kind == 0) {
            EXPECT_EQ(declined, 0) << kinds[kind];
        }
    }
}

// The determinant's product alone: triangular matrices whose diagonal mixes
// the Integer 0, exact numbers, Floatings far from 1 whose product nears the
// ends of the range or leaves it, and Complex factors of either kind.
TEST(MatrixKernels, DeterminantProductsAgreeWithTheElements)
{
    // Products drawn from this diagonal cover all the listed cases. For example, 2^500 times
    // 2^1000 leaves the range, while 2^1000 times 1.5 * 2^-520 gives 1.5 * 2^480 and stays within
    // it.
    const ElementVector diagonal = {integer(0),
                                    integer(3),
                                    integer(-1),
                                    rational(2, 7),
                                    floating(0.1),
                                    floating(-1.5),
                                    floating(std::ldexp(1.25, 250)),
                                    floating(std::ldexp(-1.75, -250)),
                                    floating(std::ldexp(1.0, 500)),
                                    floating(std::ldexp(1.5, -520)),
                                    floating(std::ldexp(1.0, 1000)),
                                    complex(floating(0.5), floating(-2.0)),
                                    complex(floating(std::ldexp(1.0, 300)), floating(std::ldexp(-3.0, 290))),
                                    complex(floating(std::ldexp(1.0, -300)), floating(1e-310)),
                                    complex(integer(2), integer(-1)),
                                    complex(integer(0), rational(1, 3)),
                                    complex(floating(1.0), floating(-0.0))};
    Rng rng(5757);
    for (int m = 0; m < 600; ++m) {
        const size_t order = std::uniform_int_distribution<size_t>(4, 6)(rng);
        // Below the diagonal every entry stays Integer 0, so the matrix is upper triangular and
        // its determinant is the product of the drawn diagonal.
        std::vector<ElementVector> rows(order, ElementVector(order, integer(0)));
        for (size_t i = 0; i < order; ++i) {
            rows[i][i] = diagonal[std::uniform_int_distribution<size_t>(0, diagonal.size() - 1)(rng)];
            // Entries above the diagonal are 0.5 or 1. They do not change the determinant, but
            // they do make each kernel handle Floating and Integer entries off the diagonal.
            for (size_t j = i + 1; j < order; ++j) rows[i][j] = rng() % 2 ? floating(0.5) : integer(1);
        }
        const ElementPtr a = matrix(rows);
        const auto& square = engine::as<engine::Matrix>(a);
        // These products always start from an empty flag word, so only the product itself decides
        // the flags.
        expectSameOutcome(
            "det " + describe(a), 0, Guard::None,
            [&](GeneralProcessor& p) { return engine::kernels::determinantOnPlainNumbers(p, square); },
            [&](GeneralProcessor& p) { return engine::kernels::determinantOnElements(p, square); });
    }
}

// A product operand of the given shape: a row or column tuple, or a matrix.
enum class Shape { Row, Column, Matrix };

ElementPtr operand(Rng& rng, const Palette& palette, Shape shape, size_t rowCount, size_t columnCount)
{
    const std::vector<ElementVector> rows = randomRows(rng, palette, rowCount, columnCount);
    // A Row takes only the first drawn row, and a Column takes the first entry of each row. So
    // rowCount is the length of a column, and the caller passes 1 for the dimension a tuple does
    // not have.
    if (shape == Shape::Row) return row(rows.front());
    if (shape == Shape::Matrix) return matrix(rows);
    ElementVector entries;
    for (const ElementVector& r : rows) entries.push_back(r.front());
    return column(entries);
}

TEST(MatrixKernels, ProductsAgreeWithTheElements)
{
    struct ProductShape {
        Shape left;
        Shape right;
        Guard guard;  // a column times a row runs without the trap
    };
    const ProductShape shapes[] = {{Shape::Matrix, Shape::Matrix, Guard::OverflowTrap},
                                   {Shape::Row, Shape::Matrix, Guard::OverflowTrap},
                                   {Shape::Matrix, Shape::Column, Guard::OverflowTrap},
                                   {Shape::Column, Shape::Row, Guard::None}};
    Rng rng(28);
    for (const Palette& palette : palettes()) {
        int declined = 0;
        for (int m = 0; m < kMatricesPerPalette; ++m) {
            const ProductShape& shape = shapes[std::uniform_int_distribution<size_t>(0, std::size(shapes) - 1)(rng)];
            const auto size = [&] { return std::uniform_int_distribution<size_t>(1, 5)(rng); };
            // For a column on the left, the inner size is 1, which makes an outer product. For
            // example, Row times Matrix with an inner size of 3 and 4 columns multiplies a 1x3 row
            // by a 3x4 matrix.
            const size_t inner = shape.left == Shape::Column ? 1 : size();
            const size_t rowCount = shape.left == Shape::Row ? 1 : size();
            const size_t columnCount = shape.right == Shape::Column ? 1 : size();
            const ElementPtr a = operand(rng, palette, shape.left, rowCount, inner);
            const ElementPtr b = operand(rng, palette, shape.right, inner, columnCount);
            // FLT_OF is never preset for products, so each product starts with that flag clear.
            const int32_t flags = randomStartingFlags(rng) & ~engine::FLT_OF;
            declined += expectSameOutcome(
                std::string(palette.name) + ": " + describe(a) + " times " + describe(b), flags, shape.guard,
                [&](GeneralProcessor& p) { return engine::kernels::productOnPlainNumbers(p, a, b); },
                [&](GeneralProcessor& p) { return engine::kernels::productOnElements(p, a, b); });
        }
        // The all-plain palettes must never see the plain product decline, for any of the four
        // shapes.
        if (palette.alwaysPlain) {
            EXPECT_EQ(declined, 0) << palette.name;
        }
    }
}

}  // namespace
}  // namespace tarvik_test
