#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/calculator_screen.h"
#include "console/configuration.h"
#include "console/display_modes.h"
#include "console/display_settings.h"
#include "console/formed_text.h"
#include "console/memory_policy.h"
#include "console/pending_input.h"
#include "console/platform.h"
#include "console/undo_history.h"
#include "engine/calculator/engineering_calculator.h"
#include "engine/operators/stack_operator.h"
#include "text/handler_answer.h"
#include "text/string_engine.h"
#include "text/word_size.h"

// Bits of the status word that tells the program loop to stop.
struct SessionStatus {
    enum Bit : int32_t {
        ExitRequested = 1,
        Fatal = 2,
    };
};

// The one object of the console: the calculator with its stack and registers,
// everything the console remembers between lines, and the status word. It
// runs the road of a line; the commands and screens that need only some of
// its parts are modules of their own (unit conversion, reset and digit count,
// display modes, configuration, the screens and the message lines).
// Its own operations are split across files:
//   console_session.cpp    construction, resets, angle words, the parts handed to the modules
//   line_processor.cpp     the road of a line and the handler chain
//   one_word_commands.cpp  undo, redo, JSON output, mode and paging words
//   macros.cpp             "run"
//   json_output.cpp        the registers and the stack as a JSON document
class ConsoleSession {
public:
    // The degree, radian and grad operator of an angle word, by AngleMode.
    using AngleOperators = std::array<std::shared_ptr<engine::StackOperator>, 3>;
    using AngleOperatorMap = std::map<std::string, AngleOperators, std::less<>>;

    ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // --- construction and resets (console_session.cpp)

    // Codes "INIT" and "NO_ERROR", no prompt, no last conversion, the current
    // stack as the only undo snapshot, first pages, calculator screen. Keeps
    // the keyword table, the display settings of elements, angle mode and word size.
    void resetState();
    // History size 10, display lines 11, display width 79.
    void setDefaultConfig();

    // --- status word and screen

    bool isExitRequested() const { return (statusWord & SessionStatus::ExitRequested) != 0; }
    bool isFatal() const { return (statusWord & SessionStatus::Fatal) != 0; }
    int32_t status() const { return statusWord; }
    int32_t screenMode() const { return currentScreen; }
    // Read in place: naming the file written needs no memory.
    const std::string& jsonFileName() const { return lastJsonFileName; }

    // --- what the screens and commands read and set

    engine::EngineeringCalculator& calculator() { return engineeringCalculator; }
    const engine::EngineeringCalculator& calculator() const { return engineeringCalculator; }
    CalculatorState& state() { return engineeringCalculator.state(); }
    const CalculatorState& state() const { return engineeringCalculator.state(); }
    engine::StringEngine& stringEngine() { return formatter; }
    const engine::StringEngine& stringEngine() const { return formatter; }
    UndoHistory& history() { return undoHistory; }
    const UndoHistory& history() const { return undoHistory; }
    PendingInput& pendingInput() { return pending; }
    const PendingInput& pendingInput() const { return pending; }
    DisplaySettings& displaySettings() { return display; }
    const DisplaySettings& displaySettings() const { return display; }
    WordSize& wordSize() { return binaryWordSize; }
    const WordSize& wordSize() const { return binaryWordSize; }
    int32_t angleMode() const { return currentAngleMode; }
    // Made the first time they are asked for, so that a run without angle words never makes them.
    const AngleOperatorMap& angleOperators() const;
    // The operator the angle word runs in the current angle mode; null for a
    // word that is no angle word or an angle mode outside degree to grad.
    std::shared_ptr<engine::StackOperator> angleOperatorFor(const std::string_view& word) const;

    // --- lines (line_processor.cpp)

    // Runs one input line in the current screen mode. While the memory set
    // aside for drawing cannot be taken back, even once room was made, a
    // calculator line that may add to what memory holds is refused; exit,
    // screen switches, one-word commands, configuration lines, lines of words
    // that only remove entries and the reset question with its answer still
    // run. Never lets an exception out: an unexpected one is shown, waits for
    // a key and sets the status word to exit and fatal.
    void processLine(const std::string& line);
    // A line that memory cannot hold, refused as a whole before any word of
    // it runs: "ERROR" and "TOO_LRGE", and a question waiting for an answer is
    // dropped; nothing else changes.
    void refuseLine();

    // --- memory (memory_policy.h): the reserve, making room, the retry and the gate

    MemoryPolicy& memory() { return memoryPolicy; }

    // --- the screen (console_session.cpp)

    // The screen of the current screen mode, into `out`. It is formed whole,
    // with the memory set aside for it, so that a screen can be drawn after a
    // word took all the rest, and then written once: a screen that memory
    // cannot hold leaves nothing on the output. It is formed again as the
    // memory policy retries, the same screen each time, as forming it changes
    // nothing; when it still fails, it gives way to the calculator screen
    // telling the refusal of that screen, or at least to the refusal's
    // message lines, which name it: the line before ran as it ran. Making a
    // screen makes no operator. Any other failure while drawing sets the
    // status word to exit and fatal.
    void redraw(std::ostream& out);

    // --- configuration file (console_session.cpp)

    // Reads the file "config": 0 also when there is none, 1 on a bad line or a
    // number that does not fit; the lines before a bad one stay in force.
    int32_t loadConfig();
    // The three settings, on the error stream.
    void printConfig();

