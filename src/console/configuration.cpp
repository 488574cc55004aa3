// Configuration mode and the file "config".

#include "console/configuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "console/command_tables.h"
#include "console/command_words.h"
#include "console/reset_and_digits.h"
#include "console/setting_bounds.h"
#include "console/table_rows.h"
#include "console/whole_file.h"
#include "text/literal_classifier.h"
#include "text/string_converter.h"

namespace {

constexpr uint64_t defaultHistorySize = 10;
constexpr uint64_t defaultDisplayLines = 11;
constexpr int32_t defaultDisplayWidth = 79;

// Stores the value of a digits-only text and answers its bound code; throws
// StringConverter::Failure when the number does not fit the setting's type.
std::string storeHistorySize(const StoredSettings& settings, const std::string& digits)
{
    const uint64_t size = StringConverter::toSize(digits);
    settings.history.setLimit(size);
    // 0 is kept: it switches undo off.
    return size == 0 ? "S_MIN" : "S_NRM";
}

std::string storeDisplayWidth(const StoredSettings& settings, const std::string& digits)
{
    const int32_t width = StringConverter::toInt(digits);
    settings.display.setWidth(width);
    return boundCode(width, DisplaySettings::minWidth, DisplaySettings::maxWidth);
}

std::string storeDisplayLines(const StoredSettings& settings, const std::string& digits)
{
    const uint64_t lines = StringConverter::toSize(digits);
    settings.display.setLines(lines);
    return boundCode(lines, DisplaySettings::minLines, DisplaySettings::maxLines);
}

std::string historySizeText(const StoredSettings& settings) { return std::to_string(settings.history.historySize()); }
std::string displayWidthText(const StoredSettings& settings) { return std::to_string(settings.display.width()); }
std::string displayLinesText(const StoredSettings& settings) { return std::to_string(settings.display.lines()); }

// One stored setting: its command and prompt in configuration mode, its line
// in the file and on the error stream.
struct ConfigSetting {
    std::string_view command;
    std::string_view operationCode;
    int32_t prompt;
    std::string_view fileKey;
    std::string_view printLabel;
    std::string (*store)(const StoredSettings& settings, const std::string& digits);
    std::string (*valueText)(const StoredSettings& settings);
};

// In the order of the file.
constexpr ConfigSetting configSettings[] = {
    {"hist", "CF_HIST", PendingState::HistorySize, "hist,", "  HISTORY SIZE: ", storeHistorySize, historySizeText},
    {"width", "CF_WIDT", PendingState::DisplayWidth, "widt,", " DISPLAY WIDTH: ", storeDisplayWidth, displayWidthText},
    {"lines", "CF_LINE", PendingState::DisplayLines, "line,", " DISPLAY LINES: ", storeDisplayLines, displayLinesText},
};

// False for a bad line.
bool loadConfigLine(const StoredSettings& settings, const std::string& line)
{
    if (line.empty()) return false;
    if (line.front() == '#') return true;
    const ConfigSetting* setting =
        findRow(configSettings, [&](const ConfigSetting& row) { return line.starts_with(row.fileKey); });
    if (setting == nullptr) return false;
    const std::string digits = line.substr(setting->fileKey.size());
    if (!isDigitsOnly(digits)) return false;
    setting->store(settings, digits);
    return true;
}

using ConfigBuffer = std::array<char, configFileBound + 1>;

// The size of the regular file open at the descriptor, its bytes read into
// the buffer; none when it is no regular file, cannot be read or is longer
// than the bound.
std::optional<std::size_t> readRegularFile(const int& descriptor, ConfigBuffer& buffer)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::size_t size = 0;
    // One byte past the bound at most, enough to tell a longer file.
    while (size < buffer.size()) {
        const ssize_t count = ::read(descriptor, buffer.data() + size, buffer.size() - size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        size += static_cast<std::size_t>(count);
    }
    if (size > configFileBound) return std::nullopt;
    return size;
}

enum class ConfigFound { Nothing, BadFile, File };

struct ConfigFile {
    ConfigFound found;
    std::string bytes;
};

// Only a "config" that does not exist is no failure: one that cannot be read
// or is no regular file is a bad file. It is opened without blocking, so that
// a FIFO of that name cannot hold the run, and without becoming the
// controlling terminal should it be one; a link is followed, since a user
// may link their config.
ConfigFile readConfigFile()
{
    const int descriptor = ::open(configFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return {errno == ENOENT ? ConfigFound::Nothing : ConfigFound::BadFile, {}};
    ConfigBuffer buffer;
    const std::optional<std::size_t> size = readRegularFile(descriptor, buffer);
    ::close(descriptor);
    if (!size) return {ConfigFound::BadFile, {}};
    // Taken only now, so that memory running out here leaves no file open.
    return {ConfigFound::File, std::string(buffer.data(), *size)};
}

// What configuration mode works on.
struct ConfigMode {
    CalculatorState& state;
    PendingInput& pending;
    const StoredSettings& settings;
};

// "load", "save" and "reset": one-word lines only.
bool handleConfigCommand(const ConfigMode& mode, const std::string& word)
{
    // Memory running out on the way is a load or save that failed.
    if (isLoadWord(word)) {
        mode.state.writeCodes("CF_LOAD",
                              refuseWhenOutOfMemory(mode.state, 1, [&] { return loadConfigFile(mode.settings); }) == 0
                                  ? "LOADED"
                                  : "LD_ERR");
    } else if (isSaveWord(word)) {
        mode.state.writeCodes("CF_SAVE",
                              refuseWhenOutOfMemory(mode.state, 1, [&] { return saveConfigFile(mode.settings); }) == 0
                                  ? "SAVED"
                                  : "SV_ERR");
    } else if (isResetWord(word)) {
        mode.state.writeCodes("CF_REST", "CNFM");
        mode.pending.setState(PendingState::ResetConfirmation);
    } else {
        return false;
    }
    return true;
}

// A setting's command asks for its number; any other word answers the
// question pending. False when the line stops here.
bool handleConfigWord(const ConfigMode& mode, const std::string& word)
{
    CalculatorState& state = mode.state;
    PendingInput& pending = mode.pending;
    const std::string lowerWord = toLowerCopy(word);
    const ConfigSetting* asked =
        findRow(configSettings, [&](const ConfigSetting& row) { return row.command == lowerWord; });
    if (asked != nullptr) {
        state.writeCodes(std::string(asked->operationCode), "WAIT_INT");
        pending.setState(asked->prompt);
        return true;
    }
    const int32_t prompt = pending.state();
    if (prompt == PendingState::None) {
        state.writeCodes("ERROR", "KW_ERR");
        return false;
    }
    if (prompt == PendingState::ResetConfirmation) {
        if (answerResetQuestion(state, "CF_REST", word) == HandlerAnswer::ResetConfirmed)
            applyDefaultSettings(mode.settings);
        pending.clearState();
        return false;
    }
    const ConfigSetting* answered =
        findRow(configSettings, [&](const ConfigSetting& row) { return row.prompt == prompt; });
    if (answered != nullptr)
        state.writeCodes(std::string(answered->operationCode),
                         isDigitsOnly(word) ? answered->store(mode.settings, word) : "NOT_NUM");
    pending.clearState();
    return true;
}

// Any other exception goes on to the line processor, which reports it and ends the run.
void handleConfigTokens(const ConfigMode& mode, const std::vector<std::string>& words, MemoryPolicy& memory)
{
    for (const std::string& word : words) {
        try {
            // Empty when memory ran out: the word is refused, the words before
            // stay done, and a question it may have answered goes.
            const std::optional<bool> goesOn = refuseWhenOutOfMemory(mode.state, std::optional<bool>(), [&] {
                return memory.withRoom([&] { return std::optional<bool>(handleConfigWord(mode, word)); });
            });
            if (!goesOn) mode.pending.clearState();
            if (!goesOn.value_or(false)) return;
        } catch (const StringConverter::Failure&) {
            // The question stays, so the next word is taken as the number again.
            mode.state.writeCodes("ERROR", "ERR_IN");
            return;
        }
    }
}

}  // namespace

std::vector<CommandWordCode> configSettingWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const ConfigSetting& setting : configSettings) words.push_back({setting.command, setting.operationCode, {}});
    return words;
}

