/*
 * Turns elements into text by one of two paths. `render` picks a per-type renderer and passes on
 * `enough`, so strings, errors, tuples and matrices gather at most one character past it through
 * `TextUpTo`. `writeText` hands the text to a `TextPieces` receiver: stored texts go over in
 * place, tuples and matrices element by element, and every other element as one whole rendered
 * string. `elementToFittedString` renders with the width as `enough` and then cuts the result to
 * the width.
 */
#include "text/string_engine.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "text/render_support.h"

namespace engine {

using render::gatheredText;
using render::TextUpTo;
using render::typed;

namespace {

// Does not override `full`, so it is never full and every piece reaches the stream.
class StreamPieces final : public TextPieces {
public:
    explicit StreamPieces(std::ostream& out) : out(out) {}
    void append(const std::string_view piece) override { out << piece; }

private:
    std::ostream& out;
};

// A stored text copied no further than the fitting needs.
std::string leadingText(const std::string_view& text, const std::size_t& enough)
{
    // With `enough` 10, a 500-character text gives 11 characters: one past the limit, so the
    // fitting sees that it goes on. With `unlimited` the whole text is copied.
    return gatheredText(enough, [&](TextPieces& out) { out.append(text); });
}

// The texts `writeOne` gives for `count` indexes with ", " between, until the
// receiver is full.
template <typename WriteOne>
void writeJoined(TextPieces& out, const uint64_t& count, const WriteOne& writeOne)
{
    // `full` is tested only before each index, so one element's pieces may still arrive after the
    // limit; `TextUpTo` drops whatever lies past it.
    for (uint64_t index = 0; index < count && !out.full(); ++index) {
        if (index != 0) out.append(", ");
        writeOne(index);
    }
}

}  // namespace

std::optional<std::string_view> StringEngine::storedText(const ElementPtr& element)
{
    // Null and invalid elements get no stored text, so `writeText` renders them through
    // `elementToString`.
    if (!element || element->isInvalid()) return std::nullopt;
    if (element->type() == ElementType::EString) return as<EString>(element).viewText();
    if (element->type() == ElementType::Error) return as<Error>(element).viewText();
    return std::nullopt;
}

std::string StringEngine::elementToString(const int32_t& angleMode, const ElementPtr& element)
{
    return render(angleMode, element, unlimited);
}

void StringEngine::writeText(TextPieces& out, const int32_t& angleMode, const ElementPtr& element)
{
    // The string's or error's text is appended straight from the element, with no copy.
    if (const std::optional<std::string_view> text = storedText(element)) return out.append(*text);
    if (element && !element->isInvalid()) {
        switch (element->type()) {
            case ElementType::ETuple: return writeTuple(out, angleMode, as<ETuple>(element));
            case ElementType::Matrix: return writeMatrix(out, angleMode, as<Matrix>(element));
            case ElementType::Complex: return writeComplex(out, angleMode, element);
            default: break;
        }
    }
    // Null, invalid and scalar elements: the whole rendered text, which is the text of one scalar
    // at most.
    out.append(elementToString(angleMode, element));
}

void StringEngine::writeElementText(std::ostream& out, const int32_t& angleMode, const ElementPtr& element)
{
    StreamPieces pieces(out);
    writeText(pieces, angleMode, element);
}

std::string StringEngine::render(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    // Checked before `type()` is called on the element.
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
        // The context names `elementToString`, since `render` is reached through it or through the
        // fitting.
        default: throw TechnicalError("Unexpected type!", STRING_ENGINE_CONTEXT(elementToString));
    }
}

std::string StringEngine::elementToFittedString(const int32_t& angleMode, const ElementPtr& element,
                                                const int32_t& width)
{
    if (!element) return "NULLPTR";
    // Checked before rendering, so the `width - 3` below never wraps below zero.
    if (width <= 2) return "ERROR";
    // A bounded renderer may return width + 1 characters. With width 10 and a 50-character string
    // it returns 11; 11 > 10, so the first 7 characters plus "..." make 10.
    const std::string text = render(angleMode, element, static_cast<std::size_t>(width));
    if (static_cast<uint64_t>(text.size()) <= static_cast<uint64_t>(width)) return text;
    return text.substr(0, static_cast<size_t>(width) - 3) + "...";
}

std::string StringEngine::typeName(const ElementPtr& element) const
{
    // Any code other than the three known ones gives "!ERROR!".
    switch (typeDisplayCode) {
        case TypeDisplay::Off: return "";
        case TypeDisplay::Long: return longTypeName(element);
        case TypeDisplay::Short: return shortTypeName(element);
        default: return "!ERROR!";
    }
}

std::string StringEngine::errorToString(const int32_t&, const ElementPtr& element, const std::size_t& enough)
{
    // Only the part of the error text that the fitting needs is copied.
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
    // A sign of zero means the infinity has no real direction.
    return "Complex Infinity";
}

std::string StringEngine::booleanToString(const int32_t&, const ElementPtr& element)
{
    return typed<Boolean>(element, STRING_ENGINE_CONTEXT(booleanToString)).getValue() ? "T" : "F";
}

// A column in round brackets, a row in square ones.
std::string StringEngine::tupleToString(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    const auto& tuple = typed<ETuple>(element, STRING_ENGINE_CONTEXT(tupleToString));
    return gatheredText(enough, [&](TextPieces& out) { writeTuple(out, angleMode, tuple); });
}

void StringEngine::writeTuple(TextPieces& out, const int32_t& angleMode, const ETuple& tuple)
{
    const int32_t orientation = tuple.getOrientation();
    // Orientation 0 gives round brackets and 1 square ones; any other value gives underscores.
    out.append(orientation == 0 ? "(" : orientation == 1 ? "[" : "_");
    writeJoined(out, tuple.getSize(),
                [&](const uint64_t& index) { writeText(out, angleMode, tuple.getElement(index)); });
    out.append(orientation == 0 ? ")" : orientation == 1 ? "]" : "_");
}

std::string StringEngine::matrixToString(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough)
{
    const auto& matrix = typed<Matrix>(element, STRING_ENGINE_CONTEXT(matrixToString));
    // The matrix is written into a `TextUpTo`, so a huge matrix stops being gathered shortly after
    // `enough` characters.
    return gatheredText(enough, [&](TextPieces& out) { writeMatrix(out, angleMode, matrix); });
}

void StringEngine::writeMatrix(TextPieces& out, const int32_t& angleMode, const Matrix& matrix)
{
    out.append("[");
    // Rows and, within each row, columns are joined by ", "; both loops stop once the receiver is
    // full. The closing brackets are still appended, and a full `TextUpTo` drops them.
    writeJoined(out, matrix.getRowCount(), [&](const uint64_t& row) {
        const Matrix::Row& elements = matrix.getRow(row);
        out.append("[");
        writeJoined(out, elements.size(), [&](const uint64_t& column) { writeText(out, angleMode, elements[column]); });
        out.append("]");
    });
    out.append("]");
}

}  // namespace engine
