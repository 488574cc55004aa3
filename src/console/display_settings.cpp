/*
 * Clamps the line count and screen width, splits the lines between register rows and stack rows,
 * and moves the stack and register page starts a whole page at a time. Both kinds of page share
 * the two helpers below, so the height of one page step depends on the current register count and
 * on whether registers are shown.
 */
#include "console/display_settings.h"

#include <algorithm>

namespace {

// Moves a page start one page on, unless that page would begin at or beyond the
// end. Written so that no sum can overflow.
bool advancePage(uint64_t& pageStart, const uint64_t& pageLines, const uint64_t& total)
{
    // With pageStart 0, pageLines 10 and total 25, the start goes to 10, then 20; at 20 only 5
    // entries remain, which is at most 10, so it stays there.
    if (pageStart >= total || total - pageStart <= pageLines) return true;
    pageStart += pageLines;
    return false;
}

// Moves a page start one page back, stopping at 0.
bool retreatPage(uint64_t& pageStart, const uint64_t& pageLines)
{
    if (pageStart == 0) return true;
    // The comparison comes first so that the unsigned subtraction cannot wrap below 0.
    pageStart = pageStart <= pageLines ? 0 : pageStart - pageLines;
    return false;
}

}  // namespace

void DisplaySettings::reset()
{
    stackPageStart = 0;
    registerPageStart = 0;
    showRegisters = false;
}

void DisplaySettings::setLines(const uint64_t& value) { lineCount = std::clamp(value, minLines, maxLines); }

void DisplaySettings::setWidth(const int32_t& value) { screenWidth = std::clamp(value, minWidth, maxWidth); }

uint64_t DisplaySettings::registerLines(const uint64_t& registerCount) const
{
    // With 26 registers and 20 lines, this gives 10 register rows, leaving 10 stack rows.
    return std::min(registerCount, lineCount / 2);
}

uint64_t DisplaySettings::stackLines(const uint64_t& registerCount) const
{
    // Because register rows take at most half, at least lineCount - lineCount/2 stack rows remain,
    // so a stack page is never empty.
    return showRegisters ? lineCount - registerLines(registerCount) : lineCount;
}

bool DisplaySettings::nextStackPage(const uint64_t& stackDepth, const uint64_t& registerCount)
{
    return advancePage(stackPageStart, stackLines(registerCount), stackDepth);
}

bool DisplaySettings::prevStackPage(const uint64_t& registerCount)
{
    return retreatPage(stackPageStart, stackLines(registerCount));
}

bool DisplaySettings::firstStackPage()
{
    stackPageStart = 0;
    return false;
}

bool DisplaySettings::nextRegisterPage(const uint64_t& registerCount)
{
    return advancePage(registerPageStart, registerLines(registerCount), registerCount);
}

bool DisplaySettings::prevRegisterPage(const uint64_t& registerCount)
{
    return retreatPage(registerPageStart, registerLines(registerCount));
}

bool DisplaySettings::firstRegisterPage()
{
    registerPageStart = 0;
    return false;
}
