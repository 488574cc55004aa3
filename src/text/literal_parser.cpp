#include "text/literal_parser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "engine/processor/general_processor.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"
#include "text/string_converter.h"

namespace {

using engine::ElementPtr;

ElementPtr imaginary(const ElementPtr& imaginaryPart)
{
    return engine::makeElement<engine::Complex>(engine::makeElement<engine::Integer>(0), imaginaryPart);
}

// "i", "+i", "-i": the unit alone, never scaled.
bool isBareUnit(const std::string_view& lowered) { return lowered == "i" || lowered == "+i" || lowered == "-i"; }

// The Integer or Floating the text reads as; throws StringConverter::Failure
// when the digits do not fit.
ElementPtr realElement(const std::string_view& text, const bool& integral)
{
    if (integral) return engine::makeElement<engine::Integer>(StringConverter::toInt64(text));
    return engine::makeElement<engine::Floating>(StringConverter::toDouble(text));
}

// The element of a classified number; throws StringConverter::Failure when the
// digits do not fit.
ElementPtr numberElement(const std::string_view& word, const NumberClass& form, const PrefixId& prefix)
{
    if (form == NumberClass::INF) return engine::makeElement<engine::EInfinity>(word.front() == '-' ? -1 : 1);
    // A sign, digits and a point need neither lower case nor a suffix removed.
    if (prefix == noPrefix && (form == NumberClass::INT || form == NumberClass::DEC))
        return realElement(word, form == NumberClass::INT);
    std::string text = toLowerCopy(word);
    if (form == NumberClass::IINT && isBareUnit(text))
        return imaginary(engine::makeElement<engine::Integer>(text == "-i" ? -1 : 1));
    removePrefixSuffix(text, form, prefix);
    if (isImaginaryClass(form)) removeImaginaryUnit(text);
    const ElementPtr value = realElement(text, form == NumberClass::INT || form == NumberClass::IINT);
    // Without a prefix the factor is one, and times one gives the same Integer or Floating.
    const ElementPtr scaled = prefix == noPrefix ? value : applyPrefix(value, prefix);
    return isImaginaryClass(form) ? imaginary(scaled) : scaled;
}

// The prefix a number's detail names: none for infinity and the bare unit.
PrefixId detailPrefix(const std::string_view& word, const NumberClass& form, const PrefixId& prefix)
{
    if (form == NumberClass::INF || (form == NumberClass::IINT && isBareUnit(toLowerCopy(word)))) return noPrefix;
    return prefix;
}

ElementPtr binaryWord(const WordSize& wordSize, const uint64_t& bits)
{
    switch (wordSize.get()) {
        case WordSize::Byte: return engine::makeElement<engine::Binary8>(static_cast<uint8_t>(bits));
        case WordSize::Word: return engine::makeElement<engine::Binary16>(static_cast<uint16_t>(bits));
        case WordSize::Qword: return engine::makeElement<engine::Binary64>(bits);
        case WordSize::Dword: break;
    }
    return engine::makeElement<engine::Binary32>(static_cast<uint32_t>(bits));
}

uint64_t binaryWordBits(const BinaryLiteralClass& form, const std::string_view& lowered)
{
    switch (form) {
        case BinaryLiteralClass::UDEC: return StringConverter::uDecimalToUInt64(lowered);
        case BinaryLiteralClass::HEX: return StringConverter::hexToUInt64(lowered);
        case BinaryLiteralClass::BIN: return StringConverter::binaryToUInt64(lowered);
        default: return StringConverter::octalToUInt64(lowered);
    }
}

// The names of constants and paper sizes are told apart by length up to this
// many bytes; longer names share the last length bit.
constexpr std::size_t longestDistinctLength = 63;

uint64_t lengthBit(const std::size_t& length) { return uint64_t{1} << std::min(length, longestDistinctLength); }

// What the first byte of a word leaves possible: most keywords begin with a
// byte that no number, binary word or string begins with, and no name has
// their first byte and length, so they skip the parsers that would look at
// them in vain. Each set holds at least every byte its parser can accept.
struct WordStarts {
    std::array<bool, 256> number{};
    // A number of one byte (a lone sign or point is none).
    std::array<bool, 256> numberAlone{};
    std::array<bool, 256> binary{};
    std::array<bool, 256> string{};
    // Per first byte, the length bits of the constant and paper-size names it can begin.
    std::array<uint64_t, 256> names{};

    WordStarts()
    {
        // A sign, a digit, a point, or the imaginary unit standing first (also of "inf").
        mark(number, "+-.0123456789iI");
        mark(numberAlone, "0123456789iI");
        // True and false in full or by letter, u before decimal digits, 0 before a base letter.
        mark(binary, "tTfFuU0");
        mark(string, "\"");
        for (const std::string_view& name : constantKeywords()) addName(name);
        for (const std::string_view& name : paperSizeKeywords()) addName(name);
    }

