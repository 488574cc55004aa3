#include "engine/processor/matrices/matrix_formulas.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

namespace {

using Ptr = ElementPtr;
using support::ScaledExpansion;

struct Position {
    size_t row;
    size_t column;
};

// A signed product of entries: the first factor times the product of the
// others, that product formed first.
struct Term {
    std::array<Position, 3> factors;
    size_t count;
    bool negative;
};

// Order 2: a00 a11 - a01 a10. Order 3, by the rule of Sarrus: an entry of row
// 0 times the product of two entries of the lower rows, the last three terms
// subtracted.
constexpr Term kOrderTwo[] = {{{{{0, 0}, {1, 1}}}, 2, false}, {{{{0, 1}, {1, 0}}}, 2, true}};
constexpr Term kOrderThree[] = {
    {{{{0, 0}, {1, 1}, {2, 2}}}, 3, false}, {{{{0, 1}, {1, 2}, {2, 0}}}, 3, false},
    {{{{0, 2}, {1, 0}, {2, 1}}}, 3, false}, {{{{0, 0}, {1, 2}, {2, 1}}}, 3, true},
    {{{{0, 1}, {1, 0}, {2, 2}}}, 3, true},  {{{{0, 2}, {1, 1}, {2, 0}}}, 3, true},
};

std::span<const Term> determinantTerms(size_t order)
{
    if (order == 2) return kOrderTwo;
    return kOrderThree;
}

// Entry (i, j) of the inverse of order 2 is this entry, negated or not, over
// the determinant.
struct SignedEntry {
    Position entry;
    bool negative;
};

constexpr SignedEntry kInverseOfOrderTwo[2][2] = {{{{1, 1}, false}, {{0, 1}, true}}, {{{1, 0}, true}, {{0, 0}, false}}};

// Entry (i, j) of the inverse of order 3 is (second product - first product)
// over the determinant; each product is named by the positions of its factors.
struct CofactorProducts {
    Position firstLeft, firstRight, secondLeft, secondRight;
};

constexpr CofactorProducts kInverseOfOrderThree[3][3] = {
    {{{1, 2}, {2, 1}, {1, 1}, {2, 2}}, {{2, 2}, {0, 1}, {2, 1}, {0, 2}}, {{0, 2}, {1, 1}, {0, 1}, {1, 2}}},
    {{{1, 0}, {2, 2}, {2, 0}, {1, 2}}, {{2, 0}, {0, 2}, {0, 0}, {2, 2}}, {{0, 0}, {1, 2}, {1, 0}, {0, 2}}},
    {{{2, 0}, {1, 1}, {1, 0}, {2, 1}}, {{0, 0}, {2, 1}, {2, 0}, {0, 1}}, {{1, 0}, {0, 1}, {0, 0}, {1, 1}}},
};

// The cofactor of entry (i, j) of the inverse as terms: the signed entry, or
// the second product and the first subtracted.
struct CofactorTerms {
    std::array<Term, 2> terms;
    size_t count;

