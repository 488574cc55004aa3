/*
 * Formats the integer words Binary8 to Binary64 as text in the display radix. Each StringEngine
 * method hands its element to renderWord, which takes the width in bits from the size of the value
 * it reads. wordText then picks the prefix, the digit base and the zero fill for the radix held in
 * radixCode.
 */
#include "text/render_support.h"
#include "text/string_engine.h"

namespace engine {

using render::typed;

namespace {

// v in the base, upper-case, zero-filled on the left to at least `width` digits.
std::string digitsOf(uint64_t v, const uint64_t& base, const uint64_t& width)
{
    std::string text;
    // A do-while, so that v = 0 still yields the digit "0"; digits are prepended least significant
    // first, so 6 in base 2 gives "110".
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[v % base]);
        v /= base;
    } while (v != 0);
    // Pads and never cuts: 5 in base 2 with width 8 gives "101", then "00000101".
    if (static_cast<uint64_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width - text.size()), '0');
    return text;
}

// A bit pattern of `bits` bits (8 to 64) in the radix of the display.
std::string wordText(const uint64_t& v, const int32_t& bits, const int32_t& radix, const char* context)
{
    const int32_t unusedBits = 64 - bits;
    switch (radix) {
        case DisplayRadix::Bin: return "0b" + digitsOf(v, 2, static_cast<uint64_t>(bits));
        // Octal has no fixed width: 8 gives "010", and 0 gives "00".
        case DisplayRadix::Oct: return "0" + digitsOf(v, 8, 1);
        // Sign extension: with 8 bits, 0xFF is shifted left by 56 into the top byte, read as
        // int64_t and shifted back arithmetically, giving -1, while Udec prints the same pattern
        // as 255.
        case DisplayRadix::Sdec: return std::to_string(static_cast<int64_t>(v << unusedBits) >> unusedBits);
        case DisplayRadix::Udec: return std::to_string(v);
        // Hex is filled to bits/4 digits, so a Binary32 holding 255 prints as 0x000000FF.
        case DisplayRadix::Hex: return "0x" + digitsOf(v, 16, static_cast<uint64_t>(bits / 4));
        default: throw TechnicalError("Unknown base!", context);
    }
}

template <typename Word>
std::string renderWord(const ElementPtr& element, const int32_t& radix, const char* context)
{
    const auto value = typed<Word>(element, context).getValue();
    return wordText(value, static_cast<int32_t>(8 * sizeof value), radix, context);
}

}  // namespace

// The int32_t parameter is unused; the radix comes from the engine's radixCode.
std::string StringEngine::binary8ToString(const int32_t&, const ElementPtr& element)
{
    return renderWord<Binary8>(element, radixCode, STRING_ENGINE_CONTEXT(binary8ToString));
}

std::string StringEngine::binary16ToString(const int32_t&, const ElementPtr& element)
{
    return renderWord<Binary16>(element, radixCode, STRING_ENGINE_CONTEXT(binary16ToString));
}

std::string StringEngine::binary32ToString(const int32_t&, const ElementPtr& element)
{
    return renderWord<Binary32>(element, radixCode, STRING_ENGINE_CONTEXT(binary32ToString));
}

std::string StringEngine::binary64ToString(const int32_t&, const ElementPtr& element)
{
    return renderWord<Binary64>(element, radixCode, STRING_ENGINE_CONTEXT(binary64ToString));
}

}  // namespace engine
