#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/display_settings.h"
#include "console/pending_input.h"
#include "console/stack_view_layout.h"
#include "console/undo_history.h"
#include "engine/calculator/engineering_calculator.h"
#include "engine/operators/stack_operator.h"
#include "text/string_engine.h"
#include "text/word_size.h"

// The screen the console shows; a version screen returns to the mode it was
// opened from.
struct ScreenMode {
    enum Code : int32_t {
        Calculator = 0,
        RegisterView = 1,
        Configuration = 2,
        VersionFromCalculator = 3,
        VersionFromConfiguration = 4,
    };
};

// Bits of the status word that tells the program loop to stop.
struct SessionStatus {
    enum Bit : int32_t {
        ExitRequested = 1,
        Fatal = 2,
    };
};

// The one object of the console: the calculator with its stack and registers,
// everything the console remembers between lines, and the status word.
// Its operations are split across files by family:
//   console_session.cpp    construction, resets, angle words, status word
//   line_processor.cpp     the road of a line and the handler chain
//   one_word_commands.cpp  undo, redo, JSON output, mode and paging words
//   unit_conversion.cpp    "conv" and "rec" with their unit prompts
//   macros.cpp             "run"
//   configuration.cpp      configuration mode and the file "config"
//   calculator_screen.cpp  the screen before every prompt, the calculator screen
//   message_line.cpp       the two message lines under the calculator and configuration screens
//   other_screens.cpp      register view, version and configuration screens
//   json_output.cpp        the registers and the stack as a JSON document
class ConsoleSession {
public:
    // The degree, radian and grad operator of an angle word, by AngleMode.
    using AngleOperators = std::array<std::shared_ptr<engine::StackOperator>, 3>;
    using AngleOperatorMap = std::map<std::string, AngleOperators>;

    // The settings that outlive a run are kept here, in the working directory.
    static constexpr const char* configFileName = "config";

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
    void setStatus(const int32_t& status) { statusWord = status; }
    int32_t screenMode() const { return currentScreen; }
    void setScreenMode(const int32_t& mode) { currentScreen = mode; }
    std::string jsonFileName() const { return lastJsonFileName; }
    void setJsonFileName(const std::string& name) { lastJsonFileName = name; }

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
    void setAngleMode(const int32_t& mode) { currentAngleMode = mode; }
    const AngleOperatorMap& angleOperators() const { return angleOperatorMap; }
    // The operator the angle word runs in the current angle mode; null for a
    // word that is no angle word or an angle mode outside degree to grad.
    std::shared_ptr<engine::StackOperator> angleOperatorFor(const std::string& word) const;

    // --- lines (line_processor.cpp)

    // Runs one input line in the current screen mode. Never lets an exception
    // out: an unexpected one is shown, waits for a key and sets the status
    // word to exit and fatal.
    void processLine(const std::string& line);

    // --- screens (calculator_screen.cpp, message_line.cpp, other_screens.cpp)

    // The screen of the current screen mode, on standard output. A failure
    // while drawing sets the status word to exit and fatal.
    void redraw();
    // The MessageKind of a status code.
    static int32_t classifyMessage(const std::string& errorCode);
    // The two message lines of the calculator screen and of the configuration screen.
    void printMessageLine() const;
    void printConfigMessageLine() const;

    // --- configuration file (configuration.cpp)

    // Reads the file "config": 0 also when there is none, 1 on a bad line or a
    // number that does not fit; the lines before a bad one stay in force.
    int32_t loadConfig();
    // Writes "config" whole or not at all: 0, or 1 when it cannot be written.
    int32_t saveConfig() const;
    // The three settings, on the error stream.
    void printConfig() const;

    // --- JSON output (json_output.cpp)

    // Writes the document to a new file named by the local time: 0, or 1 when
    // it cannot be written. Any other failure also sets exit and fatal.
    int32_t writeJsonFile();
    // Writes the document to the error stream; a failure sets exit and fatal.
    void printJson();

private:
    // How the word loop goes on after one word. A confirmed full reset ends
    // the line at once, without the snapshot of the line.
    enum class WordStep { NextWord, StopLine, ResetAndEndLine };

