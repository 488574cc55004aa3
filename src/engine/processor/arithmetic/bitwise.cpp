/*
 * The logical operations reuse pairBinary, each with a Boolean form and a word form. And and Nand
 * take the narrower width, and the others take the wider one. bitwiseNot works on a single Boolean
 * or word.
 */
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

GeneralProcessor::Ptr GeneralProcessor::bitwiseOr(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(bitwiseOr), a, b, [](bool x, bool y) { return x || y; },
        [](uint64_t x, uint64_t y) { return x | y; }, false);
}

GeneralProcessor::Ptr GeneralProcessor::bitwiseAnd(const Ptr& a, const Ptr& b)
{
    // The narrower width keeps only bits both operands have: an 8-bit 0xF0 with a 16-bit 0x0FF0
    // gives the 8-bit 0xF0.
    return support::pairBinary(
        PROCESSOR_CONTEXT(bitwiseAnd), a, b, [](bool x, bool y) { return x && y; },
        [](uint64_t x, uint64_t y) { return x & y; }, true);
}

GeneralProcessor::Ptr GeneralProcessor::bitwiseXor(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(bitwiseXor), a, b, [](bool x, bool y) { return x != y; },
        [](uint64_t x, uint64_t y) { return x ^ y; }, false);
}

GeneralProcessor::Ptr GeneralProcessor::bitwiseNor(const Ptr& a, const Ptr& b)
{
    // The complement sets bits above both patterns, and the mask in pairBinary removes them, so an
    // 8-bit Nor of 0x0F and 0xF0 gives 0x00.
    return support::pairBinary(
        PROCESSOR_CONTEXT(bitwiseNor), a, b, [](bool x, bool y) { return !(x || y); },
        [](uint64_t x, uint64_t y) { return ~(x | y); }, false);
}

GeneralProcessor::Ptr GeneralProcessor::bitwiseNand(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(bitwiseNand), a, b, [](bool x, bool y) { return !(x && y); },
        [](uint64_t x, uint64_t y) { return ~(x & y); }, true);
}

GeneralProcessor::Ptr GeneralProcessor::bitwiseNot(const Ptr& a)
{
    constexpr const char* context = PROCESSOR_CONTEXT(bitwiseNot);
    support::requireOperands(context, a);
    if (a->isType(ElementType::Boolean)) return makeElement<Boolean>(!as<Boolean>(a).getValue());
    const auto word = readBinaryWord(a);
    if (!word) support::rejectType(context);
    return makeBinaryWord(word->width, ~word->bits);
}

}  // namespace engine
