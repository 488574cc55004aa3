#pragma once

// Helpers shared by the processor's operation families; not part of its interface.

#include <cstdint>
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

}  // namespace engine::support
