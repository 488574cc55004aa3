// Configuration mode and the file "config": the history size, the display
// width and the display lines, the three settings that outlive a run.

#include <fstream>
#include <iostream>
#include <ostream>
#include <string_view>

#include "console/command_tables.h"
#include "console/command_words.h"
#include "console/console_session.h"
#include "console/handler_answer.h"
#include "console/reset_and_digits.h"
#include "console/setting_bounds.h"
#include "console/table_rows.h"
#include "console/whole_file.h"
#include "text/literal_classifier.h"
#include "text/string_converter.h"

namespace {

// Stores the value of a digits-only text and answers its bound code; throws
// StringConverter::Failure when the number does not fit the setting's type.
std::string storeHistorySize(ConsoleSession& session, const std::string& digits)
{
    const uint64_t size = StringConverter::toSize(digits);
    session.history().setLimit(size);
    // 0 is kept: it switches undo off.
    return size == 0 ? "S_MIN" : "S_NRM";
}

std::string storeDisplayWidth(ConsoleSession& session, const std::string& digits)
{
    const int32_t width = StringConverter::toInt(digits);
    session.displaySettings().setWidth(width);
    return boundCode(width, DisplaySettings::minWidth, DisplaySettings::maxWidth);
}

std::string storeDisplayLines(ConsoleSession& session, const std::string& digits)
{
    const uint64_t lines = StringConverter::toSize(digits);
    session.displaySettings().setLines(lines);
    return boundCode(lines, DisplaySettings::minLines, DisplaySettings::maxLines);
}

std::string historySizeText(const ConsoleSession& session) { return std::to_string(session.history().historySize()); }
std::string displayWidthText(const ConsoleSession& session)
{
    return std::to_string(session.displaySettings().width());
}
std::string displayLinesText(const ConsoleSession& session)
{
    return std::to_string(session.displaySettings().lines());
}

// One stored setting: its command and prompt in configuration mode, its line
// in the file and on the error stream.
struct ConfigSetting {
    std::string_view command;
    std::string_view operationCode;
    int32_t prompt;
    std::string_view fileKey;
    std::string_view printLabel;
    std::string (*store)(ConsoleSession& session, const std::string& digits);
    std::string (*valueText)(const ConsoleSession& session);
};

// In the order of the file.
constexpr ConfigSetting configSettings[] = {
    {"hist", "CF_HIST", PendingState::HistorySize, "hist,", "  HISTORY SIZE: ", storeHistorySize, historySizeText},
    {"width", "CF_WIDT", PendingState::DisplayWidth, "widt,", " DISPLAY WIDTH: ", storeDisplayWidth, displayWidthText},
    {"lines", "CF_LINE", PendingState::DisplayLines, "line,", " DISPLAY LINES: ", storeDisplayLines, displayLinesText},
};

}  // namespace

std::vector<CommandWordCode> configSettingWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const ConfigSetting& setting : configSettings) words.push_back({setting.command, setting.operationCode, {}});
    return words;
}

int32_t ConsoleSession::loadConfig()
{
    std::ifstream file(configFileName);
    if (!file) return 0;
    std::string line;
    try {
        while (std::getline(file, line)) {
            // A file written with CRLF line ends reads like one with LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!loadConfigLine(line)) return 1;
        }
    } catch (const StringConverter::Failure&) {
        return 1;
    }
    return 0;
}

// False for a bad line.
bool ConsoleSession::loadConfigLine(const std::string& line)
{
    if (line.empty()) return false;
    if (line.front() == '#') return true;
    const ConfigSetting* setting =
        findRow(configSettings, [&](const ConfigSetting& row) { return line.starts_with(row.fileKey); });
    if (setting == nullptr) return false;
    const std::string digits = line.substr(setting->fileKey.size());
    if (!isDigitsOnly(digits)) return false;
    setting->store(*this, digits);
    return true;
}

int32_t ConsoleSession::saveConfig() const
{
    // A failed save never leaves a truncated "config".
    const bool failed = writeFileWhole(configFileName, [this](std::ostream& file) {
        file << "#TARVIK CONFIG\n#DO NOT CHANGE\n";
        for (const ConfigSetting& setting : configSettings) file << setting.fileKey << setting.valueText(*this) << '\n';
        return !file;
    });
    return failed ? 1 : 0;
}

void ConsoleSession::printConfig() const
{
    for (const ConfigSetting& setting : configSettings)
        std::cerr << setting.printLabel << setting.valueText(*this) << '\n';
}

void ConsoleSession::handleConfigLine(const std::vector<std::string>& words)
{
    if (words.empty()) {
        writeCodes("CF_NOP", "NO_ERROR");
        pending.clearState();
        return;
    }
    if (words.size() == 1 && handleConfigCommand(toLowerCopy(words.front()))) return;
    handleConfigTokens(words);
}

// "load", "save" and "reset": one-word lines only.
bool ConsoleSession::handleConfigCommand(const std::string& word)
{
    if (isLoadWord(word)) {
        writeCodes("CF_LOAD", loadConfig() == 0 ? "LOADED" : "LD_ERR");
    } else if (isSaveWord(word)) {
        writeCodes("CF_SAVE", saveConfig() == 0 ? "SAVED" : "SV_ERR");
    } else if (isResetWord(word)) {
        writeCodes("CF_REST", "CNFM");
        pending.setState(PendingState::ResetConfirmation);
    } else {
        return false;
    }
    return true;
}

// Any other exception goes on to processLine, which reports it and ends the run.
void ConsoleSession::handleConfigTokens(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        try {
            if (!handleConfigWord(word)) return;
        } catch (const StringConverter::Failure&) {
            // The question stays, so the next word is taken as the number again.
            writeCodes("ERROR", "ERR_IN");
            return;
        }
    }
}

// A setting's command asks for its number; any other word answers the
// question pending. False when the line stops here.
bool ConsoleSession::handleConfigWord(const std::string& word)
{
    const std::string lowerWord = toLowerCopy(word);
    const ConfigSetting* asked =
        findRow(configSettings, [&](const ConfigSetting& row) { return row.command == lowerWord; });
    if (asked != nullptr) {
        writeCodes(std::string(asked->operationCode), "WAIT_INT");
        pending.setState(asked->prompt);
        return true;
    }
    const int32_t prompt = pending.state();
    if (prompt == PendingState::None) {
        writeCodes("ERROR", "KW_ERR");
        return false;
    }
    if (prompt == PendingState::ResetConfirmation) {
        if (answerResetQuestion(state(), "CF_REST", word) == HandlerAnswer::ResetConfirmed) setDefaultConfig();
        pending.clearState();
        return false;
    }
    const ConfigSetting* answered =
        findRow(configSettings, [&](const ConfigSetting& row) { return row.prompt == prompt; });
    if (answered != nullptr) {
        state().setOperationCode(std::string(answered->operationCode));
        state().setErrorCode(isDigitsOnly(word) ? answered->store(*this, word) : "NOT_NUM");
    }
    pending.clearState();
    return true;
}
