// The road of one line: screen modes and mode words, then the chain of word
// handlers, each answering Handled, Failed or NotMine.

#include <algorithm>
#include <array>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "console/command_words.h"
#include "console/configuration.h"
#include "console/console_session.h"
#include "console/fault_report.h"
#include "console/literal_push.h"
#include "console/register_commands.h"
#include "console/reset_and_digits.h"
#include "console/unit_conversion.h"
#include "engine/calculator/keyword_table.h"
#include "engine/elements/element_pool.h"
#include "text/literal_classifier.h"
#include "text/literal_text.h"

namespace {

// Whether the word, in any case, runs an operator that only removes entries or
// asks the reset question. Found in place: memory may have run out.
bool onlyRemovesOrAsksReset(const std::string_view& word)
{
    const auto isWord = [&word](const std::string_view& reset) {
        return literal_text::equalsIgnoringCase(word, reset);
    };
    if (std::any_of(std::begin(command_words::reset), std::end(command_words::reset), isWord)) return true;
    std::array<char, 16> lower{};
    if (word.size() > lower.size()) return false;
    std::transform(word.begin(), word.end(), lower.begin(), literal_text::lower);
    const engine::KeywordEntry* const entry = engine::findKeywordEntry(std::string_view(lower.data(), word.size()));
    return entry != nullptr && entry->onlyRemovesEntries;
}

// No one-word command (undo and redo, JSON output, the display-mode and
// paging words) is longer than this, and each begins with a letter; a word of
// this length is lowered in the string's own bytes.
constexpr std::size_t longestSingleCommand = 15;

// The word of a line of one word, where it stands in the line.
std::optional<std::string_view> onlyWord(const std::string& line)
{
    LineWords words(line);
    std::string_view word;
    if (!words.next(word) || !words.atEnd()) return std::nullopt;
    return word;
}

}  // namespace

void ConsoleSession::processLine(const std::string& line)
{
    // The memory of the last screen, when it could not be taken back then.
    memoryPolicy.retakeReserve();
    if (catchUnexpected(std::cout, [&] { routeLine(line); })) markFatal();
    // What the line freed serves the next one, whatever it allocates, as soon
    // as the pool has enough freed blocks to be worth the walk.
    engine::element_pool::giveBackFreeMemoryWhenMuchFreed();
}

bool ConsoleSession::onlyRemoves(const std::string& line) const
{
    // The answer to the reset question ends the line.
    if (pending.state() == PendingState::ResetConfirmation) return true;
    LineWords words(line);
    std::string_view word;
    while (words.next(word))
        if (!onlyRemovesOrAsksReset(word)) return false;
    return true;
}

void ConsoleSession::refuseLine()
{
    state().writeCodes("ERROR", "TOO_LRGE");
    // The line cannot be the answer it may have been meant as, so the question
    // goes, as an empty line drops it: the next line runs as a line of its own.
    pending.clearState();
}

void ConsoleSession::routeLine(const std::string& line)
{
    // The register view and the version screens close on any line.
    if (currentScreen == ScreenMode::RegisterView || currentScreen == ScreenMode::VersionFromCalculator) {
        openScreen(ScreenMode::Calculator);
        state().writeCodes("H_NOP", "NO_ERROR");
        return;
    }
    if (currentScreen == ScreenMode::VersionFromConfiguration) {
        openScreen(ScreenMode::Configuration);
        state().writeCodes("CF_NOP", "NO_ERROR");
        return;
    }
    if (switchesScreen(line)) return;
    // Configuration lines change settings only, and run whatever memory holds.
    if (currentScreen == ScreenMode::Calculator)
        handleCalcLine(line);
    else if (currentScreen == ScreenMode::Configuration)
        runConfigLine(line);
}

void ConsoleSession::runConfigLine(const std::string& line)
{
    // A line that memory cannot hold is refused, and drops the question it may
    // have answered, as in calculator mode; the words before stay done.
    const bool refused = !refuseWhenOutOfMemory(state(), false, [&] {
        const std::vector<std::string> words = memoryPolicy.withRoom([&] { return splitWords(line); });
        handleConfigLine(state(), pending, storedSettings(), words, memoryPolicy);
        return true;
    });
    if (refused) pending.clearState();
}

bool ConsoleSession::switchesScreen(const std::string& line)
{
    const std::optional<std::string_view> word = onlyWord(line);
    return word && switchScreen(*word);
}

