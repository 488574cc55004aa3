// The display-mode words, taken as a line of their own: each setting with how
// it is read and set, and for each of its values the words that choose it, the
// operation code they write and how the status lines show the value.

#include "console/display_modes.h"

#include <array>
#include <span>

#include "console/command_tables.h"

namespace {

// One value of a setting: the words that choose it (none for a value that no
// word chooses), the operation code written when it is chosen, and its text on
// the status lines.
struct ModeChoice {
    int32_t value;
    std::array<std::string_view, 2> words;
    std::string_view code;
    std::string_view statusText;
};

// A setting and its values. A toggle has two, off first: its words switch the
// setting on when it stands at off, and back to off otherwise.
struct DisplayMode {
    int32_t (*get)(const DisplayModes& modes);
    void (*set)(const DisplayModes& modes, const int32_t& value);
    std::span<const ModeChoice> choices;
    bool toggles = false;
};

constexpr ModeChoice rationalChoices[] = {
    {RationalDisplay::AutoDecimal, {"ad"}, "M_AD", "(AD) "},
    {RationalDisplay::ForceDecimal, {"fd"}, "M_FD", "(FD) "},
    {RationalDisplay::ForceFractional, {"ff"}, "M_FF", "(FF) "},
};
constexpr DisplayMode rationalDisplay{
    [](const DisplayModes& m) { return m.formatter.rationalDisplay(); },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.setRationalDisplay(value); }, rationalChoices};

constexpr ModeChoice angleChoices[] = {
    {AngleMode::Degree, {"deg"}, "M_ADEG", "(Deg) "},
    {AngleMode::Radian, {"rad"}, "M_ARAD", "(Rad) "},
    {AngleMode::Grad, {"gra", "grad"}, "M_AGRA", "(Gra) "},
};
constexpr DisplayMode angleMode{[](const DisplayModes& m) { return m.angleMode; },
                                [](const DisplayModes& m, const int32_t& value) { m.angleMode = value; }, angleChoices};

constexpr ModeChoice floatingChoices[] = {
    {FloatingMode::Std, {"std"}, "M_FSTD", "Std: "},
    {FloatingMode::Fix, {"fix"}, "M_FFIX", "Fix: "},
    {FloatingMode::Sci, {"sci"}, "M_FSCI", "Sci: "},
    {FloatingMode::Eng, {"eng"}, "M_FENG", "Eng: "},
};
constexpr DisplayMode floatingMode{
    [](const DisplayModes& m) { return m.formatter.floatingDisplay().mode(); },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.floatingDisplay().setMode(value); }, floatingChoices};

// The type column is not on the status lines.
constexpr ModeChoice typeChoices[] = {
    {TypeDisplay::Off, {}, "M_TOFF", ""},
    {TypeDisplay::Long, {"type"}, "M_TLNG", ""},
};
constexpr DisplayMode typeDisplay{
    [](const DisplayModes& m) { return m.formatter.typeDisplay(); },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.setTypeDisplay(value); }, typeChoices, true};

constexpr ModeChoice registersChoices[] = {
    {0, {}, "M_ROFF", ""},
    {1, {"register", "reg"}, "M_RON", "[Reg] "},
};
constexpr DisplayMode registersShown{
    [](const DisplayModes& m) { return int32_t{m.display.registersShown()}; },
    [](const DisplayModes& m, const int32_t& value) { m.display.setRegistersShown(value != 0); }, registersChoices,
    true};

// The Euler form shows the angle unit of pi-radian inside its own brackets.
constexpr ModeChoice eulerChoices[] = {
    {0, {}, "M_EOFF", ""},
    {1, {"euler", "eul"}, "M_EON", "[Eul"},
};
constexpr DisplayMode eulerDisplay{
    [](const DisplayModes& m) { return int32_t{m.formatter.isEuler()}; },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.setEuler(value != 0); }, eulerChoices, true};

constexpr ModeChoice piRadianChoices[] = {
    {0, {}, "M_POFF", ""},
    {1, {"pirad", "prad"}, "M_PON", "(Pi)"},
};
constexpr DisplayMode piRadianDisplay{
    [](const DisplayModes& m) { return int32_t{m.formatter.isPiRadian()}; },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.setPiRadian(value != 0); }, piRadianChoices, true};

constexpr ModeChoice fractionChoices[] = {
    {FractionStyle::Provisional, {}, "M_PROV", ""},
    {FractionStyle::Mixed, {"fraction", "frac"}, "M_MIX", "[i.a/b] "},
};
constexpr DisplayMode fractionStyle{
    [](const DisplayModes& m) { return m.formatter.fractionStyle(); },
    [](const DisplayModes& m, const int32_t& value) { m.formatter.setFractionStyle(value); }, fractionChoices, true};

