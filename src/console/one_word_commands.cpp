// Undo and redo, JSON output, the display-mode words and the paging words:
// commands on the console rather than on the stack, taken only as a line of
// their own while no question is pending. None of them records a snapshot.

#include <string_view>

#include "console/command_tables.h"
#include "console/command_words.h"
#include "console/console_session.h"
#include "console/handler_answer.h"
#include "console/table_rows.h"

namespace {

// One of the console's display settings, read and written as a number.
struct ModeSetting {
    int32_t (*get)(ConsoleSession& session);
    void (*set)(ConsoleSession& session, const int32_t& value);
};

constexpr ModeSetting rationalDisplay{
    [](ConsoleSession& s) { return s.stringEngine().rationalDisplay(); },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setRationalDisplay(value); }};
constexpr ModeSetting angleMode{[](ConsoleSession& s) { return s.angleMode(); },
                                [](ConsoleSession& s, const int32_t& value) { s.setAngleMode(value); }};
constexpr ModeSetting floatingMode{
    [](ConsoleSession& s) { return s.stringEngine().floatingDisplay().mode(); },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().floatingDisplay().setMode(value); }};
constexpr ModeSetting typeDisplay{
    [](ConsoleSession& s) { return s.stringEngine().typeDisplay(); },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setTypeDisplay(value); }};
constexpr ModeSetting registersShown{
    [](ConsoleSession& s) { return int32_t{s.displaySettings().registersShown()}; },
    [](ConsoleSession& s, const int32_t& value) { s.displaySettings().setRegistersShown(value != 0); }};
constexpr ModeSetting eulerDisplay{
    [](ConsoleSession& s) { return int32_t{s.stringEngine().isEuler()}; },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setEuler(value != 0); }};
constexpr ModeSetting piRadianDisplay{
    [](ConsoleSession& s) { return int32_t{s.stringEngine().isPiRadian()}; },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setPiRadian(value != 0); }};
constexpr ModeSetting fractionStyle{
    [](ConsoleSession& s) { return s.stringEngine().fractionStyle(); },
    [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setFractionStyle(value); }};
constexpr ModeSetting binaryRadix{[](ConsoleSession& s) { return s.stringEngine().radix(); },
                                  [](ConsoleSession& s, const int32_t& value) { s.stringEngine().setRadix(value); }};
constexpr ModeSetting wordSize{
    [](ConsoleSession& s) { return int32_t{s.wordSize().get()}; },
    [](ConsoleSession& s, const int32_t& value) { s.wordSize().set(static_cast<WordSize::Width>(value)); }};

// A word sets its setting to `value` and writes `code`. A toggle word does
// that only when the setting stands at `offValue`, and otherwise sets
// `offValue` and writes `offCode`.
struct ModeWord {
    std::string_view word;
    const ModeSetting* setting;
    int32_t value;
    std::string_view code;
    bool toggles = false;
    int32_t offValue = 0;
    std::string_view offCode = {};
};

