/*
 * Names the kind of an element for its type column. namesOf chooses one row of names: a fixed row
 * for a null element, a row by orientation for a tuple, and otherwise the row whose code equals
 * the element's type, with a fallback row when no code matches. The two exported functions copy
 * the long or the short field of that row into a std::string.
 */
#include <cstdint>
#include <span>

#include "text/string_engine.h"

namespace {

using engine::ElementType;

// The long names fit the type column of 10 characters, the short names that of 5.
struct TypeNames {
    // Holds an ElementType code in namesByType and an orientation in tupleNames; the fallback rows
    // are only ever returned as absent, never compared, so their codes are not read.
    int32_t code;
    const char* longName;
    const char* shortName;
};

constexpr TypeNames namesByType[] = {
    {ElementType::Error, "Error", "Err"},        {ElementType::EString, "String", "Str"},
    {ElementType::EInfinity, "Infinity", "Inf"}, {ElementType::Complex, "Complex", "Cplx"},
    {ElementType::Integer, "Integer", "Int"},    {ElementType::Floating, "Floating", "Flt"},
    {ElementType::Rational, "Rational", "Rat"},  {ElementType::Boolean, "Boolean", "T/F"},
    {ElementType::Binary8, "Byte", "Byte"},      {ElementType::Binary16, "Word", "Word"},
    {ElementType::Binary32, "Dword", "Dwrd"},    {ElementType::Binary64, "Qword", "Qwrd"},
    {ElementType::Matrix, "Matrix", "Mat"},
};

// A tuple is named by its orientation: 0 column, 1 row, anything else unknown.
constexpr TypeNames tupleNames[] = {
    {0, "Tuple(Col)", "Tp.C"},
    {1, "Tuple[Row]", "Tp.R"},
};
constexpr TypeNames otherTupleNames = {-1, "Tuple?", "Tp?"};

constexpr TypeNames nullNames = {0, "NULLPTR", "NULL"};
constexpr TypeNames unknownNames = {0, "!ERROR!", "ERR!"};

// A linear scan that returns the first row with an equal code, or absent when none matches; every
// row namesOf passes in is a namespace-scope constant, so the returned reference outlives the
// call.
const TypeNames& find(std::span<const TypeNames> rows, const int32_t& code, const TypeNames& absent)
{
    for (const TypeNames& row : rows)
        if (row.code == code) return row;
    return absent;
}

const TypeNames& namesOf(const engine::ElementPtr& element)
{
    if (!element) return nullNames;
    // Tuples are told apart by orientation, not by type code, so an ETuple is never looked up in
    // namesByType: orientation 0 gives Tuple(Col), 1 gives Tuple[Row], and 2, for example, gives
    // Tuple?.
    if (element->isType(ElementType::ETuple)) {
        const int32_t orientation = engine::as<engine::ETuple>(element).getOrientation();
        return find(tupleNames, orientation, otherTupleNames);
    }
    // A type code with no row in namesByType reads !ERROR! in long form and ERR! in short form.
    return find(namesByType, element->type(), unknownNames);
}

}  // namespace

std::string longTypeName(const engine::ElementPtr& element) { return namesOf(element).longName; }

std::string shortTypeName(const engine::ElementPtr& element) { return namesOf(element).shortName; }
