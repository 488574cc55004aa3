// The screen before every prompt: banner, then the screen of the current mode.
// The calculator screen shows the settings, the register and stack rows of the
// current pages with markers where rows are hidden, and the message lines.

#include "console/calculator_screen.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string_view>

#include "console/fault_report.h"
#include "console/message_line.h"
#include "console/stack_view_layout.h"
#include "tables/status_texts.h"

namespace {

constexpr std::string_view bannerLines[] = {
    " tarvik",
    " engineering calculator in reverse Polish notation",
};

// The digit count of each floating mode on the second status line, and the
// largest count it takes; by mode.
struct FloatingDigits {
    int32_t (FloatingDisplay::*digits)() const;
    int32_t maximum;
};

constexpr FloatingDigits floatingDigits[] = {
    {&FloatingDisplay::standardDigits, FloatingDisplay::maxStandardDigits()},
    {&FloatingDisplay::fixedDigits, FloatingDisplay::maxFixedDigits()},
    {&FloatingDisplay::scientificDigits, FloatingDisplay::maxScientificDigits()},
    {&FloatingDisplay::engineeringDigits, FloatingDisplay::maxEngineeringDigits()},
};

constexpr std::string_view separator = ",  ";

template <typename Texts>
bool isCodeOf(const Texts& texts, const int32_t& code)
{
    return code >= 0 && static_cast<uint64_t>(code) < static_cast<uint64_t>(std::size(texts));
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

std::string floatingModeText(const DisplayModes& modes)
{
    const FloatingDisplay& floating = modes.formatter.floatingDisplay();
    const int32_t mode = floating.mode();
    if (!isCodeOf(floatingDigits, mode)) return std::string(settingError);
    const FloatingDigits& count = floatingDigits[static_cast<std::size_t>(mode)];
    return floatingModeStatusText(modes) + rightAligned(std::to_string((floating.*count.digits)()), 2) + "/" +
           rightAligned(std::to_string(count.maximum), 2);
}

std::string historyText(const UndoHistory& history)
{
    if (history.historySize() == 0) return "OFF";
    if (history.storedSteps() == 0) return "Init";
    return std::to_string(history.cursor()) + "/" + std::to_string(history.storedSteps());
}

// The type and value columns of a row that shows an element.
void printElementCells(const DisplayModes& modes, const StackViewLayout& layout, const engine::ElementPtr& element)
{
    if (layout.typeWidth != 0) std::cout << leftAligned(modes.formatter.typeName(element), layout.typeWidth) << " : ";
    std::cout << rightAligned(modes.formatter.elementToFittedString(modes.angleMode, element, layout.valueWidth),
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

void printPressReturn(const int32_t& width)
{
    printRule(width, '-');
    std::cout << "(Press Return or Enter)\n";
}

void printMoreMarker(const char& character, const StackViewLayout& layout)
{
    const std::string mark(1, character);
    std::cout << rightAligned(mark, layout.indexWidth) << "  ......"
              << rightAligned("......  ", layout.width - layout.indexWidth - 10) << mark << '\n';
}

void printStatusLine(const DisplayModes& modes, const UndoHistory& history, const StackViewLayout& layout)
{
    std::cout << " VORNIX: " << statusFlagsText(modes) << '\n'
              << ' ' << floatingModeText(modes) << separator
              << "Stack: " << (layout.stackDepth == 0 ? "Empty" : std::to_string(layout.stackDepth)) << separator
              << "History: " << historyText(history) << '\n';
}

void printColumnHeader(const StackViewLayout& layout)
{
    std::cout << rightAligned("#", layout.indexWidth) << "  ";
    if (layout.typeWidth != 0) std::cout << leftAligned("TYPE", layout.typeWidth) << " : ";
    std::cout << rightAligned("VALUE", layout.valueWidth) << '\n';
}

void printRegisterRows(const engine::ElementVector& registers, const DisplayModes& modes, const StackViewLayout& layout)
{
    for (uint64_t row = 0; row < layout.registerLines; ++row) {
        const uint64_t index = layout.registerPage + row;
        if (index < static_cast<uint64_t>(registers.size())) {
            std::cout << rightAligned("R", layout.indexWidth - 1) << registerName(index) << ": ";
            const engine::ElementPtr& element = registers[static_cast<std::size_t>(index)];
            if (element)
                printElementCells(modes, layout, element);
            else
                printEmptyCells(layout);
        } else {
            std::cout << rightAligned("--", layout.indexWidth) << ": ";
            printEmptyCells(layout);
        }
        std::cout << '\n';
    }
}

void printStackRows(const ElementStack& stack, const DisplayModes& modes, const StackViewLayout& layout)
{
    // The highest level first, so that X stands at the foot.
    for (uint64_t row = layout.stackLines; row > 0; --row) {
        const uint64_t level = layout.stackPage + row;
        const bool filled = level <= layout.stackDepth;
        std::cout << rightAligned(filled || level <= 3 ? stackLevelName(level) : "-", layout.indexWidth) << ": ";
        if (filled)
            printElementCells(modes, layout, stackPeek(stack, level - 1));
        else
            printEmptyCells(layout);
        std::cout << '\n';
    }
}

void showMainScreen(const ScreenSource& source)
{
    reportAndRethrow([&] {
        const CalculatorState& state = source.state;
        const StackViewLayout layout(state, source.modes.formatter, source.modes.display);
        printStatusLine(source.modes, source.history, layout);
        printRule(layout.width, '=');
        printColumnHeader(layout);
        if (layout.registersShown) printRegisterRows(state.registers(), source.modes, layout);
        if (hidesUpperLevels(layout))
            printMoreMarker('^', layout);
        else
            printRule(layout.width, '_');
        printStackRows(state.stack(), source.modes, layout);
        if (layout.stackPage > 0)
            printMoreMarker('v', layout);
        else
            printRule(layout.width, '-');
        if (source.refusedScreen.empty())
            printMessageLine(state, source.pending, source.jsonFileName);
        else
            printRefusalLines(source.refusedScreen);
        printRule(layout.width, '-');
    });
}

}  // namespace

void drawScreen(const int32_t& screenMode, const ScreenSource& source)
{
    const DisplayModes& modes = source.modes;
    const int32_t width = modes.display.width();
    for (const std::string_view line : bannerLines) std::cout << line << '\n';
    printRule(width, '-');
    switch (screenMode) {
        case ScreenMode::Calculator: showMainScreen(source); break;
        case ScreenMode::RegisterView:
            showRegistersView(source.state, modes.formatter, modes.angleMode, modes.display);
            printPressReturn(width);
            break;
        case ScreenMode::Configuration: showConfigScreen(source.state, source.history, modes.display); break;
        case ScreenMode::VersionFromCalculator:
        case ScreenMode::VersionFromConfiguration:
            showVersionScreen(source.versionCounts, width);
            printPressReturn(width);
            break;
        default:
            std::cerr << " Technical error: type \"exit\"\n";
            printRule(width, '-');
            break;
    }
}

void screenShown(const int32_t& screenMode, const ScreenSource& source)
{
    switch (screenMode) {
        case ScreenMode::Calculator: source.pending.startClock(); break;
        case ScreenMode::RegisterView: source.state.writeCodes("H_NOP", "NO_ERROR"); break;
        case ScreenMode::Configuration: source.state.writeCodes("CF_NOP", "NO_ERROR"); break;
        default: break;
    }
}

std::string_view screenName(const int32_t& screenMode, const DisplaySettings& display)
{
    switch (screenMode) {
        case ScreenMode::RegisterView: return display.registersShown() ? registersViewTitle : stackViewTitle;
        case ScreenMode::Configuration: return configurationTitle;
        case ScreenMode::VersionFromCalculator:
        case ScreenMode::VersionFromConfiguration: return versionTitle;
        default: return operationTitles().at("H_NOP");
    }
}

void printRule(const int32_t& count, const char& character)
{
    std::cout << std::string(static_cast<std::size_t>(std::max(count, 0)), character) << '\n';
}