    void registerAngleOperators();
    // An internal failure: the program loop stops and ends as a failure.
    void markFatal() { statusWord = SessionStatus::ExitRequested | SessionStatus::Fatal; }
    void writeCodes(const std::string& operationCode, const std::string& errorCode);
    // The snapshot of a line that changed something, and the view back at the top.
    void recordLine();
    // The confirmed reset: calculator, angle mode, element display, history, pages.
    void resetCalculator();

    // The road of a line (line_processor.cpp).
    void routeLine(const std::string& line);
    bool switchScreen(const std::string& word);
    void openScreen(const int32_t& mode);
    // The line's words as routeLine split them; an empty line has none.
    void handleCalcLine(const std::string& line, const std::vector<std::string>& words);
    void runTokens(const std::vector<std::string>& words);
    // A one-word command, as typed; false when the word is none.
    bool runSingleCommand(const std::string& word);
    // An untimed word leaves the stopwatch at zero instead of reading the clock.
    // A word that runs out of memory is refused with "TOO_LRGE" and stops the line.
    WordStep runWord(const std::string& word, const bool& timed, bool& changed);
    WordStep dispatchWord(const std::string& word, const bool& timed, bool& changed);
    std::optional<WordStep> offerToPrompts(const std::string& word, const std::string& lowerWord, bool& changed);
    // A literal, a keyword or angle word, or a register command: the words a
    // macro may hold. A word that runs out of memory is refused with "TOO_LRGE".
    int32_t runStackWord(const std::string& word);
    // executeKeyword clears the status code; executeRegisterCommand runs only after it.
    int32_t executeKeyword(const std::string& word);
    int32_t executeRegisterCommand(const std::string& word);

    // The screens (calculator_screen.cpp, other_screens.cpp). A fault while the
    // calculator screen, the register view or the configuration screen is drawn
    // is shown with a key wait and thrown on to redraw.
    void drawScreen();
    void showMainScreen();
    void showRegistersView();
    void showVersionScreen();
    void showConfigScreen();
    static void printRule(const int32_t& count, const char& character);
    void printPressReturn() const;
    static void printMoreMarker(const char& character, const StackViewLayout& layout);
    void printStatusLine(const StackViewLayout& layout) const;
    static void printColumnHeader(const StackViewLayout& layout);
    void printRegisterRows(const StackViewLayout& layout);
    void printStackRows(const StackViewLayout& layout);
    // The entries of the register view; false when there was none to show.
    bool printRegisterEntries(const StackViewLayout& layout);
    bool printStackEntries(const StackViewLayout& layout);
    // How many register commands there are, for the version screen.
    static uint64_t registerCommandCount();

    // Undo, redo, JSON output, display-mode and paging words (one_word_commands.cpp).
    // Clears the status code once for switchMode and handlePaging, its helpers.
    int32_t handleSingleCommand(const std::string& word);
    int32_t switchMode(const std::string& word);
    int32_t handlePaging(const std::string& word);
    // Names a new JSON file, remembers the name and writes the file: 0 or 1.
    int32_t writeJsonToNewFile();

    // Unit conversion (unit_conversion.cpp).
    int32_t handleConversion(const std::string& word);
    int32_t startConversion();
    int32_t takeSourceUnit(const std::string& word);
    int32_t takeTargetUnit(const std::string& word);
    int32_t repeatConversion();
    bool hasRealOnTop();
    int32_t convertTop(const uint32_t& fromUnit, const uint32_t& toUnit);

    // Macros (macros.cpp).
    int32_t runMacro(const std::string& word);

    // Configuration mode (configuration.cpp).
    void handleConfigLine(const std::vector<std::string>& words);
    bool handleConfigCommand(const std::string& word);
    void handleConfigTokens(const std::vector<std::string>& words);
    bool handleConfigWord(const std::string& word);
    bool loadConfigLine(const std::string& line);

    AngleOperatorMap angleOperatorMap;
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
};
