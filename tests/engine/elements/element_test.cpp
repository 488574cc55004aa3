/*
 * Checks the element classes: each type's code and kind flags, when a value counts as invalid, how
 * Rational reduces its parts, how Complex, ETuple and Matrix empty themselves when given bad
 * parts, range checks on indexed accessors, and that clone returns a new element whose parts are
 * copies rather than shared pointers, with an invalid member making the whole copy invalid.
 */
#include "engine/elements/element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/exception_expectations.h"

using namespace engine;
using namespace tarvik_test;

namespace {

// Non-finite values, used to check that Floating treats them as invalid.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The string imaginary part makes this Complex invalid; it is used as a member inside a collection
// that itself stays valid.
ElementPtr invalidComplex() { return std::make_shared<Complex>(integer(1), std::make_shared<EString>("x")); }

}  // namespace

// isType is also tried with the code plus one to show it matches exactly, and the Number | Logical
// mask answers true when either flag applies.
TEST(ElementClasses, TypeCodesAndKinds)
{
    struct Case {
        ElementPtr element;
        int32_t code;
        bool real, number, logical, collection, numberOrLogical;
    };
    // Complex is a number but not real, Boolean and the binary words are logical, rows and
    // matrices are collections, and the first four types belong to none of these kinds.
    const std::vector<Case> cases = {
        {std::make_shared<Error>("NAN"), 0x01, false, false, false, false, false},
        {std::make_shared<EString>("abc"), 0x02, false, false, false, false, false},
        {std::make_shared<EInfinity>(1), 0x03, false, false, false, false, false},
        {std::make_shared<UInteger>(7u), 0x04, false, false, false, false, false},
        {std::make_shared<Complex>(integer(1), integer(2)), 0x21, false, true, false, false, true},
        {integer(3), 0x31, true, true, false, false, true},
        {std::make_shared<Floating>(1.5), 0x32, true, true, false, false, true},
        {std::make_shared<Rational>(1, 2), 0x33, true, true, false, false, true},
        {std::make_shared<Boolean>(false), 0x41, false, false, true, false, true},
        {std::make_shared<Binary8>(uint8_t{1}), 0x42, false, false, true, false, true},
        {std::make_shared<Binary16>(uint16_t{1}), 0x43, false, false, true, false, true},
        {std::make_shared<Binary32>(uint32_t{1}), 0x44, false, false, true, false, true},
        {std::make_shared<Binary64>(uint64_t{1}), 0x45, false, false, true, false, true},
        {row({integer(1)}), 0x81, false, false, false, true, false},
        {std::make_shared<Matrix>(std::vector<ElementVector>{{integer(1)}}), 0x82, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.element));
        EXPECT_EQ(c.element->type(), c.code);
        EXPECT_TRUE(c.element->isType(c.code));
        EXPECT_FALSE(c.element->isType(c.code + 1));
        EXPECT_EQ(c.element->isKind(ElementKind::Real), c.real);
        EXPECT_EQ(c.element->isKind(ElementKind::Number), c.number);
        EXPECT_EQ(c.element->isKind(ElementKind::Logical), c.logical);
        EXPECT_EQ(c.element->isKind(ElementKind::Collection), c.collection);
        EXPECT_EQ(c.element->isKind(ElementKind::Number | ElementKind::Logical), c.numberOrLogical);
        EXPECT_FALSE(c.element->isInvalid());
    }
}

// 4/2 reduces to 2/1 but keeps the Rational type instead of becoming an Integer.
TEST(ElementClasses, WholeRationalIsNotAnInteger)
{
    const ElementPtr whole = std::make_shared<Rational>(4, 2);
    EXPECT_FALSE(whole->isType(ElementType::Integer));
    EXPECT_TRUE(whole->isType(ElementType::Rational));
    EXPECT_EQ(describe(whole), describe(std::make_shared<Rational>(2, 1)));
}

// Negative zero and the largest double are finite and stay valid, and the sign of -0.0 is kept.
TEST(ElementClasses, FloatingIsInvalidWhenNotFinite)
{
    EXPECT_TRUE(Floating(kNaN).isInvalid());
    EXPECT_TRUE(Floating(kInf).isInvalid());
    EXPECT_TRUE(Floating(-kInf).isInvalid());
    const Floating negativeZero(-0.0);
    EXPECT_FALSE(negativeZero.isInvalid());
    EXPECT_TRUE(std::signbit(negativeZero.getValue()));
    EXPECT_FALSE(Floating(std::numeric_limits<double>::max()).isInvalid());
}

