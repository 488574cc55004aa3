// The screen before every prompt: banner, then the screen of the current mode.
// The calculator screen shows the settings, the register and stack rows of the
// current pages with markers where rows are hidden, and the message lines.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "console/console_session.h"
#include "console/fault_report.h"
#include "console/stack_view_layout.h"

namespace {

constexpr std::string_view bannerLines[] = {
    " tarvik",
    " engineering calculator in reverse Polish notation",
};

constexpr std::string_view settingError = "!ERROR!";

// Texts of the first status line, one list per setting, indexed by its code.
constexpr std::string_view rationalDisplayTexts[] = {"(AD) ", "(FD) ", "(FF) "};
constexpr std::string_view angleModeTexts[] = {"(Deg) ", "(Rad) ", "(Gra) "};
constexpr std::string_view radixTexts[] = {"(Bin) ", "(Oct) ", "(Sdec) ", "(Udec) ", "(Hex) "};
constexpr std::string_view wordSizeTexts[] = {"(Byte) ", "(Word) ", "(Dword) ", "(Qword) "};
constexpr std::string_view registersShownTexts[] = {"", "[Reg] "};
// Off, on, on with the angle in multiples of pi.
constexpr std::string_view eulerTexts[] = {"", "[Eul] ", "[Eul(Pi)] "};
constexpr std::string_view fractionStyleTexts[] = {"", "[i.a/b] "};

struct StatusFlag {
    std::span<const std::string_view> texts;
    int32_t (*code)(const ConsoleSession& session);
};

// The first status line, in order.
constexpr StatusFlag statusFlags[] = {
    {rationalDisplayTexts, [](const ConsoleSession& s) { return s.stringEngine().rationalDisplay(); }},
    {angleModeTexts, [](const ConsoleSession& s) { return s.angleMode(); }},
    {radixTexts, [](const ConsoleSession& s) { return s.stringEngine().radix(); }},
    {wordSizeTexts, [](const ConsoleSession& s) -> int32_t { return s.wordSize().get(); }},
    {registersShownTexts, [](const ConsoleSession& s) -> int32_t { return s.displaySettings().registersShown(); }},
    {eulerTexts,
     [](const ConsoleSession& s) -> int32_t {
         const engine::StringEngine& formatter = s.stringEngine();
         return formatter.isEuler() ? 1 + static_cast<int32_t>(formatter.isPiRadian()) : 0;
     }},
    {fractionStyleTexts, [](const ConsoleSession& s) { return s.stringEngine().fractionStyle(); }},
};

// A floating display mode on the second status line: its digit count and the
// largest count it takes.
struct FloatingModeText {
    std::string_view label;
    int32_t (FloatingDisplay::*digits)() const;
    int32_t maximum;
};

constexpr FloatingModeText floatingModeTexts[] = {
    {"Std: ", &FloatingDisplay::standardDigits, FloatingDisplay::maxStandardDigits()},
    {"Fix: ", &FloatingDisplay::fixedDigits, FloatingDisplay::maxFixedDigits()},
    {"Sci: ", &FloatingDisplay::scientificDigits, FloatingDisplay::maxScientificDigits()},
    {"Eng: ", &FloatingDisplay::engineeringDigits, FloatingDisplay::maxEngineeringDigits()},
};

constexpr std::string_view separator = ",  ";

template <typename Texts>
bool isCodeOf(const Texts& texts, const int32_t& code)
{
    return code >= 0 && static_cast<uint64_t>(code) < static_cast<uint64_t>(std::size(texts));
}

std::string flagText(const StatusFlag& flag, const ConsoleSession& session)
{
    const int32_t code = flag.code(session);
    return std::string(isCodeOf(flag.texts, code) ? flag.texts[static_cast<std::size_t>(code)] : settingError);
}

// Longer texts are written whole.
std::string padding(const std::string& text, const int32_t& width)
{
    const uint64_t length = static_cast<uint64_t>(text.size());
    if (width <= 0 || length >= static_cast<uint64_t>(width)) return "";
    return std::string(static_cast<std::size_t>(static_cast<uint64_t>(width) - length), ' ');
}

std::string rightAligned(const std::string& text, const int32_t& width) { return padding(text, width) + text; }
std::string leftAligned(const std::string& text, const int32_t& width) { return text + padding(text, width); }

std::string floatingModeText(const FloatingDisplay& floating)
{
    const int32_t mode = floating.mode();
    if (!isCodeOf(floatingModeTexts, mode)) return std::string(settingError);
    const FloatingModeText& text = floatingModeTexts[static_cast<std::size_t>(mode)];
    return std::string(text.label) + rightAligned(std::to_string((floating.*text.digits)()), 2) + "/" +
           rightAligned(std::to_string(text.maximum), 2);
}

std::string historyText(const UndoHistory& history)
{
    if (history.historySize() == 0) return "OFF";
    if (history.storedSteps() == 0) return "Init";
    return std::to_string(history.cursor()) + "/" + std::to_string(history.storedSteps());
}

// The type and value columns of a row that shows an element.
void printElementCells(engine::StringEngine& formatter, const int32_t& angleMode, const StackViewLayout& layout,
                       const engine::ElementPtr& element)
{
    if (layout.typeWidth != 0) std::cout << leftAligned(formatter.typeName(element), layout.typeWidth) << " : ";
    std::cout << rightAligned(formatter.elementToFittedString(angleMode, element, layout.valueWidth),
                              layout.valueWidth);
}

void printEmptyCells(const StackViewLayout& layout)
{
    if (layout.typeWidth != 0) std::cout << std::string(static_cast<std::size_t>(layout.typeWidth), ' ') << " :";
}

// Levels above those shown are hidden; written so that no sum can overflow.
bool hidesUpperLevels(const StackViewLayout& layout)
{
    return layout.stackPage < layout.stackDepth && layout.stackDepth - layout.stackPage > layout.stackLines;
}

}  // namespace