void applyDefaultSettings(const StoredSettings& settings)
{
    settings.history.setLimit(defaultHistorySize);
    settings.display.setLines(defaultDisplayLines);
    settings.display.setWidth(defaultDisplayWidth);
}

int32_t loadConfigFile(const StoredSettings& settings)
{
    const ConfigFile file = readConfigFile();
    if (file.found == ConfigFound::Nothing) return 0;
    if (file.found == ConfigFound::BadFile) return 1;
    std::istringstream lines(file.bytes);
    std::string line;
    try {
        while (std::getline(lines, line)) {
            // A file written with CRLF line ends reads like one with LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!loadConfigLine(settings, line)) return 1;
        }
    } catch (const StringConverter::Failure&) {
        return 1;
    }
    return 0;
}

int32_t saveConfigFile(const StoredSettings& settings)
{
    // A failed save never leaves a truncated "config".
    const bool failed = writeFileWhole(configFileName, [&](std::ostream& file) {
        file << "#TARVIK CONFIG\n#DO NOT CHANGE\n";
        for (const ConfigSetting& setting : configSettings)
            file << setting.fileKey << setting.valueText(settings) << '\n';
        return !file;
    });
    return failed ? 1 : 0;
}

void printConfigSettings(const StoredSettings& settings)
{
    for (const ConfigSetting& setting : configSettings)
        std::cerr << setting.printLabel << setting.valueText(settings) << '\n';
}

void handleConfigLine(CalculatorState& state, PendingInput& pending, const StoredSettings& settings,
                      const std::vector<std::string>& words, MemoryPolicy& memory)
{
    if (words.empty()) {
        state.writeCodes("CF_NOP", "NO_ERROR");
        pending.clearState();
        return;
    }
    const ConfigMode mode{state, pending, settings};
    if (words.size() == 1) {
        const std::string lowerWord = memory.withRoom([&] { return toLowerCopy(words.front()); });
        if (handleConfigCommand(mode, lowerWord)) return;
    }
    handleConfigTokens(mode, words, memory);
}
