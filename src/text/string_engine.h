#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/elements/element.h"

// The angle unit of the console, passed to every rendering for the Euler form.
struct AngleMode {
    enum Code : int32_t { Degree = 0, Radian = 1, Grad = 2 };
};

// The type column: none, long names or short names.
struct TypeDisplay {
    enum Code : int32_t { Off = 0, Long = 1, Short = 2 };
};

// Rationals in Std mode: auto decimal (when the expansion ends), force decimal,
// force fractional.
struct RationalDisplay {
    enum Code : int32_t { AutoDecimal = 0, ForceDecimal = 1, ForceFractional = 2 };
};

// Fractions as "a/b" (provisional) or with the whole part split off, "i.a/b" (mixed).
struct FractionStyle {
    enum Code : int32_t { Provisional = 0, Mixed = 1 };
};

struct DisplayRadix {
    enum Code : int32_t { Bin = 0, Oct = 1, Sdec = 2, Udec = 3, Hex = 4 };
};

struct FloatingMode {
    enum Code : int32_t { Std = 0, Fix = 1, Sci = 2, Eng = 3 };
};

// The floating display mode and one digit count per mode, so that switching
// modes restores the count last set for each. The setters store what they are
// given; the console clamps counts into the bounds before it stores them.
class FloatingDisplay {
public:
    // Back to Std with 9 digits in every mode.
    void reset() { *this = FloatingDisplay(); }

    static constexpr int32_t minStandardDigits() { return 1; }
    static constexpr int32_t maxStandardDigits() { return 15; }
    static constexpr int32_t minFixedDigits() { return 0; }
    static constexpr int32_t maxFixedDigits() { return 15; }
    static constexpr int32_t minScientificDigits() { return 1; }
    static constexpr int32_t maxScientificDigits() { return 15; }
    static constexpr int32_t minEngineeringDigits() { return 1; }
    static constexpr int32_t maxEngineeringDigits() { return 15; }

    int32_t standardDigits() const { return standardCount; }
    int32_t fixedDigits() const { return fixedCount; }
    int32_t scientificDigits() const { return scientificCount; }
    int32_t engineeringDigits() const { return engineeringCount; }
    int32_t mode() const { return modeCode; }
    void setStandardDigits(const int32_t& digits) { standardCount = digits; }
    void setFixedDigits(const int32_t& digits) { fixedCount = digits; }
    void setScientificDigits(const int32_t& digits) { scientificCount = digits; }
    void setEngineeringDigits(const int32_t& digits) { engineeringCount = digits; }
    void setMode(const int32_t& mode) { modeCode = mode; }

private:
    int32_t standardCount = 9;
    int32_t fixedCount = 9;
    int32_t scientificCount = 9;
    int32_t engineeringCount = 9;
    int32_t modeCode = FloatingMode::Std;
};

// Type-column texts of an element (a null pointer included).
std::string longTypeName(const engine::ElementPtr& element);
std::string shortTypeName(const engine::ElementPtr& element);

namespace engine {

class PlainNumber;

// Takes a text in pieces, in their order: the text of an element given
// without ever being whole in one string.
class TextPieces {
public:
    virtual void append(std::string_view piece) = 0;
    // True once no more is wanted: the giver may stop between two pieces.
    virtual bool full() const { return false; }

protected:
    TextPieces() = default;
    TextPieces(const TextPieces&) = default;
    TextPieces& operator=(const TextPieces&) = default;
    ~TextPieces() = default;
};

// Renders elements as text under the display settings, for the calculator
// screen, the register view and the JSON output. The number renderers calculate
// on a processor of their own, so drawing never raises a reported flag. The
// Euler renderers switch `euler` off while they draw the parts of a polar form
// and restore it before they return, so between renderings the settings are
// as the console left them.
class StringEngine {
public:
    // Back to the defaults below, the floating display included.
    void reset() { *this = StringEngine(); }

    int32_t typeDisplay() const { return typeDisplayCode; }
    int32_t rationalDisplay() const { return rationalDisplayCode; }
    int32_t fractionStyle() const { return fractionStyleCode; }
    int32_t radix() const { return radixCode; }
    FloatingDisplay& floatingDisplay() { return floating; }
    const FloatingDisplay& floatingDisplay() const { return floating; }
    bool isEuler() const { return euler; }
    bool isPiRadian() const { return piRadian; }
    void setTypeDisplay(const int32_t& code) { typeDisplayCode = code; }
    void setRationalDisplay(const int32_t& code) { rationalDisplayCode = code; }
    void setFractionStyle(const int32_t& code) { fractionStyleCode = code; }
    void setRadix(const int32_t& code) { radixCode = code; }
    void setEuler(const bool& on) { euler = on; }
    void setPiRadian(const bool& on) { piRadian = on; }