// Each case is built both from two integers and from a RationalValue, and both must give the same
// parts and validity.
TEST(ElementClasses, RationalNormalisesOnConstruction)
{
    struct Case {
        int64_t numerator, denominator;
        int64_t expectedNumerator, expectedDenominator;
    };
    // 4/6 reduces by 2 to 2/3; 2/-4 becomes 1/-2, keeping the minus sign in the denominator; any
    // zero denominator gives 0/0, the invalid form; a zero numerator gives 0/1, even over the
    // smallest int64.
    const std::vector<Case> cases = {
        {4, 6, 2, 3},   {0, 5, 0, 1},         {3, 0, 0, 0},         {2, -4, 1, -2},
        {-6, 4, -3, 2}, {kInt64Min, 0, 0, 0}, {0, kInt64Min, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        const Rational fromParts(c.numerator, c.denominator);
        const Rational fromValue(RationalValue(c.numerator, c.denominator));
        for (const Rational* r : {&fromParts, &fromValue}) {
            EXPECT_EQ(r->getValue().getNumerator(), c.expectedNumerator);
            EXPECT_EQ(r->getValue().getDenominator(), c.expectedDenominator);
            EXPECT_EQ(r->isInvalid(), c.expectedDenominator == 0);
        }
    }
}

// A part equal to the smallest int64 throws OverflowException with the text "Overflow: neg"
// whenever the other part is nonzero, even where nothing divides, as in kInt64Min/3; the cases
// above show that a zero other part avoids the throw.
TEST(ElementClasses, RationalWithSmallestInt64PartCannotBeNormalised)
{
    EXPECT_TRUE(throwsOverflow([] { return Rational(kInt64Min, 3); }, "Overflow: neg"));
    EXPECT_TRUE(throwsOverflow([] { return Rational(kInt64Min, 1); }, "Overflow: neg"));
    EXPECT_TRUE(throwsOverflow([] { return Rational(5, kInt64Min); }, "Overflow: neg"));
    EXPECT_TRUE(throwsOverflow([] { return Rational(RationalValue(kInt64Min, -1)); }, "Overflow: neg"));
}

// Complex stores the very pointers it was given, so its parts are shared with the caller, and
// Floating parts, -0.0 included, count as real.
TEST(ElementClasses, ComplexKeepsRealPartsShared)
{
    const ElementPtr re = integer(1);
    const ElementPtr im = std::make_shared<Rational>(1, 2);
    const Complex z(re, im);
    EXPECT_FALSE(z.isInvalid());
    EXPECT_EQ(z.getReal(), re);
    EXPECT_EQ(z.getImaginary(), im);

    const Complex withFloating(std::make_shared<Floating>(0.5), std::make_shared<Floating>(-0.0));
    EXPECT_FALSE(withFloating.isInvalid());
}

// A null part, a part that is not real (string, infinity, Boolean) or a complex part makes the
// Complex invalid; it then drops both parts and clones to null instead of to a copy.
TEST(ElementClasses, ComplexWithoutTwoRealPartsIsInvalid)
{
    const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {
        {integer(1), std::make_shared<EString>("x")},
        {integer(1), nullptr},
        {nullptr, integer(1)},
        {std::make_shared<EInfinity>(1), integer(1)},
        {integer(1), std::make_shared<Complex>(integer(1), integer(2))},
        {std::make_shared<Boolean>(true), integer(0)},
    };
    for (const auto& [re, im] : cases) {
        SCOPED_TRACE(describe(re) + " + " + describe(im) + "i");
        const Complex z(re, im);
        EXPECT_TRUE(z.isInvalid());
        EXPECT_EQ(z.getReal(), nullptr);
        EXPECT_EQ(z.getImaginary(), nullptr);
        EXPECT_EQ(z.clone(), nullptr);
    }
}

// A tuple keeps its members and orientation as given; an empty list or any null member makes it
// invalid, and it then holds nothing and reports orientation 0 whatever was passed.
TEST(ElementClasses, TupleValidity)
{
    const ElementVector members = {integer(1), integer(2), integer(3)};
    const ETuple rowTuple(members, 1);
    EXPECT_FALSE(rowTuple.isInvalid());
    EXPECT_EQ(rowTuple.getSize(), 3u);
    EXPECT_EQ(rowTuple.getOrientation(), 1);
    EXPECT_EQ(rowTuple.getElement(2), members[2]);
    EXPECT_EQ(rowTuple.getElements(), members);

    const ETuple column(members, 0);
    EXPECT_EQ(column.getOrientation(), 0);

    for (const auto& rejected : {ElementVector{}, ElementVector{integer(1), nullptr}}) {
        const ETuple tuple(rejected, 1);
        EXPECT_TRUE(tuple.isInvalid());
        EXPECT_EQ(tuple.getSize(), 0u);
        EXPECT_EQ(tuple.getOrientation(), 0);
        EXPECT_TRUE(tuple.getElements().empty());
    }
}

// Uneven rows, no rows or a null entry leave an invalid 0 by 0 Matrix; rows that are all empty are
// also invalid but keep their row count with 0 columns, giving 1 by 0 and 2 by 0.
TEST(ElementClasses, MatrixValidity)
{
    const ElementVector first = {integer(1), integer(2)};
    const ElementVector second = {integer(3), integer(4)};
    const Matrix square({first, second});
    EXPECT_FALSE(square.isInvalid());
    EXPECT_EQ(square.getRowCount(), 2u);
    EXPECT_EQ(square.getColumnCount(), 2u);
    EXPECT_EQ(square.getRow(1), second);
    EXPECT_EQ(square.getElement(1, 0), second[0]);

    struct Case {
        const char* name;
        std::vector<ElementVector> rows;
        uint64_t rowCount, columnCount;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, 0, 0},
        {"rows of lengths 2 and 3", {first, {integer(5), integer(6), integer(7)}}, 0, 0},
        {"row 1 longer than row 0", {{integer(1)}, first}, 0, 0},
        {"one empty row", {{}}, 1, 0},
        {"two empty rows", {{}, {}}, 2, 0},
        {"empty pointer in row 0", {{integer(1), nullptr}, second}, 0, 0},
        {"empty pointer in row 1", {first, {nullptr, integer(4)}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix matrix(c.rows);
        EXPECT_TRUE(matrix.isInvalid());
        EXPECT_EQ(matrix.getRowCount(), c.rowCount);
        EXPECT_EQ(matrix.getColumnCount(), c.columnCount);
    }
}

// An index equal to the size is already out of range.
TEST(ElementClasses, IndexedAccessorsRejectIndicesOutOfRange)
{
    const ETuple tuple({integer(1), integer(2)}, 1);
    const Matrix matrix({{integer(1), integer(2), integer(3)}, {integer(4), integer(5), integer(6)}});
    // 2^32 would wrap to index 0 if it were narrowed to a 32-bit size before the test.
    const uint64_t beyond32Bits = uint64_t{1} << 32;

    EXPECT_THROW(tuple.getElement(2), std::out_of_range);
    EXPECT_THROW(tuple.getElement(beyond32Bits), std::out_of_range);
    // An empty tuple, itself invalid, has no index 0.
    EXPECT_THROW(ETuple({}, 1).getElement(0), std::out_of_range);
    EXPECT_THROW(matrix.getRow(2), std::out_of_range);
    EXPECT_THROW(matrix.getRow(beyond32Bits), std::out_of_range);
    EXPECT_THROW(matrix.getElement(2, 0), std::out_of_range);
    EXPECT_THROW(matrix.getElement(0, 3), std::out_of_range);
    EXPECT_THROW(matrix.getElement(1, beyond32Bits), std::out_of_range);
    // A matrix of one empty row has a row but no column, so (0, 0) is out of range.
    EXPECT_THROW(Matrix(std::vector<ElementVector>{ElementVector{}}).getElement(0, 0), std::out_of_range);
    // (1, 2) is the last entry of the 2 by 3 matrix, the boundary that must still pass.
    EXPECT_NO_THROW(matrix.getElement(1, 2));
}

// Each accessor returns what the constructor got, extremes included: the largest unsigned 64-bit
// value, the smallest int64, all-ones binary words, and a sign of 0 for EInfinity.
TEST(ElementClasses, AccessorsReturnTheStoredValues)
{
    EXPECT_EQ(Error("DIV_ZERO").getText(), "DIV_ZERO");
    EXPECT_EQ(EString("\"hello world\"").getText(), "\"hello world\"");
    EXPECT_EQ(EInfinity(-1).getSign(), -1);
    EXPECT_EQ(EInfinity(0).getSign(), 0);
    EXPECT_EQ(UInteger(18446744073709551615u).getValue(), 18446744073709551615u);
    EXPECT_EQ(Integer(kInt64Min).getValue(), kInt64Min);
    EXPECT_EQ(Floating(-2.5).getValue(), -2.5);
    EXPECT_TRUE(Boolean(true).getValue());
    EXPECT_EQ(Binary8(0xFF).getValue(), 0xFF);
    EXPECT_EQ(Binary16(0xFFFF).getValue(), 0xFFFF);
    EXPECT_EQ(Binary32(0xFFFFFFFFu).getValue(), 0xFFFFFFFFu);
    EXPECT_EQ(Binary64(0xFFFFFFFFFFFFFFFFu).getValue(), 0xFFFFFFFFFFFFFFFFu);
}

// Each clone must be a distinct object with the same description and validity, so invalid scalars
// such as a NaN Floating or 3/0, stored as 0/0, clone too.
TEST(ElementClasses, CloneOfScalarsIsANewEqualElement)
{
    const std::vector<ElementPtr> elements = {
        std::make_shared<Error>("NAN"),
        std::make_shared<EString>("text"),
        std::make_shared<EInfinity>(-1),
        std::make_shared<UInteger>(18446744073709551615u),
        integer(kInt64Min),
        std::make_shared<Floating>(-0.0),
        std::make_shared<Floating>(kNaN),
        std::make_shared<Rational>(2, -4),
        std::make_shared<Rational>(3, 0),
        std::make_shared<Boolean>(true),
        std::make_shared<Binary8>(uint8_t{0xAB}),
        std::make_shared<Binary16>(uint16_t{0xABCD}),
        std::make_shared<Binary32>(uint32_t{0x89ABCDEF}),
        std::make_shared<Binary64>(uint64_t{0xFEDCBA9876543210}),
    };
    for (const auto& element : elements) {
        SCOPED_TRACE(describe(element));
        const ElementPtr copy = element->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), element.get());
        EXPECT_EQ(describe(copy), describe(element));
        EXPECT_EQ(copy->isInvalid(), element->isInvalid());
    }
}

