#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/literal_text.h"

// Cuts a line into words at blanks (space, tab, line feed, vertical tab, form
// feed, carriage return). A word that begins with a double quote runs to the
// next double quote, both quotes and any blanks between them included; an
// unclosed one runs to the end of the line.
std::vector<std::string> splitWords(const std::string& line);

// The same words one after another, each a view into the line: a long line is
// walked without a copy of its words.
class LineWords {
public:
    explicit LineWords(const std::string_view& line) : text(line) {}

    // Takes the next word; false at the end of the line.
    bool next(std::string_view& word);
    // Whether no word follows the ones taken.
    bool atEnd();

private:
    std::string_view text;
    std::string_view::size_type position = 0;
};

// The words of each console command; its predicate below accepts exactly
// these, in any case.
namespace command_words {
inline constexpr std::string_view exit[] = {"exit", "quit", "q"};
inline constexpr std::string_view calcMode[] = {"vornix", "calc"};
inline constexpr std::string_view config[] = {"config", "cfg"};
inline constexpr std::string_view version[] = {"version", "ver"};
inline constexpr std::string_view view[] = {"view", "v"};
inline constexpr std::string_view undo[] = {"undo", "u"};
inline constexpr std::string_view redo[] = {"redo", "r"};
inline constexpr std::string_view json[] = {"json", "out"};
inline constexpr std::string_view run[] = {"run"};
inline constexpr std::string_view reset[] = {"reset", "rst"};
inline constexpr std::string_view digit[] = {"digit", "disp"};
inline constexpr std::string_view yes[] = {"yes", "y"};
inline constexpr std::string_view no[] = {"no", "n"};
inline constexpr std::string_view convert[] = {"conv", "cv"};
inline constexpr std::string_view repeatConversion[] = {"rec", "z"};
inline constexpr std::string_view load[] = {"load"};
inline constexpr std::string_view save[] = {"save"};

// The prefixes of the register commands, each directly followed by the letter
// of a register.
inline constexpr std::string_view storeRegister[] = {"str"};
inline constexpr std::string_view loadRegister[] = {"ldr"};
inline constexpr std::string_view deleteRegister[] = {"delr"};
inline constexpr std::string_view incrementRegister[] = {"ir", "++r"};
inline constexpr std::string_view decrementRegister[] = {"dr", "--r"};
inline constexpr std::string_view addRegister[] = {"+r", "addr"};
inline constexpr std::string_view subtractRegister[] = {"-r", "subr"};
inline constexpr std::string_view multiplyRegister[] = {"*r", "mulr"};
inline constexpr std::string_view divideRegister[] = {"/r", "divr"};
}  // namespace command_words

// Console words, found in any case.
bool isExitWord(const std::string_view& word);
bool isCalcModeWord(const std::string_view& word);
bool isConfigWord(const std::string_view& word);
bool isVersionWord(const std::string_view& word);
bool isViewWord(const std::string_view& word);
bool isUndoWord(const std::string_view& word);
bool isRedoWord(const std::string_view& word);
bool isJsonWord(const std::string_view& word);
bool isRunWord(const std::string_view& word);
bool isResetWord(const std::string_view& word);
bool isDigitWord(const std::string_view& word);
bool isYesWord(const std::string_view& word);
bool isNoWord(const std::string_view& word);
bool isConvertWord(const std::string_view& word);
bool isRepeatConversionWord(const std::string_view& word);
bool isLoadWord(const std::string_view& word);
bool isSaveWord(const std::string_view& word);
// The first bytes, in either case, of the words that ask a question (reset,
// digit count, conversion and its repetition).
inline constexpr std::array<bool, 256> questionFirstBytes = [] {
    std::array<bool, 256> bytes{};
    using Words = std::span<const std::string_view>;
    for (const Words words : {Words(command_words::reset), Words(command_words::digit), Words(command_words::convert),
                              Words(command_words::repeatConversion)}) {
        for (const std::string_view questionWord : words) {
            const char first = literal_text::lower(questionWord.front());
            bytes[static_cast<unsigned char>(first)] = true;
            if (first >= 'a' && first <= 'z') bytes[static_cast<unsigned char>(first - 'a' + 'A')] = true;
        }
    }
    return bytes;
}();

// False when the word's first byte begins none of the words that ask a
// question, in any case. Inline: every word of a line asks it.
inline bool mayStartQuestion(const std::string_view& word)
{
    return word.empty() || questionFirstBytes[static_cast<unsigned char>(word.front())];
}

// Register commands: a command prefix directly followed by a register letter.
bool isStoreRegisterWord(const std::string_view& word);
bool isLoadRegisterWord(const std::string_view& word);
bool isDeleteRegisterWord(const std::string_view& word);
bool isIncrementRegisterWord(const std::string_view& word);
bool isDecrementRegisterWord(const std::string_view& word);
bool isAddRegisterWord(const std::string_view& word);
bool isSubtractRegisterWord(const std::string_view& word);
bool isMultiplyRegisterWord(const std::string_view& word);
bool isDivideRegisterWord(const std::string_view& word);

// The register named by the last letter of the word, 0 (A) to 25 (Z); -1 for a
// word shorter than two bytes or ending in anything but a letter.
int32_t registerIndexOf(const std::string_view& word);