constexpr ModeChoice radixChoices[] = {
    {DisplayRadix::Bin, {"bin"}, "M_BIN", "(Bin) "},    {DisplayRadix::Oct, {"oct"}, "M_OCT", "(Oct) "},
    {DisplayRadix::Sdec, {"sdec"}, "M_DEC", "(Sdec) "}, {DisplayRadix::Udec, {"udec"}, "M_UDEC", "(Udec) "},
    {DisplayRadix::Hex, {"hex"}, "M_HEX", "(Hex) "},
};
constexpr DisplayMode binaryRadix{[](const DisplayModes& m) { return m.formatter.radix(); },
                                  [](const DisplayModes& m, const int32_t& value) { m.formatter.setRadix(value); },
                                  radixChoices};

constexpr ModeChoice wordSizeChoices[] = {
    {WordSize::Byte, {"byte"}, "M_BYT", "(Byte) "},
    {WordSize::Word, {"word"}, "M_WRD", "(Word) "},
    {WordSize::Dword, {"dword"}, "M_DWD", "(Dword) "},
    {WordSize::Qword, {"qword"}, "M_QWD", "(Qword) "},
};
constexpr DisplayMode wordSize{
    [](const DisplayModes& m) { return int32_t{m.wordSize.get()}; },
    [](const DisplayModes& m, const int32_t& value) { m.wordSize.set(static_cast<WordSize::Width>(value)); },
    wordSizeChoices};

// Every setting a word switches, in the order of the word reference.
constexpr const DisplayMode* displayModes[] = {
    &rationalDisplay, &angleMode,       &floatingMode,  &typeDisplay, &registersShown,
    &eulerDisplay,    &piRadianDisplay, &fractionStyle, &binaryRadix, &wordSize,
};

// A flag of the first status line. While it shows, `inner` follows inside its
// brackets, which `closing` then ends.
struct StatusFlag {
    const DisplayMode* mode;
    const DisplayMode* inner = nullptr;
    std::string_view closing = {};
};

// The first status line, in order.
constexpr StatusFlag statusFlags[] = {
    {&rationalDisplay}, {&angleMode},      {&binaryRadix},
    {&wordSize},        {&registersShown}, {&eulerDisplay, &piRadianDisplay, "] "},
    {&fractionStyle},
};

bool choosesBy(const ModeChoice& choice, const std::string& word)
{
    for (const std::string_view name : choice.words)
        if (!name.empty() && name == word) return true;
    return false;
}

std::string_view statusTextOf(const DisplayMode& mode, const DisplayModes& modes)
{
    const int32_t value = mode.get(modes);
    for (const ModeChoice& choice : mode.choices)
        if (choice.value == value) return choice.statusText;
    return settingError;
}

void choose(const DisplayMode& mode, const ModeChoice& choice, const DisplayModes& modes, CalculatorState& state)
{
    const ModeChoice& off = mode.choices.front();
    const ModeChoice& chosen = mode.toggles && mode.get(modes) != off.value ? off : choice;
    mode.set(modes, chosen.value);
    state.setOperationCode(std::string(chosen.code));
}

}  // namespace

HandlerAnswer switchMode(const DisplayModes& modes, CalculatorState& state, const std::string& word)
{
    for (const DisplayMode* mode : displayModes) {
        for (const ModeChoice& choice : mode->choices) {
            if (!choosesBy(choice, word)) continue;
            choose(*mode, choice, modes, state);
            return HandlerAnswer::Handled;
        }
    }
    return HandlerAnswer::NotMine;
}

std::string statusFlagsText(const DisplayModes& modes)
{
    std::string text;
    for (const StatusFlag& flag : statusFlags) {
        const std::string_view flagText = statusTextOf(*flag.mode, modes);
        text += flagText;
        if (flag.inner == nullptr || flagText.empty()) continue;
        text += statusTextOf(*flag.inner, modes);
        text += flag.closing;
    }
    return text;
}

std::string floatingModeStatusText(const DisplayModes& modes) { return std::string(statusTextOf(floatingMode, modes)); }

std::vector<CommandWordCode> displayModeWordCodes()
{
    std::vector<CommandWordCode> words;
    for (const DisplayMode* mode : displayModes) {
        const std::string_view offCode = mode->toggles ? mode->choices.front().code : std::string_view{};
        for (const ModeChoice& choice : mode->choices)
            for (const std::string_view word : choice.words)
                if (!word.empty()) words.push_back({word, choice.code, offCode});
    }
    return words;
}
