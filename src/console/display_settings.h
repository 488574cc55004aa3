#pragma once

#include <cstdint>

// How many rows the calculator screen and the register view show, how wide the
// screen is, whether register rows stand above the stack rows, and which page of
// the stack and of the registers is visible.
//
// The paging operations answer true when the page cannot move, and then change
// nothing; false after a move.
class DisplaySettings {
public:
    // Lines and width are kept within these bounds; the upper ones keep a stray
    // setting from making every redraw print an endless screen.
    static constexpr uint64_t minLines = 4;
    static constexpr uint64_t maxLines = 1000;
    static constexpr int32_t minWidth = 60;
    static constexpr int32_t maxWidth = 1000;

    DisplaySettings() { reset(); }

    // Registers hidden, both pages at the start; lines and width stay.
    void reset();

    void setLines(const uint64_t& value);
    void setWidth(const int32_t& value);
    void setRegistersShown(const bool& shown) { showRegisters = shown; }

    uint64_t lines() const { return lineCount; }
    int32_t width() const { return screenWidth; }
    bool registersShown() const { return showRegisters; }
    uint64_t stackPage() const { return stackPageStart; }
    uint64_t registerPage() const { return registerPageStart; }

    // Register rows: the register count, but at most half of the lines.
    uint64_t registerLines(const uint64_t& registerCount) const;
    // Stack rows: the lines left beside the register rows when those are shown.
    uint64_t stackLines(const uint64_t& registerCount) const;

    bool nextStackPage(const uint64_t& stackDepth, const uint64_t& registerCount);
    bool prevStackPage(const uint64_t& registerCount);
    bool firstStackPage();
    bool nextRegisterPage(const uint64_t& registerCount);
    bool prevRegisterPage(const uint64_t& registerCount);
    bool firstRegisterPage();
    void resetStackPage() { stackPageStart = 0; }

private:
    bool showRegisters = false;
    uint64_t lineCount = minLines;
    int32_t screenWidth = minWidth;
    uint64_t stackPageStart = 0;
    uint64_t registerPageStart = 0;
};
