#pragma once

// Every unary and binary operation of the processor, for the tests and the
// fuzz target that run all of them.

#include <string>
#include <vector>

#include "engine/processor/general_processor.h"

namespace tarvik_test {

using Unary = engine::ElementPtr (engine::GeneralProcessor::*)(const engine::ElementPtr&);
using Binary = engine::ElementPtr (engine::GeneralProcessor::*)(const engine::ElementPtr&, const engine::ElementPtr&);

inline std::string contextOf(const std::string& name) { return "engine::GeneralProcessor::" + name; }

// An operation with the context of its rejections; the composites have none of
// their own and reject through the operation they call first on the operand.
struct UnaryOperation {
    const char* name;
    Unary operation;
    const char* rejectedBy = nullptr;
    std::string context() const { return contextOf(rejectedBy ? rejectedBy : name); }
};

struct BinaryOperation {
    const char* name;
    Binary operation;
    const char* leftRejectedBy = nullptr;
    const char* rightRejectedBy = nullptr;
    std::string leftContext() const { return contextOf(leftRejectedBy ? leftRejectedBy : name); }
    std::string rightContext() const { return contextOf(rightRejectedBy ? rightRejectedBy : name); }
};

#define UNARY(name, ...) \
    UnaryOperation { #name, &engine::GeneralProcessor::name __VA_OPT__(, ) __VA_ARGS__ }
#define BINARY(name, ...) \
    BinaryOperation { #name, &engine::GeneralProcessor::name __VA_OPT__(, ) __VA_ARGS__ }

inline const std::vector<UnaryOperation>& unaryOperations()
{
    static const std::vector<UnaryOperation> operations = {
        UNARY(neg),
        UNARY(inv),
        UNARY(abs),
        UNARY(inc),
        UNARY(dec),
        UNARY(fact),
        UNARY(square, "mul"),
        UNARY(floor),
        UNARY(ceil),
        UNARY(round),
        UNARY(sqrt),
        UNARY(cbrt),
        UNARY(re),
        UNARY(im),
        UNARY(conj),
        UNARY(exp),
        UNARY(binaryPower, "pow"),
        UNARY(powerOfTen, "pow"),
        UNARY(loge),
        UNARY(log10),
        UNARY(log2),
        UNARY(sinRadian),
        UNARY(cosRadian),
        UNARY(tanRadian),
        UNARY(asinRadian),
        UNARY(acosRadian),
        UNARY(atanRadian),
        UNARY(argRadian),
        UNARY(sinh),
        UNARY(cosh),
        UNARY(tanh),
        UNARY(asinh),
        UNARY(acosh),
        UNARY(atanh),
        UNARY(radianToDegree),
        UNARY(radianToGrade),
        UNARY(degreeToRadian),
        UNARY(gradeToRadian),
        UNARY(degreeToGrade),
        UNARY(gradeToDegree),
        UNARY(sinDegree),
        UNARY(cosDegree),
        UNARY(tanDegree),
        UNARY(asinDegree),
        UNARY(acosDegree),
        UNARY(atanDegree),
        UNARY(argDegree),
        UNARY(sinGrade),
        UNARY(cosGrade),
        UNARY(tanGrade),
        UNARY(asinGrade),
        UNARY(acosGrade),
        UNARY(atanGrade),
        UNARY(argGrade),
        UNARY(bitwiseNot),
        UNARY(shiftLeft),
        UNARY(shiftRight),
        UNARY(shiftArithmeticRight),
        UNARY(shiftByteLeft),
        UNARY(shiftByteRight),
        UNARY(shiftNibbleLeft),
        UNARY(shiftNibbleRight),
        UNARY(rotateLeft),
        UNARY(rotateRight),
        UNARY(toInteger),
        UNARY(toFloating),
        UNARY(toRational),
        UNARY(toBoolean),
        UNARY(toByte),
        UNARY(toWord),
        UNARY(toDword),
        UNARY(toQword),
        UNARY(toSWord),
        UNARY(toSDword),
        UNARY(toSQword),
        UNARY(norm),
        UNARY(normSq),
        UNARY(maxNorm),
        UNARY(transpose),
        UNARY(hermitianTranspose),
        UNARY(trace),
        UNARY(determinant),
        UNARY(invMatrix),
        UNARY(trueGamma),
        UNARY(lnGamma),
        UNARY(erf),
        UNARY(erfc),
    };
    return operations;
}

inline const std::vector<BinaryOperation>& binaryOperations()
{
    static const std::vector<BinaryOperation> operations = {
        BINARY(add),
        BINARY(sub),
        BINARY(mul),
        BINARY(div),
        BINARY(addScalar),
        BINARY(subScalar),
        BINARY(mulScalar),
        BINARY(divScalar),
        BINARY(mod),
        BINARY(quot),
        BINARY(addInfinity),
        BINARY(subInfinity),
        BINARY(mulInfinity),
        BINARY(divInfinity),
        BINARY(powInfinity),
        BINARY(gcd),
        BINARY(lcm),
        BINARY(perm),
        // combination(n, k) takes the factorial of k before the permutations of n.
        BINARY(combination, "perm", "fact"),
        BINARY(nthPow),
        BINARY(nthRoot),
        BINARY(hypot),
        BINARY(addComplex),
        BINARY(subComplex),
        BINARY(mulComplex),
        BINARY(divComplex),
        BINARY(pow),
        BINARY(powScalar),
        BINARY(powComplex),
        BINARY(addBinary),
        BINARY(subBinary),
        BINARY(mulBinary),
        BINARY(divBinary),
        BINARY(bitwiseOr),
        BINARY(bitwiseAnd),
        BINARY(bitwiseXor),
        BINARY(bitwiseNor),
        BINARY(bitwiseNand),
        BINARY(innerProduct),
        BINARY(outerProduct),
        BINARY(lpNorm),
        BINARY(addSet),
        BINARY(subSet),
        BINARY(mulSet),
        BINARY(divSet),
    };
    return operations;
}

#undef UNARY
#undef BINARY

}  // namespace tarvik_test
