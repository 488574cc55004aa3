#pragma once

// Every unary and binary operation of the processor, for the tests and the
// fuzz target that run all of them: those that the catalogue's processor rows
// call, read from the rows, and the others, listed here.

#include <map>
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

// What a composite rejects through: the operation it calls first on its
// operand, or on its left and its right operand.
struct Rejections {
    const char* left;
    const char* right;
};

inline Rejections rejectionsOf(const std::string& name)
{
    static const std::map<std::string, Rejections> composites = {
        {"square", {"mul", nullptr}},
        {"binaryPower", {"pow", nullptr}},
        {"powerOfTen", {"pow", nullptr}},
        // combination(n, k) takes the factorial of k before the permutations of n.
        {"combination", {"perm", "fact"}},
    };
    const auto found = composites.find(name);
    return found == composites.end() ? Rejections{nullptr, nullptr} : found->second;
}

struct ProcessorOperations {
    std::vector<UnaryOperation> unary;
    std::vector<BinaryOperation> binary;

    void add(const char* name, Unary operation) { unary.push_back({name, operation, rejectionsOf(name).left}); }
    void add(const char* name, Binary operation)
    {
        const Rejections rejections = rejectionsOf(name);
        binary.push_back({name, operation, rejections.left, rejections.right});
    }
};

#define OPERATION(name) operations.add(#name, &engine::GeneralProcessor::name);

// The operations that the catalogue's processor rows call, then the others.
inline const ProcessorOperations& processorOperations()
{
    static const ProcessorOperations all = [] {
        ProcessorOperations operations;
#define PROCESSOR_OPERATOR(Class, keywords, count, code, operation) OPERATION(operation)
#include "engine/operators/operator_catalogue.def"
        OPERATION(invMatrix)
        OPERATION(addScalar)
        OPERATION(subScalar)
        OPERATION(mulScalar)
        OPERATION(divScalar)
        OPERATION(quot)
        OPERATION(addInfinity)
        OPERATION(subInfinity)
        OPERATION(mulInfinity)
        OPERATION(divInfinity)
        OPERATION(powInfinity)
        OPERATION(nthPow)
        OPERATION(nthRoot)
        OPERATION(addComplex)
        OPERATION(subComplex)
        OPERATION(mulComplex)
        OPERATION(divComplex)
        OPERATION(powScalar)
        OPERATION(powComplex)
        OPERATION(addBinary)
        OPERATION(subBinary)
        OPERATION(mulBinary)
        OPERATION(divBinary)
        OPERATION(addSet)
        OPERATION(subSet)
        OPERATION(mulSet)
        OPERATION(divSet)
        return operations;
    }();
    return all;
}

#undef OPERATION

inline const std::vector<UnaryOperation>& unaryOperations() { return processorOperations().unary; }

inline const std::vector<BinaryOperation>& binaryOperations() { return processorOperations().binary; }

}  // namespace tarvik_test
