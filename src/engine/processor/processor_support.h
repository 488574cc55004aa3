#pragma once

// Helpers shared by the processor's operation families; not part of its interface.

#include <cstdint>
#include <optional>
#include <utility>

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

// Runs a loop of further processor operations with FLT_OF trapped. An overflow
// to infinity inside becomes "TOO_LRGE" of class Overflow under the caller's
// context; every other exception passes on unchanged. On every way out the trap
// mask is empty again.
template <typename Overflow = InvalidValue, typename Steps>
auto underOverflowTrap(TarvikProcessor& processor, const char* context, Steps&& steps)
{
    processor.setTrap(FLT_OF);
    try {
        auto result = std::forward<Steps>(steps)();
        processor.clearTrap();
        return result;
    } catch (const TarvikProcessor::FlagException&) {
        processor.clearTrap();
        throw Overflow("TOO_LRGE", context);
    } catch (...) {
        processor.clearTrap();
        throw;
    }
}

// The sum of term(0) + term(1) + ... + term(count - 1), formed left to right with
// the running sum as the left operand of add; each term is computed just before
// it is added. count is at least 1.
template <typename Term>
ElementPtr sumOfTerms(GeneralProcessor& processor, uint64_t count, Term&& term)
{
    ElementPtr sum = term(uint64_t{0});
    for (uint64_t k = 1; k < count; ++k) {
        const ElementPtr next = term(k);
        sum = processor.add(sum, next);
    }
    return sum;
}

// Collections built element by element, in index order (a matrix row by row).
// The counts describe collections that exist in memory, so they fit size_t.
template <typename Element>
ElementPtr buildTuple(uint64_t size, int32_t orientation, Element&& element)
{
    ElementVector elements;
    elements.reserve(static_cast<size_t>(size));
    for (uint64_t i = 0; i < size; ++i) elements.push_back(element(i));
    return std::make_shared<ETuple>(elements, orientation);
}

template <typename Element>
ElementPtr buildMatrix(uint64_t rowCount, uint64_t columnCount, Element&& element)
{
    std::vector<Matrix::Row> rows;
    rows.reserve(static_cast<size_t>(rowCount));
    for (uint64_t i = 0; i < rowCount; ++i) {
        Matrix::Row row;
        row.reserve(static_cast<size_t>(columnCount));
        for (uint64_t j = 0; j < columnCount; ++j) row.push_back(element(i, j));
        rows.push_back(std::move(row));
    }
    return std::make_shared<Matrix>(rows);
}

}  // namespace engine::support
