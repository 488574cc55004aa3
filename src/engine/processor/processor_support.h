#pragma once

// Helpers shared by the processor's operation families; not part of its interface.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/processor/general_processor.h"

// The context text of a processor operation, a static string.
#define PROCESSOR_CONTEXT(name) ("engine::GeneralProcessor::" #name)

namespace engine::support {

// Every processor operation first rejects an empty operand pointer.
template <typename... Pointers>
void requireOperands(const char* context, const Pointers&... operands)
{
    if ((!operands || ...)) throw TechnicalError("NULLPTR", context);
}

[[noreturn]] inline void rejectType(const char* context) { throw BadArgument("BAD_TYPE", context); }

// A Binary8..Binary64 read as its width in bits and its zero-extended pattern.
struct BinaryWord {
    int width;
    uint64_t bits;
};

std::optional<BinaryWord> readBinaryWord(const ElementPtr& element);

// A new word of the given width holding the low bits of the pattern.
ElementPtr makeBinaryWord(int width, uint64_t bits);

// --- Helpers of the transcendental families ---

// The value of an Integer, Floating or Rational as a double.
double realToDouble(const ElementPtr& x);

// A real number whose double value is 1 or -1: where the arctangent and the
// inverse hyperbolic tangent have their poles.
inline bool isUnitMagnitude(const ElementPtr& x) { return std::fabs(realToDouble(x)) == 1.0; }

// A new Integer element.
inline ElementPtr integerElement(int64_t value) { return std::make_shared<Integer>(value); }

// A double result through the processor's factory (infinity and NaN handled there).
inline ElementPtr floatingResult(GeneralProcessor& processor, double value)
{
    ElementPtr result;
    processor.makeFloating(result, value);
    return result;
}

inline ElementPtr complexResult(GeneralProcessor& processor, const ElementPtr& real, const ElementPtr& imaginary)
{
    ElementPtr result;
    processor.setComplex(result, real, imaginary);
    return result;
}

// An angle unit as the argument functions see it: its half and quarter turn
// and its arctangent.
struct TurnUnit {
    ElementPtr (*halfTurn)(GeneralProcessor&);
    ElementPtr (*quarterTurn)(GeneralProcessor&);
    ElementPtr (GeneralProcessor::*atan)(const ElementPtr&);
};

// The argument of a Complex or a real number in the given unit.
ElementPtr argumentIn(GeneralProcessor& processor, const char* context, const ElementPtr& x, const TurnUnit& unit);

}  // namespace engine::support