    static void mark(std::array<bool, 256>& bytes, const std::string_view& first)
    {
        for (const char c : first) bytes[static_cast<unsigned char>(c)] = true;
    }

    // The names are looked up in lower case, so either case of a letter may begin one.
    void addName(const std::string_view& name)
    {
        if (name.empty()) return;
        const char c = name.front();
        names[static_cast<unsigned char>(c)] |= lengthBit(name.size());
        if (c >= 'a' && c <= 'z') names[static_cast<unsigned char>(c - 'a' + 'A')] |= lengthBit(name.size());
    }
};

const WordStarts& wordStarts()
{
    static const WordStarts starts;
    return starts;
}

unsigned char firstByte(const std::string_view& word) { return static_cast<unsigned char>(word.front()); }

// The empty word has no first byte to tell by: every parser looks at it.
bool mayBeNumber(const std::string_view& word)
{
    if (word.empty()) return true;
    return (word.size() == 1 ? wordStarts().numberAlone : wordStarts().number)[firstByte(word)];
}
bool mayBeBinary(const std::string_view& word) { return word.empty() || wordStarts().binary[firstByte(word)]; }
bool mayBeString(const std::string_view& word) { return word.empty() || wordStarts().string[firstByte(word)]; }
bool mayBeName(const std::string_view& word)
{
    return word.empty() || (wordStarts().names[firstByte(word)] & lengthBit(word.size())) != 0;
}

// The codes of a number, the prefix it names as the detail.
void setNumberStatus(LiteralStatus& status, const NumberClass& form, const PrefixId& prefix)
{
    status.operationCode = "PUSH_N";
    status.errorCode = numberClassName(form);
    status.detail = prefixName(prefix);
}

// Plain numbers, the commonest words: a sign (optional) and digits with at
// most one point, short enough to be read in the pass that checks their form.
// The same element and codes as the general road; NotMine for any other word.
HandlerAnswer parsePlainNumber(Literal& literal, const std::string_view& word)
{
    // Keywords mostly begin with a letter, turned away by one comparison: a
    // plain number begins with a byte from '+' to '9' (signs, point, digits,
    // and the comma and slash that the readers refuse).
    if (word.empty() || static_cast<unsigned char>(word.front() - '+') > '9' - '+') return HandlerAnswer::NotMine;
    // The status comes before the element, as for every literal below: a
    // number that memory cannot hold is refused under its own title.
    if (const std::optional<int64_t> integer = StringConverter::shortInt64(word)) {
        setNumberStatus(literal.status, NumberClass::INT, noPrefix);
        literal.value = engine::makeElement<engine::Integer>(*integer);
        return HandlerAnswer::Handled;
    }
    if (const std::optional<double> decimal = StringConverter::shortDouble(word);
        decimal && word.find('.') != std::string_view::npos) {
        setNumberStatus(literal.status, NumberClass::DEC, noPrefix);
        literal.value = engine::makeElement<engine::Floating>(*decimal);
        return HandlerAnswer::Handled;
    }
    return HandlerAnswer::NotMine;
}

// The forms in their order, each skipped when the first byte rules it out.
HandlerAnswer offerToEachForm(const WordSize& wordSize, Literal& literal, const std::string_view& word)
{
    struct Form {
        HandlerAnswer (*parse)(const WordSize&, Literal&, const std::string_view&);
        bool (*mayBe)(const std::string_view&);
    };
    static constexpr std::array<Form, 4> forms{{
        {parseNumberLiteral, mayBeNumber},
        {parseBinaryLiteral, mayBeBinary},
        {parseConstant, mayBeName},
        {parseStringLiteral, mayBeString},
    }};
    for (const Form& form : forms) {
        if (!form.mayBe(word)) continue;
        const HandlerAnswer answer = form.parse(wordSize, literal, word);
        if (answer != HandlerAnswer::NotMine) return answer;
    }
    return HandlerAnswer::NotMine;
}

// The name of a constant or a paper size, looked up in tables that are made
// on their first reading.
// The detail is the table's own key, which lives as long as the table.
HandlerAnswer findNamedValue(Literal& literal, const std::string& key)
{
    if (const auto id = constantIds.find(key); id != constantIds.end()) {
        const auto row = constants.find(id->second);
        if (row == constants.end()) return HandlerAnswer::NotMine;
        literal.value = row->second.first;
        literal.status.operationCode = "PUSH_C";
        literal.status.detail = id->first;
        return HandlerAnswer::Handled;
    }
    const auto paper = paperSizes.find(key);
    if (paper == paperSizes.end()) return HandlerAnswer::NotMine;
    literal.value = paper->second.first;
    literal.status.operationCode = "PUSH_E";
    literal.status.detail = paper->first;
    return HandlerAnswer::Handled;
}

// The title of a name whose tables memory could not make, told by the lists
// of names, which need no memory.
std::string_view titleOfRefusedName(const std::string_view& key)
{
    const auto names = [&key](const std::span<const std::string_view>& list) {
        return std::find(list.begin(), list.end(), key) != list.end();
    };
    if (names(constantKeywords())) return "PUSH_C";
    return names(paperSizeKeywords()) ? "PUSH_E" : std::string_view();
}

}  // namespace

