// The register view with the full texts of the visible registers and stack
// entries, the version screen and the configuration screen.

#include "console/other_screens.h"

#include <ostream>
#include <string>
#include <string_view>

#include "console/calculator_screen.h"
#include "console/fault_report.h"
#include "console/message_line.h"
#include "console/stack_view_layout.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"
#include "tables/units.h"

namespace {

// One entry of the register view: its name and type, then its whole text.
void printFullEntry(std::ostream& out, engine::StringEngine& formatter, const int32_t& angleMode,
                    const std::string& label, const engine::ElementPtr& element)
{
    // Heading line first, e.g. "R" plus the register name for a register, then the type and a
    // colon.
    out << label << ": " << longTypeName(element) << ":\n";
    // A string goes to the screen from the element itself, uncopied.
    formatter.writeElementText(out, angleMode, element);
    out << '\n';
}

// The heading between rules as wide as it is with a space on either side.
void printTitle(std::ostream& out, const std::string_view& title)
{
    // A title of 10 characters, such as "STACK VIEW", gets rules of 12: its width plus the space
    // on either side.
    const std::size_t width = title.size() + 2;
    out << std::string(width, '-') << "\n " << title << " \n" << std::string(width, '=') << '\n';
}

// The entries of the register view; false when there was none to show.
bool printRegisterEntries(std::ostream& out, const engine::ElementVector& registers, engine::StringEngine& formatter,
                          const int32_t& angleMode, const StackViewLayout& layout)
{
    // Stays false when every index on the page lies past the end of the registers or holds no
    // element.
    bool written = false;
    for (uint64_t row = 0; row < layout.registerLines; ++row) {
        // The page start plus the row, e.g. registerPage 10 with registerLines 5 tries indices 10
        // to 14.
        const uint64_t index = layout.registerPage + row;
        if (index >= static_cast<uint64_t>(registers.size())) break;
        const engine::ElementPtr& element = registers[static_cast<std::size_t>(index)];
        // A null register still uses up its row, so the page shows fewer entries instead of
        // reaching past its last line.
        if (!element) continue;
        printFullEntry(out, formatter, angleMode, "R" + registerName(index), element);
        written = true;
    }
    return written;
}

bool printStackEntries(std::ostream& out, const ElementStack& stack, engine::StringEngine& formatter,
                       const int32_t& angleMode, const StackViewLayout& layout)
{
    bool written = false;
    // Rows are counted down, so the highest level is written first and level 1 last.
    for (uint64_t row = layout.stackLines; row > 0; --row) {
        const uint64_t level = layout.stackPage + row;
        // Skipped, not a break: counting down, the levels above the depth come first. With
        // stackPage 0, stackLines 3 and depth 2, level 3 is skipped, then levels 2 and 1 are
        // written.
        if (level > layout.stackDepth) continue;
        // Levels start at 1, so level 1 asks stackPeek for index 0.
        printFullEntry(out, formatter, angleMode, stackLevelName(level), stackPeek(stack, level - 1));
        written = true;
    }
    return written;
}

}  // namespace

void showRegistersView(std::ostream& out, const CalculatorState& state, engine::StringEngine& formatter,
                       const int32_t& angleMode, const DisplaySettings& display)
{
    reportAndRethrow(out, [&] {
        // The layout decides the pages shown and whether the register section appears at all.
        const StackViewLayout layout(state, formatter, display);
        // The register section may be left out; the stack section is always written.
        if (layout.registersShown) {
            printTitle(out, registersViewTitle);
            if (!printRegisterEntries(out, state.registers(), formatter, angleMode, layout))
                out << " [!] NO DATA TO SHOW IN REGISTERS\n";
            out << '\n';
        }
        printTitle(out, stackViewTitle);
        if (!printStackEntries(out, state.stack(), formatter, angleMode, layout))
            out << " [!] NO DATA TO SHOW IN STACK\n";
        out << '\n';
    });
}

void showVersionScreen(std::ostream& out, const VersionCounts& counts, const int32_t& width)
{
    // Counted without building the tables: the screen needs no memory for them.
    const uint64_t namedValues = static_cast<uint64_t>(constantCount()) + static_cast<uint64_t>(paperSizeCount());
    // Unlike the other two screens, this one is not wrapped in reportAndRethrow.
    out << ' ' << versionTitle << '\n';
    printRule(out, width, '=');
    out << " Version Feb 06, 2019\n";
    printRule(out, width, '-');
    out << "      Stack functions: " << std::to_string(counts.stackFunctions) << '\n'
        << "   Register functions: " << std::to_string(counts.registerFunctions) << '\n'
        << "   Math/Sci constants: " << std::to_string(namedValues) << '\n'
        << "     Supporting units: " << std::to_string(unitCount()) << '\n';
}

void showConfigScreen(std::ostream& out, const CalculatorState& state, const UndoHistory& history,
                      const DisplaySettings& display)
{
    reportAndRethrow(out, [&] {
        // Read once into locals, because the width is used for the text and for every rule below
        // it.
        const uint64_t historySize = history.historySize();
        const int32_t width = display.width();
        const uint64_t lines = display.lines();
        out << ' ' << configurationTitle << '\n';
        printRule(out, width, '=');
        out << " Interface\n"
            << "   History size   (hist): " << (historySize == 0 ? "OFF" : std::to_string(historySize)) << '\n'
            << "   Display width (width): " << std::to_string(width) << '\n'
            << "   Display lines (lines): " << std::to_string(lines) << '\n'
            << " Management\n"
            << "   Load config   (load)\n"
            << "   Save config   (save)\n"
            << "   Reset config  (reset)\n";
        // The configuration message lines sit between two dashed rules as wide as the display.
        printRule(out, width, '-');
        printConfigMessageLine(out, state);
        printRule(out, width, '-');
    });
}
