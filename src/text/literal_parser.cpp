#include "text/literal_parser.h"

#include <array>
#include <memory>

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
bool isBareUnit(const std::string& lowered) { return lowered == "i" || lowered == "+i" || lowered == "-i"; }

// The element of a classified number; throws StringConverter::Failure when the
// digits do not fit.
ElementPtr numberElement(const std::string& word, const NumberClass& form, const PrefixId& prefix)
{
    if (form == NumberClass::INF) return engine::makeElement<engine::EInfinity>(word.front() == '-' ? -1 : 1);
    std::string text = toLowerCopy(word);
    if (form == NumberClass::IINT && isBareUnit(text))
        return imaginary(engine::makeElement<engine::Integer>(text == "-i" ? -1 : 1));
    removePrefixSuffix(text, form, prefix);
    if (isImaginaryClass(form)) removeImaginaryUnit(text);
    const bool integral = form == NumberClass::INT || form == NumberClass::IINT;
    const ElementPtr value = integral
                                 ? ElementPtr(engine::makeElement<engine::Integer>(StringConverter::toInt64(text)))
                                 : ElementPtr(engine::makeElement<engine::Floating>(StringConverter::toDouble(text)));
    // Without a prefix the factor is one, and times one gives the same Integer or Floating.
    const ElementPtr scaled = prefix == noPrefix ? value : applyPrefix(value, prefix);
    return isImaginaryClass(form) ? imaginary(scaled) : scaled;
}

// The prefix a number's detail names: none for infinity and the bare unit.
PrefixId detailPrefix(const std::string& word, const NumberClass& form, const PrefixId& prefix)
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

uint64_t binaryWordBits(const BinaryLiteralClass& form, const std::string& lowered)
{
    switch (form) {
        case BinaryLiteralClass::UDEC: return StringConverter::uDecimalToUInt64(lowered);
        case BinaryLiteralClass::HEX: return StringConverter::hexToUInt64(lowered);
        case BinaryLiteralClass::BIN: return StringConverter::binaryToUInt64(lowered);
        default: return StringConverter::octalToUInt64(lowered);
    }
}

}  // namespace

HandlerAnswer pushLiteral(const WordSize& wordSize, const std::string& word, CalculatorState& state)
{
    ElementPtr element;
    const HandlerAnswer answer = parseLiteral(wordSize, element, word, state);
    if (answer == HandlerAnswer::Handled) state.stack().push_back(element);
    if (answer == HandlerAnswer::Failed) state.writeCodes("ERROR", "ERR_IN");
    return answer;
}

HandlerAnswer parseLiteral(const WordSize& wordSize, ElementPtr& result, const std::string& word,
                           CalculatorState& state)
{
    using Parser = HandlerAnswer (*)(const WordSize&, ElementPtr&, const std::string&, CalculatorState&);
    static constexpr std::array<Parser, 4> parsers{parseNumberLiteral, parseBinaryLiteral, parseConstant,
                                                   parseStringLiteral};
    for (const Parser parser : parsers) {
        const HandlerAnswer answer = parser(wordSize, result, word, state);
        if (answer != HandlerAnswer::NotMine) return answer;
    }
    return HandlerAnswer::NotMine;
}

HandlerAnswer parseNumberLiteral(const WordSize&, ElementPtr& result, const std::string& word, CalculatorState& state)
{
    PrefixId prefix = noPrefix;
    const NumberClass form = classifyNumberWithPrefix(word, prefix);
    if (form == NumberClass::None) return HandlerAnswer::NotMine;
    ElementPtr element;
    try {
        element = numberElement(word, form, prefix);
    } catch (const StringConverter::Failure&) {
        return HandlerAnswer::Failed;
    }
    // An imaginary part scaled beyond the finite reals leaves an invalid
    // Complex, which no operation could take: the word is malformed instead.
    if (element->isInvalid()) return HandlerAnswer::Failed;
    result = element;
    state.writeCodes("PUSH_N", numberClassName(form));
    prefixName(state, detailPrefix(word, form, prefix));
    return HandlerAnswer::Handled;
}

HandlerAnswer parseBinaryLiteral(const WordSize& wordSize, ElementPtr& result, const std::string& word,
                                 CalculatorState& state)
{
    const BinaryLiteralClass form = classifyBinaryLiteral(word);
    if (form == BinaryLiteralClass::None) return HandlerAnswer::NotMine;
    if (form == BinaryLiteralClass::TRUE || form == BinaryLiteralClass::FALSE) {
        result = engine::makeElement<engine::Boolean>(form == BinaryLiteralClass::TRUE);
        state.writeCodes("PUSH_B", "BOL");
        return HandlerAnswer::Handled;
    }
    try {
        result = binaryWord(wordSize, binaryWordBits(form, toLowerCopy(word)));
    } catch (const StringConverter::Failure&) {
        return HandlerAnswer::Failed;
    }
    state.writeCodes("PUSH_B", binaryLiteralClassName(form));
    return HandlerAnswer::Handled;
}

HandlerAnswer parseConstant(const WordSize&, ElementPtr& result, const std::string& word, CalculatorState& state)
{
    const std::string key = toLowerCopy(word);
    if (const auto id = constantIds.find(key); id != constantIds.end()) {
        const auto row = constants.find(id->second);
        if (row == constants.end()) return HandlerAnswer::NotMine;
        result = row->second.first;
        state.setOperationCode("PUSH_C");
        state.setDetail(key);
        return HandlerAnswer::Handled;
    }
    const auto paper = paperSizes.find(key);
    if (paper == paperSizes.end()) return HandlerAnswer::NotMine;
    result = paper->second.first;
    state.setOperationCode("PUSH_E");
    state.setDetail(key);
    return HandlerAnswer::Handled;
}

HandlerAnswer parseStringLiteral(const WordSize&, ElementPtr& result, const std::string& word, CalculatorState& state)
{
    if (!isQuotedText(word)) return HandlerAnswer::NotMine;
    result = engine::makeElement<engine::EString>(word.substr(1, word.size() - 2));
    state.writeCodes("PUSH_S", "STR");
    state.setDetail("ONE");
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

void prefixName(CalculatorState& state, const PrefixId& prefix)
{
    const PrefixDefinition* definition = prefixDefinitionOf(prefix);
    state.setDetail(definition == nullptr ? "ONE" : prefixNameCode(*definition));
}
