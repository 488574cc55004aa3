#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Cuts a line into words at blanks (space, tab, line feed, vertical tab, form
// feed, carriage return). A word that begins with a double quote runs to the
// next double quote, both quotes and any blanks between them included; an
// unclosed one runs to the end of the line.
std::vector<std::string> splitWords(const std::string& line);

// Console words, found in any case.
bool isExitWord(const std::string& word);
bool isCalcModeWord(const std::string& word);
bool isConfigWord(const std::string& word);
bool isVersionWord(const std::string& word);
bool isViewWord(const std::string& word);
bool isUndoWord(const std::string& word);
bool isRedoWord(const std::string& word);
bool isJsonWord(const std::string& word);
bool isRunWord(const std::string& word);
bool isResetWord(const std::string& word);
bool isDigitWord(const std::string& word);
bool isYesWord(const std::string& word);
bool isNoWord(const std::string& word);
bool isConvertWord(const std::string& word);
bool isRepeatConversionWord(const std::string& word);

// Register commands: a command prefix directly followed by a register letter.
bool isStoreRegisterWord(const std::string& word);
bool isLoadRegisterWord(const std::string& word);
bool isDeleteRegisterWord(const std::string& word);
bool isIncrementRegisterWord(const std::string& word);
bool isDecrementRegisterWord(const std::string& word);
bool isAddRegisterWord(const std::string& word);
bool isSubtractRegisterWord(const std::string& word);
bool isMultiplyRegisterWord(const std::string& word);
bool isDivideRegisterWord(const std::string& word);

// The register named by the last letter of the word, 0 (A) to 25 (Z); -1 for a
// word shorter than two bytes or ending in anything but a letter.
int32_t registerIndexOf(const std::string& word);
