// Typed binary forms, quoted strings and the word helpers the console shares.

#include <array>
#include <string>
#include <string_view>

#include "text/literal_classifier.h"
#include "text/literal_text.h"

namespace {

using literal_text::allOf;
using literal_text::isDigit;

// Hex digits are accepted in either case, so "0xFF" and "0xff" both pass.
bool isHexDigit(const char& c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBinaryDigit(const char& c) { return c == '0' || c == '1'; }
bool isOctalDigit(const char& c) { return c >= '0' && c <= '7'; }

// "0", the base letter in either case, then one or more digits of the base.
template <typename DigitTest>
bool isBasedText(const std::string_view& text, const char& baseLetter, const DigitTest& isBaseDigit)
{
    // The size test demands at least one digit after the two-byte head, so "0x" alone fails. The
    // second byte is lowered before the compare, so the caller passes the base letter in lower
    // case and "0X1F" passes.
    return text.size() >= 3 && text[0] == '0' && literal_text::lower(text[1]) == baseLetter &&
           allOf(text.substr(2), isBaseDigit);
}

}  // namespace

std::string_view binaryLiteralClassName(const BinaryLiteralClass& form)
{
    // Indexed by the enum's underlying value, so this order must follow BinaryLiteralClass and the
    // value must be below 7.
    static constexpr std::array<std::string_view, 7> names{"", "TRUE", "FALSE", "UDEC", "HEX", "BIN", "OCT"};
    return names[static_cast<std::string_view::size_type>(form)];
}

BinaryLiteralClass classifyBinaryLiteral(const std::string_view& text)
{
    struct Form {
        bool (*accepts)(const std::string_view&);
        BinaryLiteralClass form;
    };
    // The first test that accepts the text decides its form, so on any overlap the earlier row
    // wins.
    static constexpr std::array<Form, 6> forms{{
        {isTrueText, BinaryLiteralClass::TRUE},
        {isFalseText, BinaryLiteralClass::FALSE},
        {isUnsignedText, BinaryLiteralClass::UDEC},
        {isHexText, BinaryLiteralClass::HEX},
        {isBinaryText, BinaryLiteralClass::BIN},
        {isOctalText, BinaryLiteralClass::OCT},
    }};
    for (const Form& candidate : forms)
        if (candidate.accepts(text)) return candidate.form;
    return BinaryLiteralClass::None;
}

bool isTrueText(const std::string_view& text)
{
    // Case is ignored, so "T", "True" and "TRUE" all count as true.
    return literal_text::equalsIgnoringCase(text, "true") || literal_text::equalsIgnoringCase(text, "t");
}

bool isFalseText(const std::string_view& text)
{
    return literal_text::equalsIgnoringCase(text, "false") || literal_text::equalsIgnoringCase(text, "f");
}

bool isUnsignedText(const std::string_view& text)
{
    // A 'u' in either case and at least one digit: "U42" passes, a bare "u" does not.
    return text.size() >= 2 && literal_text::lower(text[0]) == 'u' && allOf(text.substr(1), isDigit);
}

bool isHexText(const std::string_view& text) { return isBasedText(text, 'x', isHexDigit); }

bool isBinaryText(const std::string_view& text) { return isBasedText(text, 'b', isBinaryDigit); }

bool isOctalText(const std::string_view& text) { return isBasedText(text, 'o', isOctalDigit); }

bool isQuotedText(const std::string_view& text)
{
    // A lone '"' fails the size test; quotes inside the text are not checked.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// The empty text is refused explicitly before its bytes are tested.
bool isDigitsOnly(const std::string_view& text) { return !text.empty() && allOf(text, isDigit); }

std::string toLowerCopy(const std::string_view& text)
{
    std::string copy(text);
    for (char& c : copy) c = literal_text::lower(c);
    return copy;
}