// The exit word and the words that open another screen, alone on a line.
bool ConsoleSession::switchScreen(const std::string_view& word)
{
    if (isExitWord(word)) {
        // Added to the word: a session marked fatal stays fatal.
        statusWord |= SessionStatus::ExitRequested;
    } else if (isCalcModeWord(word)) {
        openScreen(ScreenMode::Calculator);
        state().writeCodes("H_NOP", "NO_ERROR");
    } else if (isConfigWord(word)) {
        openScreen(ScreenMode::Configuration);
        state().writeCodes("CF_NOP", "NO_ERROR");
    } else if (isVersionWord(word) && currentScreen == ScreenMode::Configuration) {
        openScreen(ScreenMode::VersionFromConfiguration);
    } else if (isVersionWord(word) && currentScreen == ScreenMode::Calculator) {
        openScreen(ScreenMode::VersionFromCalculator);
    } else if (isViewWord(word) && currentScreen == ScreenMode::Calculator) {
        openScreen(ScreenMode::RegisterView);
    } else {
        return false;
    }
    return true;
}

void ConsoleSession::openScreen(const int32_t& mode)
{
    pending.clearState();
    currentScreen = mode;
}

void ConsoleSession::handleCalcLine(const std::string& line)
{
    if (line.empty()) {
        // An empty line cancels a question, or else repeats the top of the stack.
        const bool wasPending = pending.state() != PendingState::None;
        pending.clearState();
        if (wasPending) {
            state().writeCodes("H_NOP", "NO_ERROR");
            return;
        }
        if (!memoryPolicy.retakeReserveMakingRoom()) {
            refuseLine();
            return;
        }
        pending.startClock();
        if (!repeatTop()) recordLine();
        pending.stopClock();
        return;
    }
    if (LineWords(line).atEnd()) {
        pending.clearState();
        state().writeCodes("ERROR", "EMP_IN");
        return;
    }
    runTokens(line);
}

void ConsoleSession::runTokens(const std::string& line)
{
    try {
        // Each word is a view into the line: a word takes no memory of its own,
        // and a long literal is copied once, into its element.
        LineWords words(line);
        std::string_view word;
        words.next(word);
        if (words.atEnd() && pending.state() == PendingState::None && runSingleCommand(word)) return;
        // Without the memory the next screen is drawn with, a word could take
        // what that screen needs: only words that add nothing run until it is back.
        if (!memoryPolicy.reserveHeld() && !onlyRemoves(line) && !memoryPolicy.retakeReserveMakingRoom()) {
            refuseLine();
            return;
        }
        bool changed = false;
        while (true) {
            // Only the last word run shows its time, and each word restarts
            // the stopwatch: the words before the last are not timed at all.
            const WordStep step = runWord(word, words.atEnd(), changed);
            if (step == WordStep::ResetAndEndLine) {
                resetCalculator();
                return;
            }
            if (step == WordStep::StopLine || !words.next(word)) break;
        }
        // Also when a later word failed: the words before it stay done.
        if (changed) recordLine();
    } catch (const engine::TarvikException& fault) {
        reportEngineFault(std::cout, fault);
        throw;
    }
}

bool ConsoleSession::runSingleCommand(const std::string_view& word)
{
    // Every one-word command is a short word of letters: a number, a text or
    // any longer word, such as a long literal, is none, and is neither copied
    // to be lowered nor looked for in the command tables.
    if (word.empty() || !literal_text::isLetter(word.front()) || word.size() > longestSingleCommand) return false;
    const HandlerAnswer answer = refuseWhenOutOfMemory(state(), HandlerAnswer::Failed, [&] {
        return memoryPolicy.withRoom([&] { return handleSingleCommand(toLowerCopy(word)); });
    });
    return answer != HandlerAnswer::NotMine;
}

ConsoleSession::WordStep ConsoleSession::runWord(const std::string_view& word, const bool& timed, bool& changed)
{
    // A word that memory cannot hold is refused like any failed word. An
    // answer refused so drops its question, as an empty line does, so that the
    // next line runs as a line of its own; the question's title tells what was refused.
    const bool answersQuestion = pending.state() != PendingState::None;
    const WordStep step =
        refuseWhenOutOfMemory(state(), WordStep::Refused, [&] { return dispatchWord(word, timed, changed); });
    if (step != WordStep::Refused) return step;
    if (answersQuestion) pending.clearState();
    return WordStep::StopLine;
}