constexpr ModeWord modeWords[] = {
    {"ad", &rationalDisplay, RationalDisplay::AutoDecimal, "M_AD"},
    {"fd", &rationalDisplay, RationalDisplay::ForceDecimal, "M_FD"},
    {"ff", &rationalDisplay, RationalDisplay::ForceFractional, "M_FF"},
    {"deg", &angleMode, AngleMode::Degree, "M_ADEG"},
    {"rad", &angleMode, AngleMode::Radian, "M_ARAD"},
    {"gra", &angleMode, AngleMode::Grad, "M_AGRA"},
    {"grad", &angleMode, AngleMode::Grad, "M_AGRA"},
    {"std", &floatingMode, FloatingMode::Std, "M_FSTD"},
    {"fix", &floatingMode, FloatingMode::Fix, "M_FFIX"},
    {"sci", &floatingMode, FloatingMode::Sci, "M_FSCI"},
    {"eng", &floatingMode, FloatingMode::Eng, "M_FENG"},
    {"type", &typeDisplay, TypeDisplay::Long, "M_TLNG", true, TypeDisplay::Off, "M_TOFF"},
    {"register", &registersShown, 1, "M_RON", true, 0, "M_ROFF"},
    {"reg", &registersShown, 1, "M_RON", true, 0, "M_ROFF"},
    {"euler", &eulerDisplay, 1, "M_EON", true, 0, "M_EOFF"},
    {"eul", &eulerDisplay, 1, "M_EON", true, 0, "M_EOFF"},
    {"pirad", &piRadianDisplay, 1, "M_PON", true, 0, "M_POFF"},
    {"prad", &piRadianDisplay, 1, "M_PON", true, 0, "M_POFF"},
    {"fraction", &fractionStyle, FractionStyle::Mixed, "M_MIX", true, FractionStyle::Provisional, "M_PROV"},
    {"frac", &fractionStyle, FractionStyle::Mixed, "M_MIX", true, FractionStyle::Provisional, "M_PROV"},
    {"bin", &binaryRadix, DisplayRadix::Bin, "M_BIN"},
    {"oct", &binaryRadix, DisplayRadix::Oct, "M_OCT"},
    {"sdec", &binaryRadix, DisplayRadix::Sdec, "M_DEC"},
    {"udec", &binaryRadix, DisplayRadix::Udec, "M_UDEC"},
    {"hex", &binaryRadix, DisplayRadix::Hex, "M_HEX"},
    {"byte", &wordSize, WordSize::Byte, "M_BYT"},
    {"word", &wordSize, WordSize::Word, "M_WRD"},
    {"dword", &wordSize, WordSize::Dword, "M_DWD"},
    {"qword", &wordSize, WordSize::Qword, "M_QWD"},
};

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
    bool (*matches)(const std::string& word);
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
void stepHistory(ConsoleSession& session, const HistoryStep& historyStep)
{
    CalculatorState& state = session.state();
    UndoHistory& history = session.history();
    state.setOperationCode(std::string(historyStep.code));
    if (history.historySize() == 0)
        state.setErrorCode("H_OFF");
    else if (history.storedSteps() == 0)
        state.setErrorCode("H_EMP");
    else if ((history.*historyStep.step)(state))
        state.setErrorCode(std::string(historyStep.endCode));
    else
        session.displaySettings().resetStackPage();
}

}  // namespace

std::vector<CommandWordCode> displayModeWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const ModeWord& row : modeWords) words.push_back({row.word, row.code, row.offCode});
    return words;
}

std::vector<CommandWordCode> pagingWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const PagingWord& row : pagingWords) words.push_back({row.word, row.code, {}});
    return words;
}

int32_t ConsoleSession::handleSingleCommand(const std::string& word)
{
    state().setErrorCode("NO_ERROR");
    pending.startClock();
    if (const HistoryStep* historyStep =
            findRow(historySteps, [&](const HistoryStep& row) { return row.matches(word); })) {
        stepHistory(*this, *historyStep);
        pending.stopClock();
        pending.clearState();
        return HandlerAnswer::Handled;
    }
    if (isJsonWord(word)) {
        state().setOperationCode("H_JSON");
        if (writeJsonToNewFile() != 0)
            state().setErrorCode("OUT_ERR");
        else
            state().setDetail(lastJsonFileName);
        pending.clearState();
        return HandlerAnswer::Handled;
    }
    int32_t answer = switchMode(word);
    if (answer == HandlerAnswer::NotMine) answer = handlePaging(word);
    if (answer != HandlerAnswer::NotMine) pending.clearState();
    return answer;
}

int32_t ConsoleSession::switchMode(const std::string& word)
{
    const ModeWord* mode = findRow(modeWords, [&](const ModeWord& row) { return row.word == word; });
    if (mode == nullptr) return HandlerAnswer::NotMine;
    const bool switchesOff = mode->toggles && mode->setting->get(*this) != mode->offValue;
    mode->setting->set(*this, switchesOff ? mode->offValue : mode->value);
    state().setOperationCode(std::string(switchesOff ? mode->offCode : mode->code));
    return HandlerAnswer::Handled;
}

int32_t ConsoleSession::handlePaging(const std::string& word)
{
    const PagingWord* paging = findRow(pagingWords, [&](const PagingWord& row) { return row.word == word; });
    if (paging == nullptr) return HandlerAnswer::NotMine;
    state().setOperationCode(std::string(paging->code));
    const auto stackDepth = static_cast<uint64_t>(state().stack().size());
    const auto registerCount = static_cast<uint64_t>(state().registers().size());
    if (!paging->move(display, stackDepth, registerCount)) return HandlerAnswer::Handled;
    state().setErrorCode(std::string(paging->endCode));
    return HandlerAnswer::Failed;
}
