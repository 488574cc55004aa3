// The screen before every prompt: banner, then the screen of the current mode.
// The calculator screen shows the settings, the register and stack rows of the
// current pages with markers where rows are hidden, and the message lines.

#include "console/calculator_screen.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string_view>

#include "console/fault_report.h"
#include "console/message_line.h"
#include "console/stack_view_layout.h"
#include "tables/status_texts.h"

namespace {

// Written by drawScreen at the top of every screen mode, each line followed by a newline.
constexpr std::string_view bannerLines[] = {
    " tarvik",
    " engineering calculator in reverse Polish notation",
};

// The digit count of each floating mode on the second status line, and the
// largest count it takes; by mode.
struct FloatingDigits {
    // A pointer to the FloatingDisplay getter for this mode's digit count, called through `.*` in
    // floatingModeText.
    int32_t (FloatingDisplay::*digits)() const;
    int32_t maximum;
};

// The row is picked by the floating mode code itself, so the rows stand in the order of the codes.
// A code outside 0 to 3 finds no row, and the status line then shows settingError.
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
    // Negative codes are refused before the cast, so they cannot wrap to a large unsigned index.
    // With the four rows of floatingDigits, only codes 0 to 3 pass.
    return code >= 0 && static_cast<uint64_t>(code) < static_cast<uint64_t>(std::size(texts));
}

// Longer texts are written whole.
std::string padding(const std::string& text, const int32_t& width)
{
    const uint64_t length = static_cast<uint64_t>(text.size());
    // A width of zero or less gives no padding. For example, "12" at width 5 gets three spaces.
    if (width <= 0 || length >= static_cast<uint64_t>(width)) return "";
    return std::string(static_cast<std::size_t>(static_cast<uint64_t>(width) - length), ' ');
}

// rightAligned pads in front of the text and leftAligned pads behind it; both take their spaces
// from padding.
std::string rightAligned(const std::string& text, const int32_t& width) { return padding(text, width) + text; }
std::string leftAligned(const std::string& text, const int32_t& width) { return text + padding(text, width); }

std::string floatingModeText(const DisplayModes& modes)
{
    const FloatingDisplay& floating = modes.formatter.floatingDisplay();
    const int32_t mode = floating.mode();
    if (!isCodeOf(floatingDigits, mode)) return std::string(settingError);
    const FloatingDigits& count = floatingDigits[static_cast<std::size_t>(mode)];
    // The current count and the largest count are each right-aligned in two places, so a count of
    // 7 reads " 7".
    return floatingModeStatusText(modes) + rightAligned(std::to_string((floating.*count.digits)()), 2) + "/" +
           rightAligned(std::to_string(count.maximum), 2);
}

std::string historyText(const UndoHistory& history)
{
    // A history size of 0 means undo is off. Nothing stored yet reads "Init". Otherwise the text
    // is cursor over stored steps, such as "3/5".
    if (history.historySize() == 0) return "OFF";
    if (history.storedSteps() == 0) return "Init";
    return std::to_string(history.cursor()) + "/" + std::to_string(history.storedSteps());
}

// The type and value columns of a row that shows an element.
void printElementCells(std::ostream& out, const DisplayModes& modes, const StackViewLayout& layout,
                       const engine::ElementPtr& element)
{
    // The type column and its " : " appear only when the layout gives the type a width. The value
    // is first fitted to valueWidth, then right-aligned in it.
    if (layout.typeWidth != 0) out << leftAligned(modes.formatter.typeName(element), layout.typeWidth) << " : ";
    out << rightAligned(modes.formatter.elementToFittedString(modes.angleMode, element, layout.valueWidth),
                        layout.valueWidth);
}

void printEmptyCells(std::ostream& out, const StackViewLayout& layout)
{
    // Only the type column is padded, so a blank row keeps its " :" under the filled rows; nothing
    // is written for the value.
    if (layout.typeWidth != 0) out << std::string(static_cast<std::size_t>(layout.typeWidth), ' ') << " :";
}

