// Number forms: the prefix suffix, the imaginary unit and the grammar of the
// digits between them.

#include "text/literal_classifier.h"

#include <array>
#include <optional>
#include <string_view>

#include "text/literal_text.h"

namespace {

using literal_text::allOf;
using literal_text::hasFrontUnit;
using literal_text::isDigit;
using literal_text::isImaginaryUnit;
using literal_text::signLength;
using Size = std::string_view::size_type;

PrefixId prefixIdOfRow(const Size& row) { return static_cast<PrefixId>(row < noPrefix ? row : row + 1); }

// A binary prefix ("Ki") takes either case of its first letter; its i is lower
// case only. Deca is typed as its symbol.
bool matchesTwoByteSuffix(const std::string_view& symbol, const std::string_view& ending)
{
    if (symbol[1] == 'i') return ending[1] == 'i' && literal_text::lower(ending[0]) == literal_text::lower(symbol[0]);
    return ending == symbol;
}

// Kilo alone takes both cases; the others are typed as their symbol.
bool matchesOneByteSuffix(const std::string_view& symbol, const char& last)
{
    return last == symbol[0] || (symbol == "k" && last == 'K');
}

// The symbols by table row, measured once.
constexpr std::array<std::string_view, prefixDefinitions.size()> prefixSymbols = [] {
    std::array<std::string_view, prefixDefinitions.size()> symbols{};
    for (Size row = 0; row < prefixDefinitions.size(); ++row) symbols[row] = prefixDefinitions[row].symbol;
    return symbols;
}();

// The bytes a suffix can end in: the symbols' last bytes, and K for kilo.
constexpr std::array<bool, 256> suffixEnds = [] {
    std::array<bool, 256> ends{};
    for (const std::string_view symbol : prefixSymbols) ends[static_cast<unsigned char>(symbol.back())] = true;
    ends['K'] = true;
    return ends;
}();

// The suffix ending the text; refuseUpperSingles refuses the upper-case
// one-byte prefixes (M to Y), used when a lower-case i stood after the text.
Size suffixLength(const std::string_view& text, const bool& refuseUpperSingles, PrefixId& prefix)
{
    prefix = noPrefix;
    // Most words end in a byte no suffix ends in: a digit, or the last letter of a keyword.
    if (text.size() < 2 || !suffixEnds[static_cast<unsigned char>(text.back())]) return 0;
    if (text.size() >= 3) {
        for (Size row = 0; row < prefixDefinitions.size(); ++row) {
            const std::string_view symbol = prefixSymbols[row];
            if (symbol.size() == 2 && matchesTwoByteSuffix(symbol, text.substr(text.size() - 2))) {
                prefix = prefixIdOfRow(row);
                return 2;
            }
        }
    }
    for (Size row = 0; row < prefixDefinitions.size(); ++row) {
        const std::string_view symbol = prefixSymbols[row];
        if (symbol.size() != 1 || !matchesOneByteSuffix(symbol, text.back())) continue;
        if (refuseUpperSingles && literal_text::isUpper(symbol[0])) continue;
        prefix = prefixIdOfRow(row);
        return 1;
    }
    return 0;
}

// A sign (optional) and at least one digit, nothing else.
bool isSignedDigits(const std::string_view& text)
{
    const std::string_view digits = text.substr(signLength(text));
    return !digits.empty() && allOf(digits, isDigit);
}

struct DigitsAndPoints {
    Size digits = 0;
    Size points = 0;
};

// How many digits and points a text of nothing else holds; empty when it holds any other byte.
std::optional<DigitsAndPoints> countDigitsAndPoints(const std::string_view& text)
{
    DigitsAndPoints counts;
    for (const char c : text) {
        if (c == '.')
            ++counts.points;
        else if (isDigit(c))
            ++counts.digits;
        else
            return std::nullopt;
    }
    return counts;
}

// Digits and exactly one point, in any order, with at least one digit.
bool isUnsignedDecimal(const std::string_view& text)
{
    const std::optional<DigitsAndPoints> counts = countDigitsAndPoints(text);
    return counts && counts->points == 1 && counts->digits >= 1;
}

// A mantissa of digits with at most one point and at least one digit, E or e,
// an optional sign and at least one digit.
bool isUnsignedExponent(const std::string_view& text)
{
    const Size e = text.find_first_of("Ee");
    if (e == std::string_view::npos) return false;
    const std::string_view mantissa = text.substr(0, e);
    const bool mantissaFits = mantissa.find('.') == std::string_view::npos
                                  ? !mantissa.empty() && allOf(mantissa, isDigit)
                                  : isUnsignedDecimal(mantissa);
    return mantissaFits && isSignedDigits(text.substr(e + 1));
}

std::string_view withoutSign(const std::string_view& text) { return text.substr(signLength(text)); }

// The text without its prefix suffix.
std::string_view realBody(const std::string_view& text, PrefixId& prefix)
{
    return text.substr(0, text.size() - suffixLength(text, false, prefix));
}

// What stands between the sign, the unit and the suffix of an imaginary text.
struct ImaginaryParts {
    bool hasUnit = false;
    bool bareUnit = false;             // "i", "+I": the unit alone after an optional sign
    bool onlySuffixAfterUnit = false;  // "ik": no sign, only the suffix after a front unit
    std::string_view number;
};

ImaginaryParts imaginaryParts(const std::string_view& text, PrefixId& prefix)
{
    const std::string_view view = text;
    const Size suffix = static_cast<Size>(imaginaryPrefixSuffixLength(text, prefix));
    const Size sign = signLength(view);
    ImaginaryParts parts;
    if (sign == view.size()) return parts;
    const bool frontUnit = isImaginaryUnit(view[sign]);
    if (frontUnit && sign + 1 == view.size()) {
        parts.hasUnit = parts.bareUnit = true;
        return parts;
    }
    parts.onlySuffixAfterUnit = frontUnit && sign == 0 && view.size() == suffix + 1;
    bool endUnit = false;
    if (isImaginaryUnit(view.back())) {
        // Behind a front unit a final i can only close a binary prefix (i5Ki).
        if (frontUnit && suffix != 2) return parts;
        endUnit = !frontUnit;
    }
    const Size begin = sign + (frontUnit ? 1 : 0);
    const Size tail = suffix + (endUnit ? 1 : 0);
    if (!(frontUnit || endUnit) || begin + tail > view.size()) return parts;
    parts.hasUnit = true;
    parts.number = view.substr(begin, view.size() - tail - begin);
    return parts;
}

// Digits with at most one point, the commonest numbers: they end in no
// suffix and hold no sign, unit or exponent, so no other form need be tried.
NumberClass plainNumberForm(const std::string_view& text)
{
    const std::optional<DigitsAndPoints> counts = countDigitsAndPoints(text);
    if (!counts || counts->digits == 0 || counts->points > 1) return NumberClass::None;
    return counts->points == 0 ? NumberClass::INT : NumberClass::DEC;
}

bool isRealNumberClass(const NumberClass& form)
{
    return form == NumberClass::INT || form == NumberClass::DEC || form == NumberClass::EXP;
}

}  // namespace

