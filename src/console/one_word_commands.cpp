// Undo and redo, JSON output, the display-mode words and the paging words:
// commands on the console rather than on the stack, taken only as a line of
// their own while no question is pending. None of them records a snapshot.

#include <string_view>

#include "console/command_tables.h"
#include "console/command_words.h"
#include "console/console_session.h"
#include "console/display_modes.h"
#include "console/table_rows.h"

namespace {

// Moves a page; true when it cannot move.
using PageMove = bool (*)(DisplaySettings& display, const uint64_t& stackDepth, const uint64_t& registerCount);

struct PagingWord {
    std::string_view word;
    std::string_view code;
    PageMove move;
    // Written when the page cannot move; the first-page words always can.
    std::string_view endCode;
};

constexpr PageMove nextStackPage = [](DisplaySettings& d, const uint64_t& depth, const uint64_t& registers) {
    return d.nextStackPage(depth, registers);
};
constexpr PageMove prevStackPage = [](DisplaySettings& d, const uint64_t&, const uint64_t& registers) {
    return d.prevStackPage(registers);
};
constexpr PageMove firstStackPage = [](DisplaySettings& d, const uint64_t&, const uint64_t&) {
    return d.firstStackPage();
};
constexpr PageMove nextRegisterPage = [](DisplaySettings& d, const uint64_t&, const uint64_t& registers) {
    return d.nextRegisterPage(registers);
};
constexpr PageMove prevRegisterPage = [](DisplaySettings& d, const uint64_t&, const uint64_t& registers) {
    return d.prevRegisterPage(registers);
};
constexpr PageMove firstRegisterPage = [](DisplaySettings& d, const uint64_t&, const uint64_t&) {
    return d.firstRegisterPage();
};

constexpr PagingWord pagingWords[] = {
    {"next", "SP_NXT", nextStackPage, "S_FNL"},       {"n", "SP_NXT", nextStackPage, "S_FNL"},
    {"prev", "SP_PRV", prevStackPage, "S_FST"},       {"p", "SP_PRV", prevStackPage, "S_FST"},
    {"first", "SP_FST", firstStackPage, ""},          {"fst", "SP_FST", firstStackPage, ""},
    {"regnext", "RP_NXT", nextRegisterPage, "R_FNL"}, {"rn", "RP_NXT", nextRegisterPage, "R_FNL"},
    {"regprev", "RP_PRV", prevRegisterPage, "R_FST"}, {"rp", "RP_PRV", prevRegisterPage, "R_FST"},
    {"regfirst", "RP_FST", firstRegisterPage, ""},    {"rf", "RP_FST", firstRegisterPage, ""},
};

// Undo and redo: the same checks, a step in opposite directions.
struct HistoryStep {
    bool (*matches)(const std::string_view& word);
    std::string_view code;
    bool (UndoHistory::*step)(CalculatorState& state);
    // Written when there is no step in this direction.
    std::string_view endCode;
};

constexpr HistoryStep historySteps[] = {
    {isUndoWord, "HS_UNDO", &UndoHistory::undo, "H_OLD"},
    {isRedoWord, "HS_REDO", &UndoHistory::redo, "H_NEW"},
};

// Undoes or redoes one line; the codes tell what stood in the way.
void stepHistory(UndoHistory& history, CalculatorState& state, DisplaySettings& display, const HistoryStep& historyStep)
{
    state.setOperationCode(std::string(historyStep.code));
    if (history.historySize() == 0)
        state.setErrorCode("H_OFF");
    else if (history.storedSteps() == 0)
        state.setErrorCode("H_EMP");
    else if ((history.*historyStep.step)(state))
        state.setErrorCode(std::string(historyStep.endCode));
    else
        display.resetStackPage();
}

// Moves the page a paging word names: Handled, Failed when it cannot move,
// NotMine for any other word.
HandlerAnswer handlePaging(DisplaySettings& display, CalculatorState& state, const std::string& word)
{
    const PagingWord* paging = findRow(pagingWords, [&](const PagingWord& row) { return row.word == word; });
    if (paging == nullptr) return HandlerAnswer::NotMine;
    state.setOperationCode(std::string(paging->code));
    const auto stackDepth = static_cast<uint64_t>(state.stack().size());
    const auto registerCount = static_cast<uint64_t>(state.registers().size());
    if (!paging->move(display, stackDepth, registerCount)) return HandlerAnswer::Handled;
    state.setErrorCode(std::string(paging->endCode));
    return HandlerAnswer::Failed;
}

}  // namespace

bool ConsoleSession::writeJsonWithTheReserve()
{
    // Written with the memory set aside for drawing, so that the stack can be
    // saved whole after it took all the rest. Handed over at once: the room
    // for the document is made around this, where the lending has ended.
    const MemoryPolicy::Lending lending(memoryPolicy, MemoryPolicy::Lending::Handover::AtOnce);
    return writeJsonToNewFile();
}

std::vector<CommandWordCode> pagingWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const PagingWord& row : pagingWords) words.push_back({row.word, row.code, {}});
    return words;
}

HandlerAnswer ConsoleSession::handleSingleCommand(const std::string& word)
{
    state().setErrorCode("NO_ERROR");
    pending.startClock();
    if (const HistoryStep* historyStep =
            findRow(historySteps, [&](const HistoryStep& row) { return row.matches(word); })) {
        stepHistory(undoHistory, state(), display, *historyStep);
        pending.stopClock();
        pending.clearState();
        return HandlerAnswer::Handled;
    }
    if (isJsonWord(word)) {
        state().setOperationCode("H_JSON");
        // Memory that runs out even once room was made refuses the word
        // ("TOO_LRGE"); "OUT_ERR" is only for a file that cannot be written.
        if (writeJsonWithTheReserve())
            state().setDetail(lastJsonFileName);
        else
            state().setErrorCode("OUT_ERR");
        pending.clearState();
        return HandlerAnswer::Handled;
    }
    HandlerAnswer answer = switchMode(displayModes(), state(), word);
    if (answer == HandlerAnswer::NotMine) answer = handlePaging(display, state(), word);
    if (answer != HandlerAnswer::NotMine) pending.clearState();
    return answer;
}