// Levels above those shown are hidden; written so that no sum can overflow.
bool hidesUpperLevels(const StackViewLayout& layout)
{
    // stackPage is the number of lowest levels scrolled out below the view. The first test keeps
    // the subtraction from going below zero. For example, depth 20, page 5 and 10 lines gives 15 >
    // 10, so the '^' marker is drawn.
    return layout.stackPage < layout.stackDepth && layout.stackDepth - layout.stackPage > layout.stackLines;
}

void printPressReturn(std::ostream& out, const int32_t& width)
{
    // Used after the register view and the version screens, which wait for a key instead of taking
    // a command.
    printRule(out, width, '-');
    out << "(Press Return or Enter)\n";
}

void printMoreMarker(std::ostream& out, const char& character, const StackViewLayout& layout)
{
    const std::string mark(1, character);
    // The right field is the display width less the index width less 10, so the closing mark
    // follows the display width. A field narrower than eight places writes the dots whole, with no
    // padding.
    out << rightAligned(mark, layout.indexWidth) << "  ......"
        << rightAligned("......  ", layout.width - layout.indexWidth - 10) << mark << '\n';
}

void printStatusLine(std::ostream& out, const DisplayModes& modes, const UndoHistory& history,
                     const StackViewLayout& layout)
{
    // The flags go on the first line. The second line joins the floating mode, the stack depth and
    // the history with the separator.
    out << " VORNIX: " << statusFlagsText(modes) << '\n'
        << ' ' << floatingModeText(modes) << separator
        << "Stack: " << (layout.stackDepth == 0 ? "Empty" : std::to_string(layout.stackDepth)) << separator
        << "History: " << historyText(history) << '\n';
}

void printColumnHeader(std::ostream& out, const StackViewLayout& layout)
{
    // The header uses the same widths as the rows, so its titles stand over their columns.
    out << rightAligned("#", layout.indexWidth) << "  ";
    if (layout.typeWidth != 0) out << leftAligned("TYPE", layout.typeWidth) << " : ";
    out << rightAligned("VALUE", layout.valueWidth) << '\n';
}

void printRegisterRows(std::ostream& out, const engine::ElementVector& registers, const DisplayModes& modes,
                       const StackViewLayout& layout)
{
    // Rows past the last register still print as "--". This keeps the register block registerLines
    // high on every page.
    for (uint64_t row = 0; row < layout.registerLines; ++row) {
        const uint64_t index = layout.registerPage + row;
        if (index < static_cast<uint64_t>(registers.size())) {
            // The "R" takes the index column less one place, and the register's name follows it.
            out << rightAligned("R", layout.indexWidth - 1) << registerName(index) << ": ";
            const engine::ElementPtr& element = registers[static_cast<std::size_t>(index)];
            // A null element is an empty register and is drawn as blank cells.
            if (element)
                printElementCells(out, modes, layout, element);
            else
                printEmptyCells(out, layout);
        } else {
            out << rightAligned("--", layout.indexWidth) << ": ";
            printEmptyCells(out, layout);
        }
        out << '\n';
    }
}

void printStackRows(std::ostream& out, const ElementStack& stack, const DisplayModes& modes,
                    const StackViewLayout& layout)
{
    // The highest level first, so that X stands at the foot.
    for (uint64_t row = layout.stackLines; row > 0; --row) {
        // Levels are counted from 1 at the foot. For example, page 0, four lines and depth 2 print
        // levels 4, 3, 2, 1: 4 as "-", 3 by its name but blank, and 2 and 1 filled.
        const uint64_t level = layout.stackPage + row;
        const bool filled = level <= layout.stackDepth;
        // Levels 1 to 3 keep their names even when empty; higher empty levels show "-".
        out << rightAligned(filled || level <= 3 ? stackLevelName(level) : "-", layout.indexWidth) << ": ";
        if (filled)
            printElementCells(out, modes, layout, stackPeek(stack, level - 1));
        else
            printEmptyCells(out, layout);
        out << '\n';
    }
}