    std::span<const Term> all() const { return std::span(terms.data(), count); }
};

CofactorTerms cofactorTerms(size_t order, size_t i, size_t j)
{
    if (order == 2) {
        const SignedEntry& e = kInverseOfOrderTwo[i][j];
        return {{Term{{{e.entry}}, 1, e.negative}}, 1};
    }
    const CofactorProducts& c = kInverseOfOrderThree[i][j];
    return {{Term{{{c.secondLeft, c.secondRight}}, 2, false}, Term{{{c.firstLeft, c.firstRight}}, 2, true}}, 2};
}

// The product of count factors as the formulas form it: factor(0) times the
// product of the others, that product formed first.
template <typename Factor>
Ptr productOfElements(GeneralProcessor& p, size_t count, Factor&& factor)
{
    Ptr product = factor(count - 1);
    for (size_t f = count - 1; f-- > 0;) product = p.mul(factor(f), product);
    return product;
}

// The formulas on the elements.

const Ptr& entryAt(const Matrix& matrix, Position at) { return matrix.getRow(at.row)[at.column]; }

Ptr elementProduct(GeneralProcessor& p, const Matrix& matrix, const Term& term)
{
    return productOfElements(p, term.count, [&](size_t f) -> const Ptr& { return entryAt(matrix, term.factors[f]); });
}

Ptr elementDeterminant(GeneralProcessor& p, const Matrix& matrix)
{
    if (matrix.getRowCount() == 2) {
        const Ptr cross = elementProduct(p, matrix, kOrderTwo[1]);
        return p.sub(elementProduct(p, matrix, kOrderTwo[0]), cross);
    }
    Ptr result = elementProduct(p, matrix, kOrderThree[0]);
    for (size_t k = 1; k < std::size(kOrderThree); ++k) {
        const Ptr term = elementProduct(p, matrix, kOrderThree[k]);
        result = kOrderThree[k].negative ? p.sub(result, term) : p.add(result, term);
    }
    return result;
}

Ptr elementCofactor(GeneralProcessor& p, const Matrix& matrix, const CofactorTerms& cofactor)
{
    if (cofactor.count == 1) {
        const Ptr& entry = entryAt(matrix, cofactor.terms[0].factors[0]);
        return cofactor.terms[0].negative ? p.neg(entry) : entry;
    }
    const Ptr first = elementProduct(p, matrix, cofactor.terms[1]);
    return p.sub(elementProduct(p, matrix, cofactor.terms[0]), first);
}

// The formulas on Floating data.

// Floating data: every entry a finite number, and one with a Floating part.
bool holdsFloatingData(const Matrix& matrix)
{
    bool floating = false;
    for (uint64_t i = 0; i < matrix.getRowCount(); ++i) {
        for (const Ptr& x : matrix.getRow(i)) {
            if (!MatrixScaling::magnitudeOf(x)) return false;
            floating = floating || support::hasFloatingPart(x);
        }
    }
    return floating;
}

// A real or imaginary part of an entry: its element, and its value, exact for
// a Floating and an Integer, a Rational's to about 2^-106.
struct Part {
    Ptr element;
    ScaledExpansion value;
    bool floating;
    bool exactZero;
};

Part partOf(const Ptr& x)
{
    const bool floating = support::isFloating(x);
    const support::DoubleDouble value = support::splitValue(x);
    return {x, ScaledExpansion::of(value), floating, !floating && value.high == 0.0};
}

// The parts of the entries of a matrix of Floating data; a real entry has the
// imaginary part Integer 0.
class Entries {
public:
    explicit Entries(const Matrix& matrix)
    {
        const Part zero = partOf(support::makeInteger(0));
        const size_t n = static_cast<size_t>(matrix.getRowCount());
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                const Ptr& x = entryAt(matrix, {i, j});
                if (x->isType(ElementType::Complex)) {
                    const auto& z = as<Complex>(x);
                    parts[i][j] = {partOf(z.getReal()), partOf(z.getImaginary())};
                    complexEntries = true;
                } else {
                    parts[i][j] = {partOf(x), zero};
                }
            }
        }
    }

    const Part& at(Position position, bool imaginary) const
    {
        return parts[position.row][position.column][imaginary ? 1 : 0];
    }
    bool holdsComplex() const { return complexEntries; }

private:
    std::array<std::array<std::array<Part, 2>, 3>, 3> parts;
    bool complexEntries = false;
};

// A part (real or imaginary) of a sum of products of entries: the exact sum,
// whether a product that is not an exact zero has a Floating factor, and where
// none has, the exact element.
struct PartValue {
    ScaledExpansion sum;
    bool floating;
    Ptr exact;

    bool isExactZero() const { return !floating && support::isIntegerZero(exact); }
    bool isZero() const { return floating ? sum.isZero() : isExactZero(); }
    Ptr element(GeneralProcessor& p) const
    {
        return floating ? support::makeFloating(p, sum.rounded().toDouble()) : exact;
    }
};