const PrefixDefinition* prefixDefinitionOf(const PrefixId& prefix)
{
    if (prefix < 0 || prefix == noPrefix || prefix > static_cast<PrefixId>(prefixDefinitions.size())) return nullptr;
    return &prefixDefinitions[static_cast<Size>(prefix < noPrefix ? prefix : prefix - 1)];
}

std::string_view numberClassName(const NumberClass& form)
{
    static constexpr std::array<std::string_view, 8> names{"", "INT", "DEC", "EXP", "IINT", "IDEC", "IEXP", "INF"};
    return names[static_cast<Size>(form)];
}

bool isImaginaryClass(const NumberClass& form)
{
    return form == NumberClass::IINT || form == NumberClass::IDEC || form == NumberClass::IEXP;
}

NumberClass classifyNumberWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    struct Form {
        bool (*accepts)(const std::string_view&, PrefixId&);
        NumberClass form;
    };
    static constexpr std::array<Form, 6> prefixedForms{{
        {isIntegerTextWithPrefix, NumberClass::INT},
        {isDecimalTextWithPrefix, NumberClass::DEC},
        {isExponentTextWithPrefix, NumberClass::EXP},
        {isImaginaryIntegerTextWithPrefix, NumberClass::IINT},
        {isImaginaryDecimalTextWithPrefix, NumberClass::IDEC},
        {isImaginaryExponentTextWithPrefix, NumberClass::IEXP},
    }};
    prefix = noPrefix;
    if (const NumberClass plain = plainNumberForm(text); plain != NumberClass::None) return plain;
    if (isInfinityText(text)) return NumberClass::INF;
    for (const Form& candidate : prefixedForms)
        if (candidate.accepts(text, prefix)) return candidate.form;
    return NumberClass::None;
}

