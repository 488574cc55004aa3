/*
 * Cuts console lines into words and recognises console commands. LineWords walks a line by its
 * position, and atEnd skips blanks before each word; splitWords runs it twice, once to count the
 * words and once to copy them. Each is...Word predicate compares a word, ignoring case, with one
 * command_words list. The register predicates first require a final letter through
 * registerIndexOf, then compare what comes before it with the prefixes.
 */
#include "console/command_words.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/literal_text.h"

namespace {

// Space and tab to carriage return (0x09 to 0x0D), one bit each.
constexpr uint64_t separatorBits = (uint64_t{1} << 0x20) | (uint64_t{0x1F} << 0x09);

bool isSeparator(const char& c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes above 0x20 are refused before the shift, which also keeps the shift below 64. For
    // example, line feed (0x0A) lies in the run from 0x09, while '!' (0x21) is refused at once.
    return byte <= 0x20 && ((separatorBits >> byte) & 1) != 0;
}

bool isOneOf(const std::string_view& word, const std::span<const std::string_view> accepted)
{
    // Returns at the first match; an empty list accepts no word.
    for (const std::string_view& candidate : accepted)
        if (literal_text::equalsIgnoringCase(word, candidate)) return true;
    return false;
}

// Compared in place: each of the nine register tests runs on every word that
// is no literal or keyword, so none of them copies the word.
bool isRegisterForm(const std::string_view& word, const std::span<const std::string_view> prefixes)
{
    // registerIndexOf already demands at least two bytes and a final letter, so the prefix left
    // after dropping that letter is never empty. For example, "strB" leaves "str" and "++rA"
    // leaves "++r".
    if (registerIndexOf(word) < 0) return false;
    const std::string_view prefix(word.data(), word.size() - 1);
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string_view& candidate) {
        return literal_text::equalsIgnoringCase(prefix, candidate);
    });
}

}  // namespace

bool LineWords::atEnd()
{
    // Moves position past the blanks as well, so next always starts on a word's first byte.
    std::string_view::size_type i = position;
    while (i < text.size() && isSeparator(text[i])) ++i;
    position = i;
    return i == text.size();
}

// A word that begins with a quote runs to the next quote, separators and all
// (or to the end of the line); any other word runs to the next separator.
bool LineWords::next(std::string_view& word)
{
    if (atEnd()) return false;
    const std::string_view::size_type start = position;
    std::string_view::size_type end = start + 1;
    // For example, `"a b" c` yields `"a b"` and then `c`, and an unclosed `"ab` runs to the end. A
    // closing quote ends the word even when no blank follows, so `"a"b` yields `"a"` and then `b`.
    if (text[start] == '"') {
        end = text.find('"', end);
        end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
        while (end < text.size() && !isSeparator(text[end])) ++end;
    }
    position = end;
    word = std::string_view(text.data() + start, end - start);
    return true;
}

std::vector<std::string> splitWords(const std::string& line)
{
    // Counted first: a long line would otherwise move its words to a larger
    // list a dozen times over.
    std::size_t count = 0;
    std::string_view word;
    // The views point into `line`, which outlives both passes. emplace_back turns each view into a
    // string of its own.
    for (LineWords counted(line); counted.next(word);) ++count;
    std::vector<std::string> words;
    words.reserve(count);
    for (LineWords taken(line); taken.next(word);) words.emplace_back(word);
    return words;
}

bool isExitWord(const std::string_view& word) { return isOneOf(word, command_words::exit); }
bool isCalcModeWord(const std::string_view& word) { return isOneOf(word, command_words::calcMode); }
bool isConfigWord(const std::string_view& word) { return isOneOf(word, command_words::config); }
bool isVersionWord(const std::string_view& word) { return isOneOf(word, command_words::version); }
bool isViewWord(const std::string_view& word) { return isOneOf(word, command_words::view); }
bool isUndoWord(const std::string_view& word) { return isOneOf(word, command_words::undo); }
bool isRedoWord(const std::string_view& word) { return isOneOf(word, command_words::redo); }
bool isJsonWord(const std::string_view& word) { return isOneOf(word, command_words::json); }
bool isRunWord(const std::string_view& word) { return isOneOf(word, command_words::run); }
bool isResetWord(const std::string_view& word) { return isOneOf(word, command_words::reset); }
bool isDigitWord(const std::string_view& word) { return isOneOf(word, command_words::digit); }
bool isYesWord(const std::string_view& word) { return isOneOf(word, command_words::yes); }
bool isNoWord(const std::string_view& word) { return isOneOf(word, command_words::no); }
bool isConvertWord(const std::string_view& word) { return isOneOf(word, command_words::convert); }
bool isRepeatConversionWord(const std::string_view& word) { return isOneOf(word, command_words::repeatConversion); }
bool isLoadWord(const std::string_view& word) { return isOneOf(word, command_words::load); }
bool isSaveWord(const std::string_view& word) { return isOneOf(word, command_words::save); }

bool isStoreRegisterWord(const std::string_view& word) { return isRegisterForm(word, command_words::storeRegister); }
bool isLoadRegisterWord(const std::string_view& word) { return isRegisterForm(word, command_words::loadRegister); }
bool isDeleteRegisterWord(const std::string_view& word) { return isRegisterForm(word, command_words::deleteRegister); }
bool isIncrementRegisterWord(const std::string_view& word)
{
    return isRegisterForm(word, command_words::incrementRegister);
}
bool isDecrementRegisterWord(const std::string_view& word)
{
    return isRegisterForm(word, command_words::decrementRegister);
}
bool isAddRegisterWord(const std::string_view& word) { return isRegisterForm(word, command_words::addRegister); }
bool isSubtractRegisterWord(const std::string_view& word)
{
    return isRegisterForm(word, command_words::subtractRegister);
}
bool isMultiplyRegisterWord(const std::string_view& word)
{
    return isRegisterForm(word, command_words::multiplyRegister);
}
bool isDivideRegisterWord(const std::string_view& word) { return isRegisterForm(word, command_words::divideRegister); }

int32_t registerIndexOf(const std::string_view& word)
{
    // A single byte, even a letter such as "a", names no register, so it is never a register
    // command.
    if (word.size() < 2) return -1;
    const char letter = word.back();
    // Either case gives the same index, so "ldrC" and "ldrc" both give 2.
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    return -1;
}
