#include <utility>

#include "engine/operators/formula_rows.h"
#include "engine/operators/operator_rows.h"

namespace engine {

namespace {

// Each step is one processor call, in the order written; the first rejection ends the operator.

// B(Y, X) = Gamma(Y) Gamma(X) / Gamma(Y + X); exact for small Integers.
Outcome beta(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr gammaOfSum = p.trueGamma(p.add(in.y, in.x));
    const ElementPtr gammaOfX = p.trueGamma(in.x);
    const ElementPtr gammaOfY = p.trueGamma(in.y);
    return p.div(p.mul(gammaOfY, gammaOfX), gammaOfSum);
}

// The logarithm of X to the base Y, as ln X / ln Y.
Outcome logarithmToBase(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr logOfBase = p.loge(in.y);
    const ElementPtr logOfX = p.loge(in.x);
    return p.div(logOfX, logOfBase);
}

// The X-th root of Y as Y to the power 1 / X, exact where the power is.
Outcome nthRoot(GeneralProcessor& p, const FormulaOperands& in) { return p.pow(in.y, p.inv(in.x)); }

// The quotient of Y by X truncated toward zero, then the remainder with the sign of Y.
Outcome quotientAndRemainder(GeneralProcessor& p, const FormulaOperands& in)
{
    ElementPtr quotient = p.quot(in.y, in.x);
    ElementPtr remainder = p.mod(in.y, in.x);
    return ElementVector{std::move(quotient), std::move(remainder)};
}

}  // namespace

#include "engine/operators/composed_math.def"

}  // namespace engine