HandlerAnswer parseLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word)
{
    const HandlerAnswer plain = parsePlainNumber(literal, word);
    return plain != HandlerAnswer::NotMine ? plain : offerToEachForm(wordSize, literal, word);
}

HandlerAnswer parseNumberLiteral(const WordSize&, Literal& literal, const std::string_view& word)
{
    PrefixId prefix = noPrefix;
    const NumberClass form = classifyNumberWithPrefix(word, prefix);
    if (form == NumberClass::None) return HandlerAnswer::NotMine;
    // Its class and prefix are known once the number is read; a malformed one
    // is written as a failure.
    literal.status.operationCode = "PUSH_N";
    ElementPtr element;
    try {
        element = numberElement(word, form, prefix);
    } catch (const StringConverter::Failure&) {
        return HandlerAnswer::Failed;
    }
    // An imaginary part scaled beyond the finite reals leaves an invalid
    // Complex, which no operation could take: the word is malformed instead.
    if (element->isInvalid()) return HandlerAnswer::Failed;
    literal.value = std::move(element);
    setNumberStatus(literal.status, form, detailPrefix(word, form, prefix));
    return HandlerAnswer::Handled;
}

HandlerAnswer parseBinaryLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word)
{
    const BinaryLiteralClass form = classifyBinaryLiteral(word);
    if (form == BinaryLiteralClass::None) return HandlerAnswer::NotMine;
    if (form == BinaryLiteralClass::TRUE || form == BinaryLiteralClass::FALSE) {
        literal.status.operationCode = "PUSH_B";
        literal.status.errorCode = "BOL";
        literal.value = engine::makeElement<engine::Boolean>(form == BinaryLiteralClass::TRUE);
        return HandlerAnswer::Handled;
    }
    literal.status.operationCode = "PUSH_B";
    try {
        literal.value = binaryWord(wordSize, binaryWordBits(form, toLowerCopy(word)));
    } catch (const StringConverter::Failure&) {
        return HandlerAnswer::Failed;
    }
    literal.status.errorCode = binaryLiteralClassName(form);
    return HandlerAnswer::Handled;
}

HandlerAnswer parseConstant(const WordSize&, Literal& literal, const std::string_view& word)
{
    const std::string key = toLowerCopy(word);
    try {
        return findNamedValue(literal, key);
    } catch (const std::bad_alloc&) {
        literal.status.operationCode = titleOfRefusedName(key);
        throw;
    }
}

HandlerAnswer parseStringLiteral(const WordSize&, Literal& literal, const std::string_view& word)
{
    if (!isQuotedText(word)) return HandlerAnswer::NotMine;
    // Set first: a text that memory cannot hold is refused under its own title.
    literal.status.operationCode = "PUSH_S";
    literal.status.errorCode = "STR";
    literal.status.detail = "ONE";
    literal.value = engine::makeElement<engine::EString>(word.substr(1, word.size() - 2));
    return HandlerAnswer::Handled;
}

ElementPtr applyPrefix(const ElementPtr& value, const PrefixId& prefix)
{
    const PrefixDefinition* definition = prefixDefinitionOf(prefix);
    const ElementPtr factor =
        definition == nullptr ? engine::makeElement<engine::Integer>(1) : prefixValues.at(definition->symbol);
    engine::GeneralProcessor localProcessor;
    return localProcessor.mul(value, factor);
}

std::string_view prefixName(const PrefixId& prefix)
{
    // Most numbers have no prefix.
    if (prefix == noPrefix) return "ONE";
    // Made once: a number's detail is a view of one of them.
    static const std::array<std::string, prefixDefinitions.size() + 1> names = [] {
        std::array<std::string, prefixDefinitions.size() + 1> made;
        for (std::size_t id = 0; id < made.size(); ++id) {
            const PrefixDefinition* definition = prefixDefinitionOf(static_cast<PrefixId>(id));
            made[id] = definition == nullptr ? std::string("ONE") : prefixNameCode(*definition);
        }
        return made;
    }();
    return names.at(static_cast<std::size_t>(prefix));
}
