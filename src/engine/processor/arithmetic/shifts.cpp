/*
 * Carries out the one-step bit moves of a binary word: shifts by a bit, a nibble or a byte, an
 * arithmetic right shift, and rotations by one bit. Each public operation gives moveBits a lambda
 * that takes the word's bits, a mask of its top bit and its width. moveBits checks the operand,
 * reads the word, runs the lambda and builds a word of the same width from whatever the lambda
 * returns.
 */
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// Applies a move of the bits of one word; the result keeps the word's width
// (makeBinaryWord drops what is pushed past the top).
template <typename Move>
ElementPtr moveBits(const char* context, const ElementPtr& a, Move move)
{
    support::requireOperands(context, a);
    const auto word = readBinaryWord(a);
    if (!word) support::rejectType(context);
    // Mask of the word's top bit: for width 16 this is 1 << 15 = 0x8000.
    const uint64_t top = uint64_t{1} << (word->width - 1);
    return makeBinaryWord(word->width, move(word->bits, top, word->width));
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::shiftLeft(const Ptr& a)
{
    return moveBits(PROCESSOR_CONTEXT(shiftLeft), a, [](uint64_t v, uint64_t, int) { return v << 1; });
}

GeneralProcessor::Ptr GeneralProcessor::shiftRight(const Ptr& a)
{
    // A logical shift: a zero enters the top bit.
    return moveBits(PROCESSOR_CONTEXT(shiftRight), a, [](uint64_t v, uint64_t, int) { return v >> 1; });
}

GeneralProcessor::Ptr GeneralProcessor::shiftArithmeticRight(const Ptr& a)
{
    // The top bit is copied back in, so the sign is kept: 0x80 in 8 bits gives 0x40 | 0x80 = 0xC0.
    return moveBits(PROCESSOR_CONTEXT(shiftArithmeticRight), a,
                    [](uint64_t v, uint64_t top, int) { return (v >> 1) | (v & top); });
}

GeneralProcessor::Ptr GeneralProcessor::shiftByteLeft(const Ptr& a)
{
    // An 8-bit word is cleared outright; in wider words the bits pushed past the top are dropped
    // when the word is rebuilt.
    return moveBits(PROCESSOR_CONTEXT(shiftByteLeft), a,
                    [](uint64_t v, uint64_t, int width) { return width == 8 ? 0 : v << 8; });
}

GeneralProcessor::Ptr GeneralProcessor::shiftByteRight(const Ptr& a)
{
    return moveBits(PROCESSOR_CONTEXT(shiftByteRight), a,
                    [](uint64_t v, uint64_t, int width) { return width == 8 ? 0 : v >> 8; });
}

GeneralProcessor::Ptr GeneralProcessor::shiftNibbleLeft(const Ptr& a)
{
    return moveBits(PROCESSOR_CONTEXT(shiftNibbleLeft), a, [](uint64_t v, uint64_t, int) { return v << 4; });
}

GeneralProcessor::Ptr GeneralProcessor::shiftNibbleRight(const Ptr& a)
{
    return moveBits(PROCESSOR_CONTEXT(shiftNibbleRight), a, [](uint64_t v, uint64_t, int) { return v >> 4; });
}

GeneralProcessor::Ptr GeneralProcessor::rotateLeft(const Ptr& a)
{
    // The old top bit comes back in as bit 0, and the bit pushed past the top is dropped: 0x81 in
    // 8 bits gives 0x102 | 1, kept as 0x03.
    return moveBits(PROCESSOR_CONTEXT(rotateLeft), a,
                    [](uint64_t v, uint64_t top, int) { return (v << 1) | ((v & top) ? 1 : 0); });
}

GeneralProcessor::Ptr GeneralProcessor::rotateRight(const Ptr& a)
{
    // The old bit 0 becomes the new top bit: 0x01 in 8 bits gives 0x80.
    return moveBits(PROCESSOR_CONTEXT(rotateRight), a,
                    [](uint64_t v, uint64_t top, int) { return (v >> 1) | ((v & 1) ? top : 0); });
}

}  // namespace engine
