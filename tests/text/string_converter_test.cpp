#include "text/string_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// 2^64 - 1, the largest value the unsigned readers can return.
constexpr uint64_t allOnes = UINT64_C(18446744073709551615);

TEST(StringConverter, StreamConvertersReadTheLeadingNumber)
{
    // An empty string reads as 0, while a string with no digits, such as abc, throws. Text after
    // the leading number, as in 12abc, is ignored.
    EXPECT_EQ(StringConverter::toInt(""), 0);
    EXPECT_EQ(StringConverter::toInt("007"), 7);
    EXPECT_EQ(StringConverter::toInt("2147483647"), 2147483647);
    EXPECT_EQ(StringConverter::toInt("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(StringConverter::toInt("12abc"), 12);
    EXPECT_EQ(StringConverter::toSize("18446744073709551615"), allOnes);
    EXPECT_EQ(StringConverter::toSize(""), 0U);
    EXPECT_EQ(StringConverter::toInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StringConverter::toInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StringConverter::toInt64("+5"), 5);
    EXPECT_EQ(StringConverter::toDouble("5."), 5.0);
    EXPECT_EQ(StringConverter::toDouble(".5"), 0.5);
    EXPECT_EQ(StringConverter::toDouble("-2.5e+3"), -2500.0);
    // The u-decimal form takes a leading U or u before the digits.
    EXPECT_EQ(StringConverter::uDecimalToUInt64("U18446744073709551615"), allOnes);
    EXPECT_EQ(StringConverter::uDecimalToUInt64("u0"), 0U);
}

// The short signed-digit and decimal forms, the ones typed most, against the
// C library's reading, bit for bit; the longer forms around them too.
TEST(StringConverter, DecimalFormsReadAsTheCLibraryReadsThem)
{
    const char* const integers[] = {"0",
                                    "-0",
                                    "+0",
                                    "7",
                                    "-7",
                                    "+42",
                                    "00000000000000000001",
                                    "999999999999999999",
                                    "-999999999999999999",
                                    "1000000000000000000",
                                    "-1000000000000000000",
                                    "9223372036854775807",
                                    "-9223372036854775807"};
    // Every listed value fits int64_t, where strtoll gives the exact value, so the results must
    // match exactly.
    for (const char* text : integers)
        EXPECT_EQ(StringConverter::toInt64(text), std::strtoll(text, nullptr, 10)) << text;

    const char* const small[] = {"0", "-5", "+5", "999999999", "-999999999", "1000000000", "-2147483647"};
    for (const char* text : small) EXPECT_EQ(StringConverter::toInt(text), std::strtol(text, nullptr, 10)) << text;
    EXPECT_EQ(StringConverter::toSize("9999999999999999999"), UINT64_C(9999999999999999999));
    EXPECT_EQ(StringConverter::toSize("-1"), allOnes);  // the unsigned stream's wrap
    EXPECT_EQ(StringConverter::toSize("+3"), 3U);

    const char* const decimals[] = {"0.1",
                                    "-0.0",
                                    "+0.0",
                                    "0.",
                                    "-.5",
                                    "+1.5",
                                    "1.5",
                                    "2.5",
                                    "0.3",
                                    "8.5",
                                    "-12345.678",
                                    "0.000000000000001",
                                    "0.00000000000001",
                                    "999999999999999",
                                    "99999999999999.9",
                                    "-0.999999999999999",
                                    "9999999999999999",
                                    "1234567890.12345",
                                    "1234567890.123456",
                                    "123456789.123456789",
                                    "0.30000000000000004441",
                                    "9007199254740993",
                                    "9007199254740993.0",
                                    "-9007199254740995",
                                    "179769313486231570000000000000000000000.0",
                                    "0.000000000000000000000000000000000000001",
                                    "0.0000000000000000000000000000000000000001",
                                    "1.00000000000000011102230246251565404",
                                    "000000000000000000000000000000000000000000000000000000001.5"};
    // memcmp compares the bytes of the doubles, so -0.0 and +0.0, which EXPECT_EQ treats as equal,
    // must also agree in sign. The list holds strings with more significant digits than a double
    // carries and values near the ends of the double range, where reading must round as strtod
    // does.
    for (const char* text : decimals) {
        const double expected = std::strtod(text, nullptr);
        const double read = StringConverter::toDouble(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
}

TEST(StringConverter, StreamConvertersRejectWhatDoesNotFit)
{
    EXPECT_THROW(StringConverter::toInt("2147483648"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toInt("-2147483649"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toInt("abc"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toSize("18446744073709551616"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toInt64("9223372036854775808"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toInt64("-9223372036854775809"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toInt64("-i"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toDouble("1e400"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::toDouble("-1e400"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::uDecimalToUInt64("u18446744073709551616"), StringConverter::Failure);
}

TEST(StringConverter, PositionalConvertersTakeEveryPatternUpToTheDigitLimit)
{
    // Hex allows 16 digits, binary 64 and octal 22, with the prefix letter and the hex digits in
    // either case. Twenty-two octal digits carry 66 bits, so digits above bit 63 are dropped: a 1
    // followed by 21 sevens is 2^63 + (2^63 - 1), which is all ones.
    EXPECT_EQ(StringConverter::hexToUInt64("0xFFFFFFFFFFFFFFFF"), allOnes);
    EXPECT_EQ(StringConverter::hexToUInt64("0X1f"), 31U);
    EXPECT_EQ(StringConverter::hexToUInt64("0xdeadBEEF"), UINT64_C(0xDEADBEEF));
    EXPECT_EQ(StringConverter::binaryToUInt64("0b" + std::string(64, '1')), allOnes);
    EXPECT_EQ(StringConverter::binaryToUInt64("0B101"), 5U);
    EXPECT_EQ(StringConverter::octalToUInt64("0o1777777777777777777777"), allOnes);
    EXPECT_EQ(StringConverter::octalToUInt64("0O17"), 15U);
    // The single set bit of 2 * 8^21 lies beyond the 64th.
    EXPECT_EQ(StringConverter::octalToUInt64("0o2" + std::string(21, '0')), 0U);
    // 3 * 8^21 is 2^64 + 2^63, and dropping 2^64 leaves only the top bit.
    EXPECT_EQ(StringConverter::octalToUInt64("0o3" + std::string(21, '0')), UINT64_C(0x8000000000000000));
}

TEST(StringConverter, PositionalConvertersCountLeadingZerosAgainstTheLimit)
{
    // The limit counts digits, not value. Sixteen zeros and a 1 make 17 hex digits and throw,
    // though the value is 1. The same holds for a leading 0 before 64 binary ones, and for 23
    // octal zeros.
    EXPECT_THROW(StringConverter::hexToUInt64("0x" + std::string(16, '0') + "1"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::binaryToUInt64("0b" + std::string(65, '1')), StringConverter::Failure);
    EXPECT_THROW(StringConverter::binaryToUInt64("0b0" + std::string(64, '1')), StringConverter::Failure);
    EXPECT_THROW(StringConverter::octalToUInt64("0o" + std::string(23, '0')), StringConverter::Failure);
}

TEST(StringConverter, PositionalConvertersRejectForeignDigits)
{
    // A digit outside the base throws rather than ending the number, unlike toInt, which stops
    // reading at 12abc.
    EXPECT_THROW(StringConverter::hexToUInt64("0x1G"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::binaryToUInt64("0b102"), StringConverter::Failure);
    EXPECT_THROW(StringConverter::octalToUInt64("0o8"), StringConverter::Failure);
}

}  // namespace