int32_t prefixSuffixLength(const std::string_view& text, PrefixId& prefix)
{
    return static_cast<int32_t>(suffixLength(text, false, prefix));
}

// With the unit at the end, the suffix stands before the unit's place; a
// lower-case i there makes 5Mi mebi (a real number), so M to Y are refused.
int32_t imaginaryPrefixSuffixLength(const std::string_view& text, PrefixId& prefix)
{
    const std::string_view view = text;
    if (view.size() < 2 || hasFrontUnit(view)) return static_cast<int32_t>(suffixLength(view, false, prefix));
    return static_cast<int32_t>(suffixLength(view.substr(0, view.size() - 1), view.back() == 'i', prefix));
}

bool isInfinityText(const std::string_view& text)
{
    const std::string_view unsignedText = withoutSign(text);
    return literal_text::equalsIgnoringCase(unsignedText, "inf") ||
           literal_text::equalsIgnoringCase(unsignedText, "infinity");
}

bool isIntegerTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    return isSignedDigits(realBody(text, prefix));
}

bool isDecimalTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    return isUnsignedDecimal(withoutSign(realBody(text, prefix)));
}

bool isExponentTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    return isUnsignedExponent(withoutSign(realBody(text, prefix)));
}

bool isImaginaryIntegerTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    const ImaginaryParts parts = imaginaryParts(text, prefix);
    if (parts.bareUnit) return true;
    return parts.hasUnit && !parts.onlySuffixAfterUnit && allOf(parts.number, isDigit);
}

bool isImaginaryDecimalTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    const ImaginaryParts parts = imaginaryParts(text, prefix);
    return parts.hasUnit && isUnsignedDecimal(parts.number);
}

bool isImaginaryExponentTextWithPrefix(const std::string_view& text, PrefixId& prefix)
{
    const ImaginaryParts parts = imaginaryParts(text, prefix);
    return parts.hasUnit && isUnsignedExponent(parts.number);
}

void removePrefixSuffix(std::string& text, const NumberClass& form, const PrefixId& prefix)
{
    const PrefixDefinition* definition = prefixDefinitionOf(prefix);
    if (definition == nullptr || !(isRealNumberClass(form) || isImaginaryClass(form))) return;
    const Size length = std::string_view(definition->symbol).size();
    // An imaginary text with its unit at the end carries the suffix before the unit.
    const Size unitAfter = isImaginaryClass(form) && !hasFrontUnit(text) ? 1 : 0;
    if (text.size() < length + unitAfter) return;
    text.erase(text.size() - unitAfter - length, length);
}

void removeImaginaryUnit(std::string& text)
{
    if (text.size() <= 1 || (text.size() == 2 && literal_text::isSign(text[0]))) return;
    if (hasFrontUnit(text))
        text.erase(signLength(text), 1);
    else if (isImaginaryUnit(text.back()))
        text.pop_back();
}