class PartSum {
public:
    void add(std::span<const Part* const> factors, bool negative)
    {
        std::array<ScaledExpansion, 3> values;
        ExactProduct product{{}, factors.size(), negative};
        for (size_t f = 0; f < factors.size(); ++f) {
            values[f] = factors[f]->value;
            product.factors[f] = factors[f]->element;
            floating = floating || factors[f]->floating;
        }
        sum.add(std::span(values.data(), factors.size()), negative);
        if (!floating) exactProducts.push_back(std::move(product));
    }

    PartValue value(GeneralProcessor& p) const
    {
        if (floating) return {sum.value(), true, nullptr};
        Ptr exact = support::makeInteger(0);
        for (const ExactProduct& product : exactProducts) {
            const Ptr term =
                productOfElements(p, product.count, [&](size_t f) -> const Ptr& { return product.factors[f]; });
            exact = product.negative ? p.sub(exact, term) : p.add(exact, term);
        }
        return {sum.value(), false, exact};
    }

private:
    struct ExactProduct {
        std::array<Ptr, 3> factors;
        size_t count;
        bool negative;
    };

    support::ExactSumOfProducts sum;
    std::vector<ExactProduct> exactProducts;
    bool floating = false;
};

// A sum of products of entries, part by part.
struct FormulaValue {
    PartValue real;
    PartValue imaginary;

    // re^2 + im^2, exactly.
    ScaledExpansion squaredModulus() const
    {
        support::ExactSumOfProducts sum;
        for (const PartValue* x : {&real, &imaginary}) {
            const std::array<ScaledExpansion, 2> square{x->sum, x->sum};
            sum.add(square, false);
        }
        return sum.value();
    }

    bool isZero() const { return real.isZero() && imaginary.isZero(); }
    bool isExact() const { return !real.floating && !imaginary.floating; }
    bool isReal() const { return imaginary.isExactZero(); }
    // A real value is its real part, also where that is an infinity.
    Ptr element(GeneralProcessor& p) const
    {
        const Ptr re = real.element(p);
        if (isReal()) return re;
        return support::setComplex(p, re, imaginary.element(p));
    }
};

// Choosing the imaginary part of k of a product's factors gives i^k times a
// real product: a real one for an even k, an imaginary one for an odd k,
// negated where k is 2 or 3. A product with an exact zero factor is left out.
FormulaValue valueOf(GeneralProcessor& p, const Entries& entries, std::span<const Term> terms)
{
    std::array<PartSum, 2> parts;
    for (const Term& term : terms) {
        const unsigned choices = entries.holdsComplex() ? 1u << term.count : 1u;
        for (unsigned choice = 0; choice < choices; ++choice) {
            std::array<const Part*, 3> factors{};
            bool exactZero = false;
            for (size_t f = 0; f < term.count; ++f) {
                factors[f] = &entries.at(term.factors[f], ((choice >> f) & 1) != 0);
                exactZero = exactZero || factors[f]->exactZero;
            }
            if (exactZero) continue;
            const int k = std::popcount(choice);
            parts[static_cast<size_t>(k % 2)].add(std::span(factors.data(), term.count),
                                                  term.negative != (k / 2 % 2 == 1));
        }
    }
    return {parts[0].value(p), parts[1].value(p)};
}

// A part of a quotient by a real determinant: an exact zero and an exact
// quotient as the element arithmetic gives them, any other the exact quotient
// rounded once.
Ptr partOverReal(GeneralProcessor& p, const PartValue& part, const PartValue& det, const Ptr& exactDet)
{
    if (part.isExactZero()) return part.exact;
    if (!part.floating && exactDet) return p.div(part.exact, exactDet);
    return support::makeFloating(p, part.sum.dividedBy(det.sum).toDouble());
}

// A product of two parts in a part of a complex quotient.
struct PartProduct {
    const PartValue& left;
    const PartValue& right;
    bool negative;
};