void ConsoleSession::redraw()
{
    try {
        drawScreen();
    } catch (...) {
        markFatal();
    }
}

void ConsoleSession::drawScreen()
{
    for (const std::string_view line : bannerLines) std::cout << line << '\n';
    printRule(display.width(), '-');
    switch (currentScreen) {
        case ScreenMode::Calculator: showMainScreen(); break;
        case ScreenMode::RegisterView:
            showRegistersView();
            printPressReturn();
            break;
        case ScreenMode::Configuration: showConfigScreen(); break;
        case ScreenMode::VersionFromCalculator:
        case ScreenMode::VersionFromConfiguration:
            showVersionScreen();
            printPressReturn();
            break;
        default:
            std::cerr << " Technical error: type \"exit\"\n";
            printRule(display.width(), '-');
            break;
    }
}

void ConsoleSession::printPressReturn() const
{
    printRule(display.width(), '-');
    std::cout << "(Press Return or Enter)\n";
}

void ConsoleSession::showMainScreen()
{
    reportAndRethrow([&] {
        const StackViewLayout layout(state(), formatter, display);
        printStatusLine(layout);
        printRule(layout.width, '=');
        printColumnHeader(layout);
        if (layout.registersShown) printRegisterRows(layout);
        if (hidesUpperLevels(layout))
            printMoreMarker('^', layout);
        else
            printRule(layout.width, '_');
        printStackRows(layout);
        if (layout.stackPage > 0)
            printMoreMarker('v', layout);
        else
            printRule(layout.width, '-');
        printMessageLine();
        printRule(layout.width, '-');
        pending.startClock();
    });
}

void ConsoleSession::printRule(const int32_t& count, const char& character)
{
    std::cout << std::string(static_cast<std::size_t>(std::max(count, 0)), character) << '\n';
}

void ConsoleSession::printMoreMarker(const char& character, const StackViewLayout& layout)
{
    const std::string mark(1, character);
    std::cout << rightAligned(mark, layout.indexWidth) << "  ......"
              << rightAligned("......  ", layout.width - layout.indexWidth - 10) << mark << '\n';
}

void ConsoleSession::printStatusLine(const StackViewLayout& layout) const
{
    std::cout << " VORNIX: ";
    for (const StatusFlag& flag : statusFlags) std::cout << flagText(flag, *this);
    std::cout << '\n'
              << ' ' << floatingModeText(formatter.floatingDisplay()) << separator << "Stack: "
              << (layout.stackDepth == 0 ? "Empty" : std::to_string(layout.stackDepth)) << separator
              << "History: " << historyText(undoHistory) << '\n';
}

void ConsoleSession::printColumnHeader(const StackViewLayout& layout)
{
    std::cout << rightAligned("#", layout.indexWidth) << "  ";
    if (layout.typeWidth != 0) std::cout << leftAligned("TYPE", layout.typeWidth) << " : ";
    std::cout << rightAligned("VALUE", layout.valueWidth) << '\n';
}

void ConsoleSession::printRegisterRows(const StackViewLayout& layout)
{
    const engine::ElementVector& registers = state().registers();
    for (uint64_t row = 0; row < layout.registerLines; ++row) {
        const uint64_t index = layout.registerPage + row;
        if (index < static_cast<uint64_t>(registers.size())) {
            std::cout << rightAligned("R", layout.indexWidth - 1) << registerName(index) << ": ";
            const engine::ElementPtr& element = registers[static_cast<std::size_t>(index)];
            if (element)
                printElementCells(formatter, currentAngleMode, layout, element);
            else
                printEmptyCells(layout);
        } else {
            std::cout << rightAligned("--", layout.indexWidth) << ": ";
            printEmptyCells(layout);
        }
        std::cout << '\n';
    }
}

void ConsoleSession::printStackRows(const StackViewLayout& layout)
{
    const engine::ElementVector& stack = state().stack();
    // The highest level first, so that X stands at the foot.
    for (uint64_t row = layout.stackLines; row > 0; --row) {
        const uint64_t level = layout.stackPage + row;
        const bool filled = level <= layout.stackDepth;
        std::cout << rightAligned(filled || level <= 3 ? stackLevelName(level) : "-", layout.indexWidth) << ": ";
        if (filled)
            printElementCells(formatter, currentAngleMode, layout, stackPeek(stack, level - 1));
        else
            printEmptyCells(layout);
        std::cout << '\n';
    }
}