    // "NULLPTR" for a null pointer, "Technical error" for an invalid element.
    std::string elementToString(const int32_t& angleMode, const ElementPtr& element);
    // The whole text in pieces, none of which is the text of more than one
    // scalar: a string's or an error's text straight from the element, a tuple
    // or a matrix element by element, a complex number part by part. Giving
    // it thus takes no memory that grows with the element.
    void writeText(TextPieces& out, const int32_t& angleMode, const ElementPtr& element);
    // The whole text, written to the stream in the pieces of `writeText`.
    void writeElementText(std::ostream& out, const int32_t& angleMode, const ElementPtr& element);
    // The text of a string or an error, read in place; none for any other element.
    static std::optional<std::string_view> storedText(const ElementPtr& element);
    // The text cut to `width` characters, its end replaced by "...". Only what
    // the width can show of a string is copied, so a long one costs no more
    // than a short one.
    std::string elementToFittedString(const int32_t& angleMode, const ElementPtr& element, const int32_t& width);
    // The type-column text under the type-display setting.
    std::string typeName(const ElementPtr& element) const;

    // One renderer per element type; each takes an element of its own type.
    // A text may stop once it is longer than `enough` characters: it then
    // begins as the whole text does, so that a fitted text of a long string or
    // a huge matrix costs no more than its width.
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
    std::string errorToString(const int32_t& angleMode, const ElementPtr& element,
                              const std::size_t& enough = unlimited);
    std::string stringToString(const int32_t& angleMode, const ElementPtr& element,
                               const std::size_t& enough = unlimited);
    std::string infinityToString(const int32_t& angleMode, const ElementPtr& element);
    std::string complexToString(const int32_t& angleMode, const ElementPtr& element);
    std::string complexToReImString(const int32_t& angleMode, const ElementPtr& element);
    std::string complexToEulerString(const int32_t& angleMode, const ElementPtr& element);
    std::string integerToString(const int32_t& angleMode, const ElementPtr& element);
    std::string floatingToString(const int32_t& angleMode, const ElementPtr& element);
    std::string rationalToString(const int32_t& angleMode, const ElementPtr& element);
    std::string booleanToString(const int32_t& angleMode, const ElementPtr& element);
    std::string binary8ToString(const int32_t& angleMode, const ElementPtr& element);
    std::string binary16ToString(const int32_t& angleMode, const ElementPtr& element);
    std::string binary32ToString(const int32_t& angleMode, const ElementPtr& element);
    std::string binary64ToString(const int32_t& angleMode, const ElementPtr& element);
    std::string tupleToString(const int32_t& angleMode, const ElementPtr& element,
                              const std::size_t& enough = unlimited);
    std::string matrixToString(const int32_t& angleMode, const ElementPtr& element,
                               const std::size_t& enough = unlimited);

    // An angle of the Euler form (a real element, 0 or more) in the current
    // floating mode, right-aligned outside radian mode.
    std::string complexArgumentToString(const int32_t& angleMode, const ElementPtr& angle);

private:
    std::string render(const int32_t& angleMode, const ElementPtr& element, const std::size_t& enough);
    std::string realToEulerString(const int32_t& angleMode, const ElementPtr& x);
    // The texts of plain numbers, outside the Euler form: the number renderers
    // and the parts of a polar form draw through them, making no element.
    std::string integerText(const int64_t& n) const;
    std::string floatingText(const double& x) const;
    std::string rationalText(const RationalValue& value) const;
    std::string plainNumberText(const PlainNumber& x) const;
    std::string fractionText(const RationalValue& value) const;
    std::string argumentText(const int32_t& angleMode, const double& angle) const;
    void writeTuple(TextPieces& out, const int32_t& angleMode, const ETuple& tuple);
    void writeMatrix(TextPieces& out, const int32_t& angleMode, const Matrix& matrix);
    void writeComplex(TextPieces& out, const int32_t& angleMode, const ElementPtr& element);
    void writeComplexReIm(TextPieces& out, const int32_t& angleMode, const ElementPtr& element);
    void writeComplexEuler(TextPieces& out, const int32_t& angleMode, const ElementPtr& element);

    int32_t typeDisplayCode = TypeDisplay::Long;
    int32_t rationalDisplayCode = RationalDisplay::ForceDecimal;
    int32_t fractionStyleCode = FractionStyle::Provisional;
    int32_t radixCode = DisplayRadix::Hex;
    FloatingDisplay floating;
    bool euler = false;
    bool piRadian = false;
};

}  // namespace engine