ConsoleSession::WordStep ConsoleSession::dispatchWord(const std::string_view& word, const bool& timed, bool& changed)
{
    state().setErrorCode("NO_ERROR");
    if (timed)
        pending.startClock();
    else
        pending.clearClock();

    // With no question pending, only a word that asks one goes to the prompts:
    // most words, numbers above all, pass by on their first byte.
    if (pending.state() != PendingState::None || mayStartQuestion(word)) {
        if (const std::optional<WordStep> step = offerToPrompts(word, changed)) return *step;
    }
    // A word that no question took cancels the question.
    pending.clearState();

    HandlerAnswer answer = runStackWord(word);
    const bool isMacro = answer == HandlerAnswer::NotMine;
    if (isMacro) answer = runMacro(toLowerCopy(word));
    if (answer == HandlerAnswer::NotMine) {
        state().writeCodes("ERROR", "KW_ERR");
        return WordStep::StopLine;
    }
    // A failing macro may have changed the stack before its failing word.
    if (answer == HandlerAnswer::Handled || isMacro) {
        changed = true;
        if (timed) pending.stopClock();
    }
    return answer == HandlerAnswer::Handled ? WordStep::NextWord : WordStep::StopLine;
}

// The handlers that ask questions: unit conversion, then reset and digit
// count. When one of them took the word, how the line goes on.
std::optional<ConsoleSession::WordStep> ConsoleSession::offerToPrompts(const std::string_view& word, bool& changed)
{
    const HandlerAnswer conversion =
        memoryPolicy.withRoom([&] { return handleConversion(state(), pending, display, word); });
    switch (conversion) {
        case HandlerAnswer::Handled:
            // Recorded once the conversion is complete, not while it asks for units.
            if (pending.state() == PendingState::None) changed = true;
            return WordStep::NextWord;
        case HandlerAnswer::NotMine: break;
        // The conversion never answers a reset.
        case HandlerAnswer::ResetConfirmed:
        case HandlerAnswer::ResetRequested:
        case HandlerAnswer::Failed: return WordStep::StopLine;
    }
    switch (handleResetAndDigits(state(), formatter.floatingDisplay(), pending, word)) {
        case HandlerAnswer::Handled:
            // A question goes on to its answer; an answered question ends the line.
            return pending.state() != PendingState::None ? WordStep::NextWord : WordStep::StopLine;
        case HandlerAnswer::NotMine: return std::nullopt;
        case HandlerAnswer::ResetConfirmed: return WordStep::ResetAndEndLine;
        // The confirmation of a reset comes on a later line.
        case HandlerAnswer::ResetRequested:
        case HandlerAnswer::Failed: return WordStep::StopLine;
    }
    // Not reached: the switch names every answer.
    return WordStep::StopLine;
}

HandlerAnswer ConsoleSession::runStackWord(const std::string_view& word)
{
    // Refused here rather than by the word's caller, so that a macro fails at
    // its word as at any other failing word.
    return refuseWhenOutOfMemory(state(), HandlerAnswer::Failed, [&] {
        return memoryPolicy.withRoom([&] {
            const HandlerAnswer answer = pushLiteral(binaryWordSize, word, state());
            if (answer != HandlerAnswer::NotMine) return answer;
            // Keywords and register commands are found in lower case; literals
            // need none, and a word in lower case already needs no copy.
            std::string loweredCopy;
            std::string_view lowerWord = word;
            if (std::any_of(word.begin(), word.end(), literal_text::isUpper))
                lowerWord = loweredCopy = toLowerCopy(word);
            const HandlerAnswer keyword = executeKeyword(lowerWord);
            return keyword != HandlerAnswer::NotMine ? keyword : executeRegisterCommand(state(), lowerWord);
        });
    });
}

bool ConsoleSession::repeatTop()
{
    // Refused as a typed "dup" is, when memory cannot hold it even once room was made.
    return refuseWhenOutOfMemory(state(), true, [&] {
        return memoryPolicy.withRoom([&] {
            const std::shared_ptr<engine::StackOperator> dup = engineeringCalculator.findOperator("dup");
            return runOperator(state(), dup.get());
        });
    });
}

HandlerAnswer ConsoleSession::executeKeyword(const std::string_view& word)
{
    state().setErrorCode("NO_ERROR");
    // One lookup: the operator is held while it runs, as the calculator's execute holds it.
    if (const std::shared_ptr<engine::StackOperator> keywordOperator = engineeringCalculator.findOperator(word))
        return answerOf(runOperator(state(), keywordOperator.get()));
    const std::shared_ptr<engine::StackOperator> angleOperator = angleOperatorFor(word);
    if (angleOperator) return answerOf(runOperator(state(), angleOperator.get()));
    return HandlerAnswer::NotMine;
}
