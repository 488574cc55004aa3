/*
 * Checks how the string engine draws the four word types, Binary8 to Binary64, in each display
 * radix. It also checks that an unknown radix makes every word renderer throw a TechnicalError
 * that names that renderer.
 */
#include <gtest/gtest.h>

#include "text/rendering_test_support.h"

using namespace tarvik_test;

TEST(WordRendering, FiveBases)
{
    // Hex and Bin pad to the word's full width, so binary16 5 shows 16 binary digits and binary32
    // 1 shows 0x00000001. Oct writes a leading 0 and no padding, so 4660 is 011064 and zero is 00.
    // Sdec reads the word as two's complement: Binary8 255 is -1, 128 is -128, and Binary32
    // 0xFFFFFFFE is -2. Udec reads the word as unsigned.
    expectTexts({
        {"Binary8 255", binary8(255), "0xFF"},
        {"Binary8 255 in Bin", binary8(255), "0b11111111", radix(DisplayRadix::Bin)},
        {"Binary8 255 in Oct", binary8(255), "0377", radix(DisplayRadix::Oct)},
        {"Binary8 255 in Sdec", binary8(255), "-1", radix(DisplayRadix::Sdec)},
        {"Binary8 255 in Udec", binary8(255), "255", radix(DisplayRadix::Udec)},
        {"Binary16 4660 in Oct", binary16(4660), "011064", radix(DisplayRadix::Oct)},
        {"Binary16 4660 in Hex", binary16(4660), "0x1234"},
        {"Binary8 0 in Oct", binary8(0), "00", radix(DisplayRadix::Oct)},
        {"Binary8 0 in Hex", binary8(0), "0x00"},
        {"Binary8 65 in Sdec is a number, not a letter", binary8(65), "65", radix(DisplayRadix::Sdec)},
        {"Binary8 128 in Sdec", binary8(128), "-128", radix(DisplayRadix::Sdec)},
        {"Binary16 5 in Bin", binary16(5), "0b0000000000000101", radix(DisplayRadix::Bin)},
        {"Binary16 0x8000 in Sdec", binary16(0x8000), "-32768", radix(DisplayRadix::Sdec)},
        {"Binary32 0x7FFFFFFF in Sdec", binary32(0x7FFFFFFF), "2147483647", radix(DisplayRadix::Sdec)},
        {"Binary32 0xFFFFFFFE in Sdec", binary32(0xFFFFFFFE), "-2", radix(DisplayRadix::Sdec)},
        {"Binary32 in Hex", binary32(0xDEADBEEF), "0xDEADBEEF"},
        {"Binary32 1 in Hex", binary32(1), "0x00000001"},
        {"Binary64 top bit in Sdec", binary64(UINT64_C(0x8000000000000000)), "-9223372036854775808",
         radix(DisplayRadix::Sdec)},
        {"Binary64 all ones in Udec", binary64(~UINT64_C(0)), "18446744073709551615", radix(DisplayRadix::Udec)},
        {"Binary64 all ones in Oct", binary64(~UINT64_C(0)), "01777777777777777777777", radix(DisplayRadix::Oct)},
        {"Binary64 in Hex", binary64(UINT64_C(0xABC)), "0x0000000000000ABC"},
        {"Binary64 top bit in Bin", binary64(UINT64_C(0x8000000000000000)),
         "0b1000000000000000000000000000000000000000000000000000000000000000", radix(DisplayRadix::Bin)},
    });
}

TEST(WordRendering, UnknownBaseIsATechnicalError)
{
    engine::StringEngine engine;
    // With radix code 5 set, every word width must throw from its own renderer, so each of the
    // four checks the base itself.
    engine.setRadix(5);
    const std::vector<std::pair<ElementPtr, const char*>> words = {
        {binary8(1), "engine::StringEngine::binary8ToString"},
        {binary16(1), "engine::StringEngine::binary16ToString"},
        {binary32(1), "engine::StringEngine::binary32ToString"},
        {binary64(1), "engine::StringEngine::binary64ToString"},
    };
    for (const auto& [word, context] : words) {
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { engine.elementToString(AngleMode::Degree, word); },
                                                          "Unknown base!", context))
            << context;
    }
}
