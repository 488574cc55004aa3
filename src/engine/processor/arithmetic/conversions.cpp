#include <optional>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// A Boolean as 1 or 0, a binary word as its zero-extended pattern; nothing for
// every other type.
std::optional<uint64_t> logicalBits(const ElementPtr& x)
{
    if (x->isType(ElementType::Boolean)) return as<Boolean>(x).getValue() ? 1 : 0;
    if (const auto word = readBinaryWord(x)) return word->bits;
    return std::nullopt;
}

// An Integer and a wider word give their low bits and a Boolean gives 1 or 0;
// a narrower word is widened with zeros, or with copies of its top bit when
// signExtend is set. A word of the target width is returned itself.
ElementPtr toBinaryWord(const char* context, const ElementPtr& x, int width, bool signExtend)
{
    support::requireOperands(context, x);
    if (x->isType(ElementType::Integer)) return makeBinaryWord(width, static_cast<uint64_t>(as<Integer>(x).getValue()));
    if (x->isType(ElementType::Boolean)) return makeBinaryWord(width, as<Boolean>(x).getValue() ? 1 : 0);
    const auto word = readBinaryWord(x);
    if (!word) support::rejectType(context);
    if (word->width == width) return x;
    uint64_t bits = word->bits;
    const uint64_t top = uint64_t{1} << (word->width - 1);
    if (signExtend && word->width < width && (bits & top) != 0) bits |= ~((top << 1) - 1);
    return makeBinaryWord(width, bits);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::toInteger(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(toInteger);
    support::requireOperands(context, x);
    if (x->isKind(ElementKind::Real)) return floor(x);
    const auto bits = logicalBits(x);
    if (!bits) support::rejectType(context);
    // A Binary64 reads as a signed value; the narrower patterns fit unchanged.
    return support::makeInteger(static_cast<int64_t>(*bits));
}

GeneralProcessor::Ptr GeneralProcessor::toFloating(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(toFloating);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer: return makeElement<Floating>(static_cast<double>(as<Integer>(x).getValue()));
        case ElementType::Floating: return x;
        case ElementType::Rational: return makeElement<Floating>(as<Rational>(x).getValue().toDouble());
        default: break;
    }
    const auto bits = logicalBits(x);
    if (!bits) support::rejectType(context);
    const auto signedReading = static_cast<int64_t>(*bits);
    double value = static_cast<double>(signedReading);
    if (signedReading < 0) value += 0x1p64;
    return makeElement<Floating>(value);
}

GeneralProcessor::Ptr GeneralProcessor::toRational(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(toRational);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Rational: return x;
        case ElementType::Floating: {
            const double value = as<Floating>(x).getValue();
            const RationalValue expanded = RationalValue::fromDouble(value);
            // Below about 3.3e-10 the expansion stops at its first term, 0: the value does not fit either.
            const bool lost = expanded.isZero() && value != 0.0;
            if (expanded.getDenominator() == 0 || lost) throw BadArgument("TOO_LRGE", context);
            return support::makeRational(*this, expanded);
        }
        default: break;
    }
    if (!logicalBits(x)) support::rejectType(context);
    return toInteger(x);
}

GeneralProcessor::Ptr GeneralProcessor::toBoolean(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(toBoolean);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer: return makeElement<Boolean>(as<Integer>(x).getValue() != 0);
        // NaN counts as true, both zeros as false.
        case ElementType::Floating: return makeElement<Boolean>(as<Floating>(x).getValue() != 0.0);
        case ElementType::Rational: return makeElement<Boolean>(as<Rational>(x).getValue().getNumerator() != 0);
        case ElementType::Boolean: return x;
        default: break;
    }
    const auto bits = logicalBits(x);
    if (!bits) support::rejectType(context);
    return makeElement<Boolean>(*bits != 0);
}

GeneralProcessor::Ptr GeneralProcessor::toByte(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toByte), x, 8, false);
}

GeneralProcessor::Ptr GeneralProcessor::toWord(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toWord), x, 16, false);
}

GeneralProcessor::Ptr GeneralProcessor::toDword(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toDword), x, 32, false);
}

GeneralProcessor::Ptr GeneralProcessor::toQword(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toQword), x, 64, false);
}

GeneralProcessor::Ptr GeneralProcessor::toSWord(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toSWord), x, 16, true);
}

GeneralProcessor::Ptr GeneralProcessor::toSDword(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toSDword), x, 32, true);
}

GeneralProcessor::Ptr GeneralProcessor::toSQword(const Ptr& x)
{
    return toBinaryWord(PROCESSOR_CONTEXT(toSQword), x, 64, true);
}

}  // namespace engine
