#include "text/string_engine.h"

#include <optional>
#include <ostream>
#include <string_view>

#include "text/render_support.h"

namespace engine {

using render::typed;

namespace {

// A stored text copied no further than one character past `enough`: enough
// for the fitting to see that it goes on, however long the text is.
std::string leadingText(const std::string_view& text, const std::size_t& enough)
{
    return std::string(text.size() > enough ? text.substr(0, enough + 1) : text);
}

}  // namespace

std::optional<std::string_view> StringEngine::storedText(const ElementPtr& element)
{
    if (!element || element->isInvalid()) return std::nullopt;
    if (element->type() == ElementType::EString) return as<EString>(element).viewText();
    if (element->type() == ElementType::Error) return as<Error>(element).viewText();
    return std::nullopt;
}

std::string StringEngine::elementToString(const int32_t& angleMode, const ElementPtr& element)
{
    return render(angleMode, element, unlimited);
}

void StringEngine::writeElementText(std::ostream& out, const int32_t& angleMode, const ElementPtr& element)
{
    if (const std::optional<std::string_view> text = storedText(element))
        out << *text;
    else
        out << elementToString(angleMode, element);
}

std::string StringEngine::render(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    if (!element) return "NULLPTR";
    if (element->isInvalid()) return "Technical error";
    switch (element->type()) {
        case ElementType::Error: return errorToString(angleMode, element, enough);
        case ElementType::EString: return stringToString(angleMode, element, enough);
        case ElementType::EInfinity: return infinityToString(angleMode, element);
        case ElementType::Complex: return complexToString(angleMode, element);
        case ElementType::Integer: return integerToString(angleMode, element);
        case ElementType::Floating: return floatingToString(angleMode, element);
        case ElementType::Rational: return rationalToString(angleMode, element);
        case ElementType::Boolean: return booleanToString(angleMode, element);
        case ElementType::Binary8: return binary8ToString(angleMode, element);
        case ElementType::Binary16: return binary16ToString(angleMode, element);
        case ElementType::Binary32: return binary32ToString(angleMode, element);
        case ElementType::Binary64: return binary64ToString(angleMode, element);
        case ElementType::ETuple: return tupleToString(angleMode, element, enough);
        case ElementType::Matrix: return matrixToString(angleMode, element, enough);
        default: throw TechnicalError("Unexpected type!", STRING_ENGINE_CONTEXT(elementToString));
    }
}

std::string StringEngine::elementToFittedString(const int32_t& angleMode, const ElementPtr& element,
                                                const int32_t& width)
{
    if (!element) return "NULLPTR";
    if (width <= 2) return "ERROR";
    const std::string text = render(angleMode, element, static_cast<std::size_t>(width));
    if (static_cast<uint64_t>(text.size()) <= static_cast<uint64_t>(width)) return text;
    return text.substr(0, static_cast<size_t>(width) - 3) + "...";
}

std::string StringEngine::typeName(const ElementPtr& element) const
{
    switch (typeDisplayCode) {
        case TypeDisplay::Off: return "";
        case TypeDisplay::Long: return longTypeName(element);
        case TypeDisplay::Short: return shortTypeName(element);
        default: return "!ERROR!";
    }
}

std::string StringEngine::errorToString(const int32_t&, const ElementPtr& element, const std::size_t& enough)
{
    return leadingText(typed<Error>(element, STRING_ENGINE_CONTEXT(errorToString)).viewText(), enough);
}

// Shown as stored, without quotes.
std::string StringEngine::stringToString(const int32_t&, const ElementPtr& element, const std::size_t& enough)
{
    return leadingText(typed<EString>(element, STRING_ENGINE_CONTEXT(stringToString)).viewText(), enough);
}

std::string StringEngine::infinityToString(const int32_t&, const ElementPtr& element)
{
    const int32_t sign = typed<EInfinity>(element, STRING_ENGINE_CONTEXT(infinityToString)).getSign();
    if (sign > 0) return "+Infinity";
    if (sign < 0) return "-Infinity";
    return "Complex Infinity";
}

std::string StringEngine::booleanToString(const int32_t&, const ElementPtr& element)
{
    return typed<Boolean>(element, STRING_ENGINE_CONTEXT(booleanToString)).getValue() ? "T" : "F";
}

std::string StringEngine::joinedTexts(const int32_t& angleMode, const ElementVector& elements,
                                      const std::size_t& enough)
{
    std::string text;
    const char* separator = "";
    for (const auto& element : elements) {
        if (text.size() > enough) break;
        text += separator + render(angleMode, element, enough);
        separator = ", ";
    }
    return text;
}

// A column in round brackets, a row in square ones.
std::string StringEngine::tupleToString(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    const auto& tuple = typed<ETuple>(element, STRING_ENGINE_CONTEXT(tupleToString));
    const int32_t orientation = tuple.getOrientation();
    const char* open = orientation == 0 ? "(" : orientation == 1 ? "[" : "_";
    const char* close = orientation == 0 ? ")" : orientation == 1 ? "]" : "_";
    return open + joinedTexts(angleMode, tuple.getElements(), enough) + close;
}

std::string StringEngine::matrixToString(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    const auto& matrix = typed<Matrix>(element, STRING_ENGINE_CONTEXT(matrixToString));
    std::string text = "[";
    for (uint64_t row = 0; row < matrix.getRowCount() && text.size() <= enough; ++row) {
        if (row != 0) text += ", ";
        text += "[" + joinedTexts(angleMode, matrix.getRow(row), enough) + "]";
    }
    return text + "]";
}

}  // namespace engine