// (sum of the products) / divisor, rounded once: the Integer 0 where every
// product has an exact zero factor, unless every part is to be Floating.
Ptr partQuotient(GeneralProcessor& p, std::initializer_list<PartProduct> products, const ScaledExpansion& divisor,
                 bool floatingParts)
{
    support::ExactSumOfProducts sum;
    bool exactZero = true;
    for (const PartProduct& product : products) {
        if (product.left.isExactZero() || product.right.isExactZero()) continue;
        const std::array<ScaledExpansion, 2> factors{product.left.sum, product.right.sum};
        sum.add(factors, product.negative);
        exactZero = false;
    }
    if (exactZero && !floatingParts) return support::makeInteger(0);
    return support::makeFloating(p, sum.value().dividedBy(divisor).toDouble());
}

// An entry of the inverse, cofactor / det. A zero (the cofactor itself) and an
// exact quotient as the element arithmetic gives them; over a real
// determinant part by part; over a complex one as (a + bi)(c - di) /
// (c^2 + d^2), each part the exact quotient rounded once, and both Floating
// for a real Floating cofactor, as the element division makes them.
Ptr quotientOf(GeneralProcessor& p, const FormulaValue& cofactor, const FormulaValue& det, const Ptr& exactDet,
               const ScaledExpansion& detSquaredModulus)
{
    if (cofactor.isZero()) return cofactor.element(p);
    if (cofactor.isExact() && det.isExact()) return p.div(cofactor.element(p), exactDet);
    const PartValue& a = cofactor.real;
    const PartValue& b = cofactor.imaginary;
    const PartValue& c = det.real;
    const PartValue& d = det.imaginary;
    if (det.isReal()) {
        const Ptr real = partOverReal(p, a, c, exactDet);
        return cofactor.isReal() ? real : support::setComplex(p, real, partOverReal(p, b, c, exactDet));
    }
    const bool floatingParts = cofactor.isReal() && a.floating;
    const Ptr real = partQuotient(p, {{a, c, false}, {b, d, false}}, detSquaredModulus, floatingParts);
    return support::setComplex(p, real,
                               partQuotient(p, {{b, c, false}, {a, d, true}}, detSquaredModulus, floatingParts));
}

}  // namespace

ElementPtr formulaDeterminant(GeneralProcessor& p, const Matrix& matrix)
{
    if (!holdsFloatingData(matrix)) return elementDeterminant(p, matrix);
    const Entries entries(matrix);
    return valueOf(p, entries, determinantTerms(static_cast<size_t>(matrix.getRowCount()))).element(p);
}

ElementPtr formulaInverse(GeneralProcessor& p, const Matrix& matrix, const char* context)
{
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    // The determinant is formed before the trap is set.
    if (!holdsFloatingData(matrix)) {
        const Ptr det = elementDeterminant(p, matrix);
        if (p.isZero(det)) throw BadArgument("DET_ZERO", context);
        // Every entry over an infinite determinant would be a zero: no inverse.
        if (det->isType(ElementType::EInfinity)) throw InvalidValue("TOO_LRGE", context);
        return support::underOverflowTrap<InvalidValue>(p, context, [&] {
            return support::buildMatrix(n, n, [&](uint64_t i, uint64_t j) {
                return p.div(elementCofactor(p, matrix, cofactorTerms(n, i, j)), det);
            });
        });
    }
    const Entries entries(matrix);
    const FormulaValue det = valueOf(p, entries, determinantTerms(n));
    if (det.isZero()) throw BadArgument("DET_ZERO", context);
    const Ptr exactDet = det.isExact() ? det.element(p) : nullptr;
    const ScaledExpansion detSquaredModulus = det.isReal() ? ScaledExpansion() : det.squaredModulus();
    return support::underOverflowTrap<InvalidValue>(p, context, [&] {
        return support::buildMatrix(n, n, [&](uint64_t i, uint64_t j) {
            return quotientOf(p, valueOf(p, entries, cofactorTerms(n, i, j).all()), det, exactDet, detSquaredModulus);
        });
    });
}

}  // namespace engine::kernels