// Unlike construction, cloning a Complex copies the parts, so the copy shares neither part pointer
// with the original.
TEST(ElementClasses, CloneOfComplexCopiesTheParts)
{
    const ElementPtr re = std::make_shared<Floating>(1.5);
    const ElementPtr im = std::make_shared<Rational>(-1, 3);
    const ElementPtr z = std::make_shared<Complex>(re, im);
    const ElementPtr copy = z->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(describe(copy), describe(z));
    EXPECT_NE(as<Complex>(copy).getReal(), re);
    EXPECT_NE(as<Complex>(copy).getImaginary(), im);
}

// The copy's first member is a new object, the original still holds the shared integer, and the
// unchanged use count shows the copy added no owner.
TEST(ElementClasses, CloneOfTupleCopiesTheMembers)
{
    const ElementPtr shared = integer(5);
    const ElementVector members = {shared, std::make_shared<Rational>(1, 2)};
    const ElementPtr tuple = std::make_shared<ETuple>(members, 0);
    const long ownersBefore = shared.use_count();

    const ElementPtr copy = tuple->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(describe(copy), describe(tuple));
    EXPECT_EQ(as<ETuple>(copy).getOrientation(), 0);
    EXPECT_NE(as<ETuple>(copy).getElement(0), shared);
    EXPECT_EQ(as<ETuple>(tuple).getElement(0), shared);
    EXPECT_EQ(shared.use_count(), ownersBefore);

    // The tuple is valid because only null members are rejected, but its invalid Complex member
    // clones to null, the same case that makes a tuple invalid, so the copy comes out invalid,
    // empty and of orientation 0.
    const ElementPtr holdingInvalid = row({integer(1), invalidComplex()});
    ASSERT_FALSE(holdingInvalid->isInvalid());
    const ElementPtr invalidCopy = holdingInvalid->clone();
    ASSERT_NE(invalidCopy, nullptr);
    EXPECT_TRUE(invalidCopy->isInvalid());
    EXPECT_EQ(as<ETuple>(invalidCopy).getSize(), 0u);
    EXPECT_EQ(as<ETuple>(invalidCopy).getOrientation(), 0);
}

// Each entry is copied, so the copy's (0, 0) is not the original pointer.
TEST(ElementClasses, CloneOfMatrixCopiesTheEntries)
{
    const ElementPtr entry = std::make_shared<Floating>(2.5);
    const ElementPtr matrix =
        std::make_shared<Matrix>(std::vector<ElementVector>{{entry, integer(2)}, {integer(3), integer(4)}});
    const ElementPtr copy = matrix->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(describe(copy), describe(matrix));
    EXPECT_NE(as<Matrix>(copy).getElement(0, 0), entry);

    // An invalid entry inside a valid matrix makes the whole copy invalid and 0 by 0, just as with
    // tuples.
    const ElementPtr holdingInvalid =
        std::make_shared<Matrix>(std::vector<ElementVector>{{integer(1)}, {invalidComplex()}});
    ASSERT_FALSE(holdingInvalid->isInvalid());
    const ElementPtr invalidCopy = holdingInvalid->clone();
    EXPECT_TRUE(invalidCopy->isInvalid());
    EXPECT_EQ(as<Matrix>(invalidCopy).getRowCount(), 0u);
    EXPECT_EQ(as<Matrix>(invalidCopy).getColumnCount(), 0u);
}