    // --- JSON output (json_output.cpp)

    // Writes the document to a new file named by the local time, retried as
    // the memory policy retries: whether the file was written. Memory that
    // cannot hold it even then sets exit and fatal and answers true, as the
    // file itself did not fail; any other failure sets them and answers false.
    bool writeJsonFile();
    // Writes the document to the error stream; a failure sets exit and fatal.
    void printJson();

private:
    // Sets what only the lines set, for the tests of the screens.
    friend struct ConsoleSessionTestAccess;

    // How the word loop goes on after one word. A confirmed full reset ends
    // the line at once, without the snapshot of the line; a refused word stops it.
    enum class WordStep { NextWord, StopLine, ResetAndEndLine, Refused };

    // An internal failure: the program loop stops and ends as a failure.
    void markFatal() { statusWord = SessionStatus::ExitRequested | SessionStatus::Fatal; }
    // The snapshot of a line that changed something, and the view back at the
    // top. Retried as the memory policy retries, giving up any step; when
    // memory cannot hold it even then, the history starts from the state.
    void recordLine();
    // The confirmed reset: calculator, angle mode, element display, history,
    // pages. When memory cannot hold the first snapshot, the history is empty.
    void resetCalculator();
    // The parts of the session the modules work on.
    DisplayModes displayModes() { return {formatter, currentAngleMode, display, binaryWordSize}; }
    StoredSettings storedSettings() { return {undoHistory, display}; }

    // What the screens draw from; a refused screen named, for the calculator
    // screen drawn in its place.
    ScreenSource screenSource(const std::string_view& refusedScreen = {});
    // The current screen into `out`, or in its place the refusal of it.
    void showCurrentScreen(std::ostream& out);
    // The current screen, formed whole in `screen`; memory running out on the
    // way throws std::bad_alloc. Any other failure leaves in `screen` what was
    // formed, the fault shown where it happened, and marks the session fatal.
    void formScreen(FormedText& screen, const std::string_view& refusedScreen = {});
    // Whether the current screen was formed whole, retried as the memory
    // policy retries; the register view is tried once, then the free memory
    // goes back for it to be drawn as it is formed.
    bool formScreenMakingRoom(FormedText& screen);
    // The register view drawn into `out` as it is formed; false for another
    // screen, or when memory ran out on the way.
    bool drawRegisterViewAsFormed(std::ostream& out);
    // After a screen that memory could not hold even once room was made: the
    // calculator screen telling the refusal of that screen, or the refusal's
    // message lines alone. The codes stay as the line left them.
    void showRefusedScreen(std::ostream& out);

    // The road of a line (line_processor.cpp).
    void routeLine(const std::string& line);
    // Whether the calculator line can only take from what memory holds: each
    // word only removes entries or asks the reset question, or the line answers it.
    bool onlyRemoves(const std::string& line) const;
    // Whether the line is one word that asks for exit or opens a screen, and did.
    bool switchesScreen(const std::string& line);
    bool switchScreen(const std::string_view& word);
    void openScreen(const int32_t& mode);
    void handleCalcLine(const std::string& line);
    void runConfigLine(const std::string& line);
    // A line of at least one word.
    void runTokens(const std::string& line);
    // A one-word command, as typed; false when the word is none.
    bool runSingleCommand(const std::string_view& word);
    // An untimed word leaves the stopwatch at zero instead of reading the clock.
    // A word that runs out of memory is refused with "TOO_LRGE" and stops the line.
    WordStep runWord(const std::string_view& word, const bool& timed, bool& changed);
    WordStep dispatchWord(const std::string_view& word, const bool& timed, bool& changed);
    std::optional<WordStep> offerToPrompts(const std::string_view& word, bool& changed);
    // A literal, a keyword or angle word, or a register command: the words a
    // macro may hold. A word that runs out of memory is refused with "TOO_LRGE".
    HandlerAnswer runStackWord(const std::string_view& word);
    // The empty line's "dup": true when it failed or was refused.
    bool repeatTop();
    // Clears the status code, so that a register command run after it starts clean.
    HandlerAnswer executeKeyword(const std::string_view& word);

    // Undo, redo, JSON output, display-mode and paging words (one_word_commands.cpp).
    // Clears the status code once, also for the mode and paging words it hands on.
    HandlerAnswer handleSingleCommand(const std::string& word);
    // Names a new JSON file, remembers the name and writes the file: whether it was written.
    bool writeJsonToNewFile();
    // The same, with the memory set aside for drawing lent to it; memory
    // running out throws std::bad_alloc, for the caller to retry.
    bool writeJsonWithTheReserve();

    // Macros (macros.cpp).
    HandlerAnswer runMacro(const std::string& word);

    mutable AngleOperatorMap angleOperatorMap;
    engine::EngineeringCalculator engineeringCalculator;
    int32_t currentAngleMode = AngleMode::Radian;
    engine::StringEngine formatter;
    UndoHistory undoHistory;
    PendingInput pending;
    DisplaySettings display;
    WordSize binaryWordSize;
    int32_t currentScreen = ScreenMode::Calculator;
    int32_t statusWord = 0;
    std::string lastJsonFileName;
    // Where each screen is formed; it holds no memory between screens.
    FormedText formedScreen;
    // After the history and the state it gives up steps of.
    MemoryPolicy memoryPolicy{undoHistory, engineeringCalculator.state()};
};