void showMainScreen(std::ostream& out, const ScreenSource& source)
{
    // The whole screen is formed inside reportAndRethrow, so a fault anywhere in it is reported
    // before it is thrown on.
    reportAndRethrow(out, [&] {
        const CalculatorState& state = source.state;
        // The layout is built once and shared by every printer below, so all rows, the header and
        // the rules agree on their widths.
        const StackViewLayout layout(state, source.modes.formatter, source.modes.display);
        printStatusLine(out, source.modes, source.history, layout);
        printRule(out, layout.width, '=');
        printColumnHeader(out, layout);
        if (layout.registersShown) printRegisterRows(out, state.registers(), source.modes, layout);
        // The top edge of the stack block is a '^' marker when levels are hidden above it,
        // otherwise a '_' rule.
        if (hidesUpperLevels(layout))
            printMoreMarker(out, '^', layout);
        else
            printRule(out, layout.width, '_');
        printStackRows(out, state.stack(), source.modes, layout);
        // The bottom edge is a 'v' marker when lower levels are scrolled out, otherwise a dashed
        // rule.
        if (layout.stackPage > 0)
            printMoreMarker(out, 'v', layout);
        else
            printRule(out, layout.width, '-');
        // When a screen was refused for lack of memory, the refusal lines take the place of the
        // message line.
        if (source.refusedScreen.empty())
            printMessageLine(out, state, source.pending, source.jsonFileName);
        else
            printRefusalLines(out, source.refusedScreen);
        printRule(out, layout.width, '-');
    });
}

}  // namespace

void drawScreen(std::ostream& out, const int32_t& screenMode, const ScreenSource& source)
{
    const DisplayModes& modes = source.modes;
    const int32_t width = modes.display.width();
    // Every mode begins with the banner and a dashed rule as wide as the display.
    for (const std::string_view line : bannerLines) out << line << '\n';
    printRule(out, width, '-');
    switch (screenMode) {
        case ScreenMode::Calculator: showMainScreen(out, source); break;
        case ScreenMode::RegisterView:
            showRegistersView(out, source.state, modes.formatter, modes.angleMode, modes.display);
            printPressReturn(out, width);
            break;
        case ScreenMode::Configuration: showConfigScreen(out, source.state, source.history, modes.display); break;
        case ScreenMode::VersionFromCalculator:
        case ScreenMode::VersionFromConfiguration:
            showVersionScreen(out, source.versionCounts, width);
            printPressReturn(out, width);
            break;
        default:
            // An unknown mode writes its message to std::cerr, not to `out`, and then still closes
            // with a rule.
            std::cerr << " Technical error: type \"exit\"\n";
            printRule(out, width, '-');
            break;
    }
}

void screenShown(const int32_t& screenMode, const ScreenSource& source)
{
    switch (screenMode) {
        // Only the calculator screen restarts the stopwatch; the version screens reset nothing.
        case ScreenMode::Calculator: source.pending.startClock(); break;
        case ScreenMode::RegisterView: source.state.writeCodes("H_NOP", "NO_ERROR"); break;
        case ScreenMode::Configuration: source.state.writeCodes("CF_NOP", "NO_ERROR"); break;
        default: break;
    }
}

std::string_view screenName(const int32_t& screenMode, const DisplaySettings& display)
{
    switch (screenMode) {
        // The register view is titled by whether registers are shown.
        case ScreenMode::RegisterView: return display.registersShown() ? registersViewTitle : stackViewTitle;
        case ScreenMode::Configuration: return configurationTitle;
        case ScreenMode::VersionFromCalculator:
        case ScreenMode::VersionFromConfiguration: return versionTitle;
        // The calculator screen and any unknown code are both named by the title of "H_NOP".
        default: return operationTitles().at("H_NOP");
    }
}

void printRule(std::ostream& out, const int32_t& count, const char& character)
{
    // A negative count is clamped to zero, which writes only the newline.
    out << std::string(static_cast<std::size_t>(std::max(count, 0)), character) << '\n';
}
