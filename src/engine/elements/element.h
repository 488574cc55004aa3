#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/element_pool.h"
#include "engine/elements/rational_value.h"

namespace engine {

// Type codes; the high nibble holds the kind bits of the class.
struct ElementType {
    enum Code : int32_t {
        Error = 0x01,
        EString = 0x02,
        EInfinity = 0x03,
        UInteger = 0x04,
        Complex = 0x21,
        Integer = 0x31,
        Floating = 0x32,
        Rational = 0x33,
        Boolean = 0x41,
        Binary8 = 0x42,
        Binary16 = 0x43,
        Binary32 = 0x44,
        Binary64 = 0x45,
        ETuple = 0x81,
        Matrix = 0x82,
    };
};

struct ElementKind {
    enum Mask : int32_t {
        Real = 0x10,
        Number = 0x20,
        Logical = 0x40,
        Collection = 0x80,
    };
};

class Element;
using ElementPtr = std::shared_ptr<Element>;
// A short vector of entries (a tuple's, a matrix row's) comes from the
// element pool with its elements: what a stack of them holds stays out of the
// general heap (element_pool.h).
using ElementVector = std::vector<ElementPtr, PoolAllocator<ElementPtr>>;

// Elements are immutable and always owned through a shared pointer built from
// the concrete class, so no virtual destructor is needed; the protected
// destructors keep anyone from deleting through a base pointer.
class BaseElement {
public:
    virtual int32_t type() const = 0;
    virtual ElementPtr clone() const = 0;
    virtual bool isType(const int32_t& code) const = 0;
    virtual bool isKind(const int32_t& mask) const = 0;
    virtual bool isInvalid() const = 0;

protected:
    BaseElement() = default;
    BaseElement(const BaseElement&) = default;
    BaseElement& operator=(const BaseElement&) = default;
    ~BaseElement() = default;
};

class Element : public BaseElement {
public:
    bool isType(const int32_t& code) const override { return type() == code; }
    bool isKind(const int32_t& mask) const override { return (type() & mask) != 0; }
    bool isInvalid() const override { return false; }

protected:
    Element() = default;
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;
    ~Element() = default;
};

// A class holding one plain value with a getter; Derived names the concrete class.
template <typename Derived, typename T, int32_t Code>
class ValueElement : public Element {
public:
    explicit ValueElement(const T& value) : value(value) {}
    int32_t type() const override { return Code; }
    ElementPtr clone() const override { return makeElement<Derived>(value); }
    T getValue() const { return value; }

protected:
    T value;
};

class Error final : public Element {
public:
    explicit Error(const std::string& text) : text(text) {}
    int32_t type() const override { return ElementType::Error; }
    ElementPtr clone() const override { return makeElement<Error>(text); }
    std::string getText() const { return text; }
    // Read in place: however long the text, reading it takes no memory.
    std::string_view viewText() const { return text; }

private:
    std::string text;
};

class EString final : public Element {
public:
    explicit EString(const std::string_view& text) : text(text) {}
    int32_t type() const override { return ElementType::EString; }
    ElementPtr clone() const override { return makeElement<EString>(text); }
    std::string getText() const { return text; }
    // Read in place: however long the text, reading it takes no memory.
    std::string_view viewText() const { return text; }

private:
    std::string text;
};

// sign +1 or -1 for a directed infinity, 0 for the unsigned one.
class EInfinity final : public Element {
public:
    explicit EInfinity(const int32_t& sign) : sign(sign) {}
    int32_t type() const override { return ElementType::EInfinity; }
    ElementPtr clone() const override { return makeElement<EInfinity>(sign); }
    int32_t getSign() const { return sign; }

private:
    int32_t sign;
};

class UInteger final : public ValueElement<UInteger, uint64_t, ElementType::UInteger> {
    using ValueElement::ValueElement;
};

class Integer final : public ValueElement<Integer, int64_t, ElementType::Integer> {
    using ValueElement::ValueElement;
};

class Floating final : public ValueElement<Floating, double, ElementType::Floating> {
public:
    using ValueElement::ValueElement;
    bool isInvalid() const override;
};

class Rational final : public Element {
public:
    Rational(const int64_t& numerator, const int64_t& denominator);
    explicit Rational(const RationalValue& value);
    int32_t type() const override { return ElementType::Rational; }
    // Copied as it stands: normalising again would turn the invalid 0/0 into 0/1.
    ElementPtr clone() const override { return makeElement<Rational>(*this); }
    bool isInvalid() const override { return value.getDenominator() == 0; }
    RationalValue getValue() const { return value; }

private:
    RationalValue value;
};

class Boolean final : public ValueElement<Boolean, bool, ElementType::Boolean> {
    using ValueElement::ValueElement;
};

class Binary8 final : public ValueElement<Binary8, uint8_t, ElementType::Binary8> {
    using ValueElement::ValueElement;
};

class Binary16 final : public ValueElement<Binary16, uint16_t, ElementType::Binary16> {
    using ValueElement::ValueElement;
};

class Binary32 final : public ValueElement<Binary32, uint32_t, ElementType::Binary32> {
    using ValueElement::ValueElement;
};

class Binary64 final : public ValueElement<Binary64, uint64_t, ElementType::Binary64> {
    using ValueElement::ValueElement;
};

// Valid only when both parts are real numbers; an invalid Complex holds no parts.
class Complex final : public Element {
public:
    Complex(const ElementPtr& real, const ElementPtr& imaginary);
    int32_t type() const override { return ElementType::Complex; }
    ElementPtr clone() const override;
    bool isInvalid() const override { return invalid; }
    ElementPtr getReal() const { return real; }
    ElementPtr getImaginary() const { return imaginary; }

private:
    ElementPtr real;
    ElementPtr imaginary;
    bool invalid = true;
};

// orientation 1 is a row, 0 a column. Empty or holding an empty pointer: invalid.
class ETuple final : public Element {
public:
    ETuple(const ElementVector& elements, const int32_t& orientation);
    int32_t type() const override { return ElementType::ETuple; }
    ElementPtr clone() const override;
    bool isInvalid() const override { return size == 0; }
    uint64_t getSize() const { return size; }
    int32_t getOrientation() const { return orientation; }
    ElementPtr getElement(const uint64_t& index) const;
    ElementVector getElements() const { return elements; }

private:
    uint64_t size = 0;
    int32_t orientation = 0;
    ElementVector elements;
};

class Matrix final : public Element {
public:
    using Row = ElementVector;

    explicit Matrix(const std::vector<Row>& rows);
    explicit Matrix(std::vector<Row>&& rows);
    int32_t type() const override { return ElementType::Matrix; }
    ElementPtr clone() const override;
    bool isInvalid() const override { return rowCount == 0 || columnCount == 0; }
    uint64_t getRowCount() const { return rowCount; }
    uint64_t getColumnCount() const { return columnCount; }
    bool isSquare() const { return rowCount == columnCount && rowCount != 0; }
    const Row& getRow(const uint64_t& index) const;
    ElementPtr getElement(const uint64_t& row, const uint64_t& column) const;

private:
    uint64_t rowCount = 0;
    uint64_t columnCount = 0;
    // From the pool, as its rows are.
    std::vector<Row, PoolAllocator<Row>> rows;
};

// Reads an element as its concrete class; the caller has checked the type, and
// builds with assertions hold it to that.
template <typename T>
const T& as(const ElementPtr& element)
{
    assert(element && dynamic_cast<const T*>(element.get()) != nullptr);
    return static_cast<const T&>(*element);
}

}  // namespace engine
