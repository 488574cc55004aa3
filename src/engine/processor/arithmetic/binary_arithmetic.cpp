/*
 * Binary-word arithmetic goes through pairBinary, which applies a Boolean form to two Booleans or
 * a word form to two binary words. It then masks the result to the chosen width. add, sub, mul and
 * div each pass their forms and take the wider width.
 */
#include <algorithm>
#include <functional>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace support {

namespace {

// A shift by 64 is undefined on a 64-bit value, so the full mask is written out; width 8 gives
// 0xFF.
uint64_t widthMask(int width) { return width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

}  // namespace

ElementPtr pairBinary(const char* context, const ElementPtr& a, const ElementPtr& b,
                      const std::function<bool(bool, bool)>& booleanForm,
                      const std::function<uint64_t(uint64_t, uint64_t)>& wordForm, bool narrowerWidth)
{
    requireOperands(context, a, b);
    if (a->isType(ElementType::Boolean)) {
        // A null booleanForm, as in sub and div, makes any Boolean pair a type error.
        if (!booleanForm || !b->isType(ElementType::Boolean)) rejectType(context);
        return makeElement<Boolean>(booleanForm(as<Boolean>(a).getValue(), as<Boolean>(b).getValue()));
    }
    const auto left = readBinaryWord(a);
    if (!left) rejectType(context);
    const auto right = readBinaryWord(b);
    if (!right) rejectType(context);
    // An 8-bit 0xFF plus a 16-bit 0x0001 takes width 16 and gives 0x0100; with narrowerWidth it
    // would give 0x00.
    const int width = narrowerWidth ? std::min(left->width, right->width) : std::max(left->width, right->width);
    return makeBinaryWord(width, wordForm(left->bits, right->bits) & widthMask(width));
}

}  // namespace support

GeneralProcessor::Ptr GeneralProcessor::addBinary(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(addBinary), a, b, [](bool x, bool y) { return x != y; },
        [](uint64_t x, uint64_t y) { return x + y; }, false);
}

GeneralProcessor::Ptr GeneralProcessor::subBinary(const Ptr& a, const Ptr& b)
{
    // The mask makes this wrap: 8-bit 0x00 minus 0x01 gives 0xFF.
    return support::pairBinary(
        PROCESSOR_CONTEXT(subBinary), a, b, nullptr, [](uint64_t x, uint64_t y) { return x - y; }, false);
}

GeneralProcessor::Ptr GeneralProcessor::mulBinary(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(mulBinary), a, b, [](bool x, bool y) { return x && y; },
        [](uint64_t x, uint64_t y) { return x * y; }, false);
}

GeneralProcessor::Ptr GeneralProcessor::divBinary(const Ptr& a, const Ptr& b)
{
    return support::pairBinary(
        PROCESSOR_CONTEXT(divBinary), a, b, nullptr,
        [](uint64_t x, uint64_t y) {
            if (y == 0) throw BadArgument("DIV_ZERO", PROCESSOR_CONTEXT(divBinary));
            return x / y;
        },
        false);
}

}  // namespace engine
