// Writes docs/words.md, the reference of every word the calculator knows, on
// standard output. Everything listed comes from the tables the program itself
// uses, so the reference cannot drift from the program: tools/check runs this
// program and fails when the committed file differs. What each operation takes
// from the stack and leaves on it comes from operator_effects.def, a row beside
// each catalogue class; tools/check also runs every example of the reference
// through the program (tools/check_examples).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/command_tables.h"
#include "console/command_words.h"
#include "console/console_session.h"
#include "console/display_settings.h"
#include "engine/calculator/keyword_table.h"
#include "engine/elements/element.h"
#include "engine/operators/stack_operator.h"
#include "engine/state/calculator_state.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"
#include "tables/prefix_tables.h"
#include "tables/status_texts.h"
#include "tables/units.h"

namespace {

// --- Markdown

// A table cell: a pipe would end the cell, even inside a code span.
std::string cell(std::string_view text)
{
    // Puts a backslash before each '|' and leaves every other character as it is. "a|b" becomes
    // "a\|b", which Markdown reads as one cell.
    std::string escaped;
    for (const char c : text) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The backticks are added before escaping, so a pipe inside the code span is escaped too. The
// keyword "|" becomes "`\|`".
std::string code(std::string_view text) { return cell("`" + std::string(text) + "`"); }

// Joins code spans with ", ". An empty word list gives an empty cell.
std::string codeList(const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ", ") + code(word);
    return list;
}

// Copies the views into strings so that both overloads share one way of joining.
std::string codeList(std::span<const std::string_view> words)
{
    return codeList(std::vector<std::string>(words.begin(), words.end()));
}

// Writes the header line and the rule of dashes below it. {"a", "b"} gives "| a | b |" and
// "|---|---|". Column names are written without escaping.
void tableHead(std::initializer_list<std::string_view> columns)
{
    std::string head = "|";
    std::string rule = "|";
    for (const std::string_view column : columns) {
        head += " " + std::string(column) + " |";
        rule += "---|";
    }
    std::cout << head << '\n' << rule << '\n';
}

// Cells are written as given, so callers escape them first through cell or code. The caller must
// also give as many cells as the head has columns.
void tableRow(std::initializer_list<std::string> cells)
{
    std::string row = "|";
    for (const std::string& text : cells) row += " " + text + " |";
    std::cout << row << '\n';
}

// --- values and titles

std::string title(const std::string& operationCode)
{
    // A code without a title throws instead of leaving a blank cell. main then fails the run, and
    // tools/check with it.
    const auto found = operationTitles().find(operationCode);
    if (found == operationTitles().end()) throw std::runtime_error("no title for the operation code " + operationCode);
    return found->second;
}

// The shortest text that reads back as the same double.
std::string shortestText(const double& value)
{
    // std::to_chars in general format with no precision writes the shortest text that reads back
    // as the same double: 0.1 prints as "0.1", not as seventeen digits. The 64-byte buffer holds
    // any double.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return {buffer, result.ptr};
}

// A fraction whose decimal expansion ends, written out; empty for any other.
std::string terminatingDecimal(const int64_t& numerator, const int64_t& denominator)
{
    // Long division, one digit at a time, for at most 18 digits. 1/8 gives "0.125". 127/30000 is
    // 0.004233..., whose 3s never end, so it returns empty and valueText writes the fraction
    // instead. A negative numerator or a non-positive denominator also returns empty. Capping the
    // denominator at INT64_MAX/10 keeps remainder × 10 within int64_t, because the remainder is
    // always below the denominator.
    constexpr int maxDigits = 18;
    if (numerator < 0 || denominator <= 0 || denominator > INT64_MAX / 10) return {};
    std::string text = std::to_string(numerator / denominator);
    int64_t remainder = numerator % denominator;
    // The point is written only when there is a remainder, so 6/2 gives "3".
    if (remainder != 0) text += '.';
    for (int digits = 0; remainder != 0; ++digits) {
        if (digits == maxDigits) return {};
        remainder *= 10;
        text += static_cast<char>('0' + remainder / denominator);
        remainder %= denominator;
    }
    return text;
}

// The exact value of a table entry: an integer, a decimal fraction, a fraction
// or a double.
std::string valueText(const engine::ElementPtr& element)
{
    // These texts are exact. Integers print every digit and Floatings print as round-trip text. A
    // Rational prints as a decimal when it terminates in 18 digits and as n/d otherwise.
    // unitNotesById compares notes against this exact text, so a note must use the same form.
    if (element->isType(engine::ElementType::Integer))
        return std::to_string(engine::as<engine::Integer>(element).getValue());
    if (element->isType(engine::ElementType::Floating))
        return shortestText(engine::as<engine::Floating>(element).getValue());
    if (element->isType(engine::ElementType::Rational)) {
        const RationalValue value = engine::as<engine::Rational>(element).getValue();
        const std::string decimal = terminatingDecimal(value.getNumerator(), value.getDenominator());
        if (!decimal.empty()) return decimal;
        return std::to_string(value.getNumerator()) + "/" + std::to_string(value.getDenominator());
    }
    // Any other element type in a constant, paper or unit table stops the run.
    throw std::runtime_error("a table value that is no number");
}

// What an operator says it does: the code it writes as it starts, run here on
// an empty state.
std::string operationCodeOf(engine::StackOperator& stackOperator)
{
    // A fresh state is used for each call. It gets registerCount registers before the operator
    // runs. The code is written as the operator starts, so a failure on the empty stack does not
    // matter, and invokeOperator's outcome is not looked at.
    CalculatorState state;
    state.registers().resize(registerCount);
    invokeOperator(state, &stackOperator);
    return state.operationCode();
}

std::string arityText(const engine::StackOperator& stackOperator)
{
    // Only a GeneralOperator reports an argument count. Every other operator gets an empty arity
    // cell.
    const auto* general = dynamic_cast<const engine::GeneralOperator*>(&stackOperator);
    return general == nullptr ? "" : std::to_string(general->argumentCount());
}

// --- stack effects and examples

// A class of the operator catalogue and its keywords.
struct CatalogueClass {
    std::string_view name;
    std::vector<std::string_view> keywords;
};

// The catalogue rows carry their keywords as a parenthesised list. "WORD_REFERENCE_LIST keywords"
// therefore expands to WORD_REFERENCE_LIST (a, b), which yields a, b inside the braces.
#define WORD_REFERENCE_LIST(...) __VA_ARGS__

// One entry for each row of operator_classes.def, in the file's order. #Class turns the class name
// into text. The count argument of GENERAL_OPERATOR is dropped.
std::vector<CatalogueClass> catalogueClasses()
{
    return {
#define GENERAL_OPERATOR(Class, keywords, count) {#Class, {WORD_REFERENCE_LIST keywords}},
#define PREFIX_OPERATOR(Class, keywords) {#Class, {WORD_REFERENCE_LIST keywords}},
#define RANDOM_OPERATOR(Class, keywords) {#Class, {WORD_REFERENCE_LIST keywords}},
#include "engine/operators/operator_classes.def"
    };
}

struct EffectRow {
    std::string_view className;
    std::string_view effect;
};

// operator_effects.def is included twice with different macros. In this pass OPERATOR_EXAMPLE
// expands to nothing, so the array holds only effect rows, in file order.
const EffectRow effectRows[] = {
#define OPERATOR_EFFECT(Class, effect) {#Class, effect},
#define OPERATOR_EXAMPLE(...)
#include "engine/operators/operator_effects.def"
};

// A line typed on an empty stack and the values it leaves, bottom to top.
struct Example {
    std::string_view line;
    std::vector<std::string_view> stack;
};

struct ExampleRow {
    std::string_view className;
    Example example;
};

// The second pass: effects expand to nothing, and the variadic rest of each example row becomes
// the stack, bottom to top. The vector is built once, on the first call.
const std::vector<ExampleRow>& exampleRows()
{
    static const std::vector<ExampleRow> rows = {
#define OPERATOR_EFFECT(...)
#define OPERATOR_EXAMPLE(Class, line, ...) {#Class, {line, {__VA_ARGS__}}},
#include "engine/operators/operator_effects.def"
    };
    return rows;
}

#undef WORD_REFERENCE_LIST

// Used only in error messages, so a failing check names the file that needs changing.
const char* const effectFile = "src/engine/operators/operator_effects.def";

// Every catalogue class has exactly one effect row, in the catalogue's order,
// and every row names a class.
void checkEffectRows(const std::vector<CatalogueClass>& classes)
{
    // A class name counts only when some catalogue class has exactly that name.
    const auto isClass = [&](const std::string_view& name) {
        return std::any_of(classes.begin(), classes.end(), [&](const auto& found) { return found.name == name; });
    };
    const auto effectCount = [](const std::string_view& name) {
        return std::count_if(std::begin(effectRows), std::end(effectRows),
                             [&](const EffectRow& row) { return row.className == name; });
    };
    const auto requireClass = [&](const std::string_view& kind, const std::string_view& name) {
        if (!isClass(name))
            throw std::runtime_error(std::string(effectFile) + ": the " + std::string(kind) + " row " +
                                     std::string(name) + " names no class of the operator catalogue");
    };
    // Every effect and example row must name a catalogue class, so a misspelt class in the .def
    // stops the run.
    for (const EffectRow& row : effectRows) requireClass("effect", row.className);
    for (const ExampleRow& row : exampleRows()) requireClass("example", row.className);
    // A class with no effect row, or with two, fails, and the message gives the count found.
    for (const CatalogueClass& catalogueClass : classes) {
        const auto count = effectCount(catalogueClass.name);
        if (count != 1)
            throw std::runtime_error(std::string(effectFile) + ": the catalogue class " +
                                     std::string(catalogueClass.name) + " has " + std::to_string(count) +
                                     " effect rows instead of one");
    }
    // The position check comes last because effectsByKeyword pairs effectRows[index] with
    // classes[index]. Without this check a row that is present but out of place would give a
    // keyword another class's effect.
    for (std::size_t index = 0; index < classes.size(); ++index)
        if (effectRows[index].className != classes[index].name)
            throw std::runtime_error(std::string(effectFile) + ": the effect row " +
                                     std::string(effectRows[index].className) + " stands out of the catalogue's order");
}

// What a class's row and examples say, for the keyword that names the class.
struct KeywordEffect {
    std::string effect;
    std::vector<Example> examples;
};

// std::less<> makes the comparator transparent, so find also accepts string views. All keywords of
// a class get copies of the same effect and examples. A keyword named by two classes keeps the
// later class's entry, because operator[] overwrites.
std::map<std::string, KeywordEffect, std::less<>> effectsByKeyword()
{
    const std::vector<CatalogueClass> classes = catalogueClasses();
    // The .def checks run before any table row is written, so a mismatch stops the run before the
    // keywords section gets its rows.
    checkEffectRows(classes);
    std::map<std::string, KeywordEffect, std::less<>> effects;
    for (std::size_t index = 0; index < classes.size(); ++index) {
        KeywordEffect effect{std::string(effectRows[index].effect), {}};
        // A class can have any number of examples, none included. They keep their order in the
        // .def.
        for (const ExampleRow& row : exampleRows())
            if (row.className == classes[index].name) effect.examples.push_back(row.example);
        for (const std::string_view keyword : classes[index].keywords) effects[std::string(keyword)] = effect;
    }
    return effects;
}

// An example as the reference writes it and tools/check_examples reads it:
// the line (or lines, joined by "then"), an arrow, and the values from the
// bottom of the stack to the top, or "empty stack".
std::string exampleText(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& stack)
{
    // ({"deg", "30 sin"}, {"0.5"}) gives "`deg` then `30 sin` → `0.5`". An empty stack ends in
    // "empty stack" instead of code spans. tools/check_examples reads this exact form.
    std::string text;
    for (const std::string_view line : lines) text += (text.empty() ? "" : " then ") + code(line);
    text += " → ";
    if (stack.empty()) return text + "empty stack";
    for (std::size_t index = 0; index < stack.size(); ++index) text += (index == 0 ? "" : ", ") + code(stack[index]);
    return text;
}

// Examples are separated by "; ". A class with no examples gets an empty cell.
std::string examplesText(const std::vector<Example>& examples)
{
    std::string text;
    for (const Example& example : examples)
        text += (text.empty() ? "" : "; ") + exampleText({example.line}, example.stack);
    return text;
}

// --- keywords

// Words that share a key, such as the aliases of one operation: each key once,
// in the order of its first word.
template <typename Key>
using WordGroups = std::vector<std::pair<Key, std::vector<std::string>>>;

// A linear search on the key. A new key is appended at the end, so groups keep the order of their
// first word, and the words in a group keep their input order. Keys A, B, A with the words x, y, z
// give (A: x, z) and (B: y).
template <typename Key>
void addWord(WordGroups<Key>& groups, const Key& key, const std::string_view& word)
{
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& found) { return found.first == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
    group->second.emplace_back(word);
}

// What a keyword's row tells: the operation code and the arity.
using Operation = std::pair<std::string, std::string>;

// Each entry's operator is built only to read its operation code and arity. Keywords of one family
// that share both become one row, so aliases are listed together.
WordGroups<Operation> operationRows(std::span<const engine::KeywordEntry> entries)
{
    WordGroups<Operation> rows;
    for (const engine::KeywordEntry& entry : entries) {
        const std::shared_ptr<engine::StackOperator> stackOperator = entry.makeOperator();
        addWord(rows, {operationCodeOf(*stackOperator), arityText(*stackOperator)}, entry.keyword);
    }
    return rows;
}

void writeKeywords()
{
    // Built once for all families, not once per family.
    const auto effects = effectsByKeyword();
    std::cout << "## Keywords\n\n"
              << engine::keywordTable.size()
              << " keywords, grouped by family. The operation is the title the message line shows; the arity is the\n"
                 "least number of stack entries the operation needs. X is the top entry, Y the one below it, Z the "
                 "one below\n"
                 "Y; the stack effect names what the operation takes, from the deepest entry to X, and what it "
                 "leaves in\n"
                 "their place. The words that work on a block of the stack take its length as X; the folds over the "
                 "whole\n"
                 "stack (`sum`, `avr`, ...) take every entry. Each example is a line typed on an empty stack and "
                 "the stack\n"
                 "it leaves, bottom to top, as the values are shown. A word that fails leaves the stack as it was "
                 "and drops\n"
                 "the rest of its line.\n";
    // A family's heading counts its keywords, while the rows below count operations, so there can
    // be fewer rows than the heading's number.
    for (const engine::KeywordFamily& family : engine::keywordFamilies) {
        std::cout << "\n### " << family.name << " (" << family.entries.size() << ")\n\n";
        tableHead({"keyword", "operation", "arity", "stack effect", "examples"});
        for (const auto& [operation, keywords] : operationRows(family.entries)) {
            // The effect is looked up by the row's first keyword. The other keywords of the row
            // share its operation code and are not looked up.
            const auto found = effects.find(keywords.front());
            if (found == effects.end()) throw std::runtime_error("no stack effect for the keyword " + keywords.front());
            // The arity is written without escaping, since it is only digits or empty.
            tableRow({codeList(keywords), cell(title(operation.first)), operation.second, cell(found->second.effect),
                      examplesText(found->second.examples)});
        }
    }
    std::cout << '\n';
}

// The keywords of the table whose operator writes each operation code.
std::map<std::string, std::vector<std::string>> keywordsByOperationCode()
{
    // Maps each operation code to every keyword whose operator writes it, in the order of the
    // keyword table.
    std::map<std::string, std::vector<std::string>> keywords;
    for (const engine::KeywordEntry& entry : engine::keywordTable)
        keywords[operationCodeOf(*entry.makeOperator())].emplace_back(entry.keyword);
    return keywords;
}

// What an angle word takes and leaves; the unit is the current angle mode's.
const std::map<std::string, std::string_view, std::less<>> angleWordEffects = {
    {"acos", "X: real (−1 to 1 in degrees and grads) or complex (radians) → arccosine"},
    {"arg", "X: complex or real → its argument"},
    {"asin", "X: real (−1 to 1 in degrees and grads) or complex (radians) → arcsine"},
    {"atan", "X: real, infinity or complex (radians) → arctangent"},
    {"cang", "X: angle → the complementary angle, a right angle − X"},
    {"cos", "X: angle (real; complex in radians) → cosine"},
    {"maga", "X: complex → Y: modulus, X: argument"},
    {"mke", "Y: modulus, X: angle (real numbers) → complex Y·cos X + iY·sin X"},
    {"sang", "X: angle → the supplementary angle, a straight angle − X"},
    {"sin", "X: angle (real; complex in radians) → sine"},
    {"tan", "X: angle (real; complex in radians) → tangent"},
};

// For each angle word, the session gives one operator per angle unit. Each operator's code is
// mapped back to the table keywords that write the same code, so the cells name the keyword that
// the word runs in each mode. The cells are then read by the AngleMode values.
void writeAngleWords(const ConsoleSession& session)
{
    std::cout << "## Angle words\n\n"
                 "These words follow the angle mode that `deg`, `rad` and `grad` set (radian at start); each runs "
                 "the\n"
                 "keyword of the table for that unit, so angles in and out are in the unit of the mode. Example: "
              << exampleText({"deg", "30 sin"}, {"0.5"}) << ".\n\n";
    tableHead({"word", "stack effect", "degree", "radian", "grad"});
    // Built once here. keywords.at throws, and so stops the run, for an angle operator whose code
    // no table keyword writes.
    const auto keywords = keywordsByOperationCode();
    for (const auto& [word, operators] : session.angleOperators()) {
        const auto effect = angleWordEffects.find(word);
        // Every angle word needs a written effect in angleWordEffects. A new angle word stops the
        // run until one is added.
        if (effect == angleWordEffects.end()) throw std::runtime_error("no stack effect for the angle word " + word);
        std::vector<std::string> cells;
        for (const std::shared_ptr<engine::StackOperator>& stackOperator : operators)
            cells.push_back(codeList(keywords.at(operationCodeOf(*stackOperator))));
        tableRow({code(word), cell(effect->second), cells[AngleMode::Degree], cells[AngleMode::Radian],
                  cells[AngleMode::Grad]});
    }
    std::cout << '\n';
}

// --- console commands

// A row of a command table: the words and what they do.
struct CommandRow {
    std::string words;
    std::string meaning;
};

// The words column is written as it is because codeList has already escaped it. The meaning goes
// through cell.
void writeCommandTable(const std::vector<CommandRow>& rows)
{
    tableHead({"words", "what they do"});
    for (const CommandRow& row : rows) tableRow({row.words, cell(row.meaning)});
    std::cout << '\n';
}

// A command whose words come from the console's tables and whose meaning is
// told here.
struct DescribedCommand {
    std::span<const std::string_view> words;
    std::string meaning;
};

// Turns the console's word lists into code spans and keeps each meaning as written. cell escapes
// the meaning later.
std::vector<CommandRow> describedRows(std::initializer_list<DescribedCommand> commands)
{
    std::vector<CommandRow> rows;
    for (const DescribedCommand& command : commands)
        rows.push_back({codeList(command.words), std::string(command.meaning)});
    return rows;
}

// The operation code a line writes, as the console runs it on a fresh session.
std::string firstCodeOf(const std::string& line)
{
    // A fresh session for each line, so no setting left by an earlier call changes the code read
    // here.
    ConsoleSession session;
    session.processLine(line);
    return session.state().operationCode();
}

// The words of a command table, a row for the words that write the same codes,
// told by the titles of those codes. A toggle is told in the order in which a
// fresh session meets its two codes: a setting that is on at start is switched
// off by the first use of its word.
std::vector<CommandRow> titledRows(const std::vector<CommandWordCode>& table)
{
    // Rows are grouped by the finished meaning text, so words whose codes give the same titles
    // share one row.
    WordGroups<std::string> groups;
    for (const CommandWordCode& entry : table) {
        std::string meaning = title(std::string(entry.code));
        if (!entry.offCode.empty()) {
            // The word is run once on a fresh session. If it writes offCode, the setting was on at
            // start, and the meaning reads "title(offCode); again: title(code)". Otherwise the two
            // are given the other way round.
            const bool onAtStart = firstCodeOf(std::string(entry.word)) == entry.offCode;
            const std::string_view first = onAtStart ? entry.offCode : entry.code;
            const std::string_view again = onAtStart ? entry.code : entry.offCode;
            meaning = title(std::string(first)) + "; again: " + title(std::string(again));
        }
        addWord(groups, meaning, entry.word);
    }
    std::vector<CommandRow> rows;
    for (const auto& [meaning, words] : groups) rows.push_back({codeList(words), meaning});
    return rows;
}

// What each register command does to the stack and the register.
const std::string_view registerCommandEffects[] = {
    "X → popped into the register",
    "→ pushes the register's value; the register keeps it",
    "the register emptied; the stack kept",
    "the register's Integer, Boolean or binary word + 1, as `inc` gives it (a word wraps, a Boolean becomes T); "
    "any other value refused (\"Bad argument type\"); the stack kept",
    "the register's Integer or binary word − 1, as `dec` gives it (a word wraps); any other value refused (\"Bad "
    "argument type\"); the stack kept",
    "X → popped; the register's value + X",
    "X → popped; the register's value − X",
    "X → popped; the register's value × X",
    "X → popped; the register's value ÷ X, binary words as unsigned numbers, as `div` divides",
};

// Each register command shown for register A.
std::vector<CommandRow> registerCommandRows()
{
    // Listed in the same order as registerCommandEffects. The static_assert checks only that the
    // two lengths match, so pairing each list with its effect is kept by hand.
    const std::span<const std::string_view> prefixLists[] = {
        command_words::storeRegister,     command_words::loadRegister,      command_words::deleteRegister,
        command_words::incrementRegister, command_words::decrementRegister, command_words::addRegister,
        command_words::subtractRegister,  command_words::multiplyRegister,  command_words::divideRegister,
    };
    static_assert(std::size(prefixLists) == std::size(registerCommandEffects), "an effect for each command");
    std::vector<CommandRow> rows;
    for (std::size_t index = 0; index < std::size(prefixLists); ++index) {
        std::vector<std::string> words;
        // Every prefix gets the register letter "A", so a prefix P is shown as the word PA.
        for (const std::string_view prefix : prefixLists[index]) words.push_back(std::string(prefix) + "A");
        // The title comes from running the first of those words on a fresh session, so it names
        // the code the console actually writes for register A.
        rows.push_back(
            {codeList(words), title(firstCodeOf(words.front())) + ": " + std::string(registerCommandEffects[index])});
    }
    return rows;
}

// The numbers a setting takes, as the console bounds them.
std::string settingRange(const std::string_view& command)
{
    // std::to_string writes the bounds in full, so the hist range ends at 18446744073709551615.
    const auto range = [](const auto& smallest, const auto& largest, const std::string_view& unit) {
        return std::to_string(smallest) + " to " + std::to_string(largest) + " " + std::string(unit);
    };
    if (command == "hist") return range(0, std::numeric_limits<uint64_t>::max(), "steps; 0 switches undo off");
    if (command == "width") return range(DisplaySettings::minWidth, DisplaySettings::maxWidth, "characters");
    if (command == "lines") return range(DisplaySettings::minLines, DisplaySettings::maxLines, "rows");
    // A new setting word must get its range here, or the configuration table stops the run.
    throw std::runtime_error("a setting without its range: " + std::string(command));
}

// The commands of the configuration screen: each setting's command with its
// title and the numbers it takes, then the commands on the file.
void writeConfigurationCommands()
{
    tableHead({"words", "what they do", "numbers"});
    // Each setting word gets its own row with the range in the third column.
    for (const CommandWordCode& setting : configSettingWordCodes())
        tableRow({codeList({std::string(setting.word)}), cell(title(std::string(setting.code))),
                  settingRange(setting.word)});
    // The file commands take no number, so their third cell is left empty to keep the row as wide
    // as the head.
    for (const CommandRow& row : describedRows({
             {command_words::load, "Read the settings from the file `config` in the working directory"},
             {command_words::save, "Write the settings to the file `config` in the working directory"},
             {command_words::reset,
              "Set the default settings: asks for a confirmation, which the next line gives (see [Answering "
              "reset](#answering-reset))"},
         }))
        tableRow({row.words, cell(row.meaning), ""});
    std::cout << '\n';
}

// The question of reset is answered by the next line, not by a word after it.
void writeResetAnswers()
{
    // The examples are batch arguments. The argument after reset answers it, so "y" clears 1 2
    // before 3 and "n" keeps them.
    std::cout << "### Answering reset\n\n"
                 "`reset`, on the calculator screen and on the configuration screen, asks for a confirmation and "
                 "ends its\n"
                 "line. The first word of the next line answers; the rest of that line is dropped. Any other word "
                 "is no\n"
                 "answer (\"Invalid input\"), and an empty line drops the question: the reset does not happen. "
                 "With no\n"
                 "question asked, `n` is the paging word of the calculator screen and the other words are unknown. "
                 "In batch\n"
                 "mode the next argument answers: "
              << exampleText({"1 2", "reset", "y", "3"}, {"3"}) << "; "
              << exampleText({"1 2", "reset", "n", "3"}, {"1", "2", "3"}) << ".\n\n";
    writeCommandTable(describedRows({
        {command_words::yes, "Answer yes: the reset is done"},
        {command_words::no, "Answer no: nothing is reset"},
    }));
}

void writeConsoleCommands()
{
    // The sections are written in this order, and the anchors in the text, such as
    // #answering-reset, point into them.
    std::cout << "## Console commands\n\n"
                 "The console's own words, found in any case.\n\n"
                 "### A line of one word, on any screen\n\n";
    writeCommandTable(describedRows({
        {command_words::exit, "End the run (exit status 0); on the register view or the version screen, go back"},
        {command_words::calcMode, "Go to the calculator screen"},
        {command_words::config, "Open the configuration screen"},
        {command_words::version, "Show the version screen (from the calculator or the configuration screen)"},
        {command_words::view, "Show the visible registers and stack entries in full (from the calculator screen)"},
    }));
    std::cout << "Any line leaves the register view and the version screen.\n\n"
                 "### A line of one word, on the calculator screen\n\n"
                 "Inside a longer line these words are unknown (\"Unsupported operation or notation\"). An empty line "
                 "duplicates X,\n"
                 "unless `reset`, `digit` or `conv` waits for an answer: then it drops the question.\n\n";
    writeCommandTable(describedRows({
        {command_words::undo, "Go back to the stack and registers before the last line that changed them: " +
                                  exampleText({"1 2", "+", "undo"}, {"1", "2"})},
        {command_words::redo, "Go forward again after an undo: " + exampleText({"1 2", "+", "undo", "redo"}, {"3"})},
        {command_words::json,
         "Write the registers and the stack to a new file `tarvik_YYYY_MMDD_HHMMSS.json` in the "
         "working directory"},
    }));
    std::cout << "Display modes (the values of the examples of this reference are shown in the modes at start: "
                 "`fd`, `rad`, `std` with 9 digits, `hex`, `dword`):\n\n";
    // Display modes and paging words come from the console's word tables through titledRows, so a
    // toggle shows both of its titles in start order.
    writeCommandTable(titledRows(displayModeWordCodes()));
    std::cout << "Paging:\n\n";
    writeCommandTable(titledRows(pagingWordCodes()));
    std::cout << "### Words anywhere in a line, on the calculator screen\n\n";
    // The meanings embed their examples through exampleText, so tools/check_examples finds them in
    // the same form as the keyword examples.
    writeCommandTable(describedRows({
        {command_words::convert,
         "X: real number → X in another unit: asks for the unit it is in, then the unit to convert to "
         "(both may follow on the same line); a unit symbol is read in any case, so `mJ` is `mj`, the "
         "megajoule (see [Units](#units)): " +
             exampleText({"5 conv ft m"}, {"1.524"}) + "; " + exampleText({"5 conv mJ J"}, {"5000000"})},
        {command_words::repeatConversion, "X: real number → X converted as the last conversion was: " +
                                              exampleText({"5 conv ft m 2 rec"}, {"1.524", "0.6096"})},
        {command_words::run,
         "X: string of words → the words run as if they had been typed (a macro, see "
         "[Macros](#macros)): " +
             exampleText({"\"1 2 +\" run"}, {"3"})},
        {command_words::reset,
         "Clear the stack, the registers, the history, the angle and the display modes: asks for a "
         "confirmation, which the next line gives (see [Answering reset](#answering-reset)); the rest of "
         "the line is dropped"},
        {command_words::digit,
         "Set the digit count of the current number format: asks for a number, which may "
         "follow on the same line; the number ends its line, and the words after it are dropped: " +
             exampleText({"fix", "digit 3", "2 3 /"}, {"0.667"}) + "; " + exampleText({"fix", "digit 3 2 3 /"}, {})},
    }));
    std::cout << "Register commands, shown for register A; any letter from A to Z names a register:\n\n";
    writeCommandTable(registerCommandRows());
    // The limits are printed from std::numeric_limits, so the text follows the integer types the
    // console reads into.
    std::cout << "### The configuration screen\n\n"
                 "The settings commands ask for a number, which may follow on the same line (`lines 20`). A number "
                 "below a\n"
                 "setting's range sets its smallest value (\"Minimum value set\"), one above it its largest "
                 "(\"Maximum value set\"). One\n"
                 "beyond "
              << std::numeric_limits<uint64_t>::max() << " (beyond " << std::numeric_limits<int32_t>::max()
              << " for `width`) cannot be read: it is refused (\"Too large or small\n"
                 "input\") and the question stays. `load`, `save` and `reset` work only as a line of their own.\n\n";
    // The configuration table comes first. Its reset row links to the heading that
    // writeResetAnswers writes right after it.
    writeConfigurationCommands();
    writeResetAnswers();
}

// --- units, constants, paper sizes, prefixes

// The units do not name their dimension; the reference does.
const std::map<uint32_t, std::string_view> dimensionNames = {
    {0x100, "Length"},   {0x200, "Inverse length"}, {0x300, "Area"},         {0x400, "Inverse area"},
    {0x500, "Volume"},   {0x600, "Inverse volume"}, {0x700, "Time"},         {0x800, "Inverse time"},
    {0x900, "Mass"},     {0xA00, "Velocity"},       {0xB00, "Acceleration"}, {0xC00, "Force"},
    {0xD00, "Pressure"}, {0xE00, "Energy"},         {0xF00, "Temperature"},
};

// A unit whose dimension the map lacks stops the run, so a new dimension needs a name here.
std::string_view dimensionName(const uint32_t& dimension)
{
    const auto found = dimensionNames.find(dimension);
    if (found == dimensionNames.end()) throw std::runtime_error("a unit dimension without a name");
    return found->second;
}

// What a unit is, where its symbol may be read as another unit. The factor is
// the one the note states, in the base unit of the dimension as the reference
// writes table values; the unit table must hold it, or the note is stale.
struct UnitNote {
    std::string_view symbol;
    std::string_view factor;
    std::string_view note;
};

const UnitNote unitNotes[] = {
    {"pc", "127/30000", "the pica, 1/6 in = 12 pt; not the parsec"},
    {"pt", "127/360000", "the point of 1/72 in; not the pint"},
    {"/pc", "30000/127", "per pica"},
    {"/pt", "360000/127", "per point of 1/72 in"},
    {"year", "31536000", "365 days"},
    {"gyear", "31556952", "the Gregorian year, 365.2425 days"},
    {"jyear", "31557600", "the Julian year, 365.25 days"},
    {"ton", "1000", "the metric ton, 1000 kg"},
    {"oz", "0.028349523125", "the avoirdupois ounce, a mass; not the fluid ounce"},
    {"gal", "0.01", "the galileo, 0.01 m/s²; not the gallon (`usg`, `img`)"},
    {"mmhg", "20265/152", "101325/760 Pa ≈ 133.322 Pa, 1/760 of the standard atmosphere (the torr)"},
    {"inhg", "3386.38864", "3386.38864 Pa, the conventional inch of mercury; not 25.4 `mmhg`"},
    {"mpa", "1000000", "the megapascal; not the millipascal"},
    {"mj", "1000000", "the megajoule; not the millijoule"},
    {"ev", "1.6021766208e-19", "1.6021766208e-19 J, the elementary charge of CODATA 2014"},
    {"mev", "1.6021766208e-13", "the megaelectronvolt; not the millielectronvolt"},
    {"cal", "4.184", "the thermochemical calorie, 4.184 J"},
    {"btu", "1055.06", "1055.06 J, the International Table Btu (1055.05585262 J) to six digits"},
};

// The note of each unit that has one; fails on a note whose unit or factor the
// table does not have.
std::map<uint32_t, std::string_view> unitNotesById()
{
    // Symbols are looked up in the same unitIds table the program uses. A note for a symbol the
    // table lacks stops the run.
    std::map<uint32_t, std::string_view> notes;
    for (const UnitNote& note : unitNotes) {
        const auto id = unitIds().find(std::string(note.symbol));
        if (id == unitIds().end())
            throw std::runtime_error("a unit note for the unknown symbol " + std::string(note.symbol));
        const auto unit = static_cast<uint32_t>(id->second);
        // Compared as exact text through valueText. A note's factor must therefore be written as a
        // terminating decimal when it has one ("0.01") and as n/d only when it does not
        // ("127/30000").
        if (valueText(units().find(unit)->second.factor) != note.factor)
            throw std::runtime_error("the unit note of " + std::string(note.symbol) +
                                     " states a factor the unit table does not have");
        // Notes are keyed by unit id, so every symbol of that unit shows the note.
        notes[unit] = note.note;
    }
    return notes;
}

void writeUnits()
{
    // Every symbol that unitIds maps to a unit is collected under that unit's id, and they all
    // share its row.
    std::map<uint32_t, std::vector<std::string>> symbols;
    for (const auto& [symbol, unit] : unitIds()) symbols[static_cast<uint32_t>(unit)].push_back(symbol);
    const auto notes = unitNotesById();
    std::cout << "## Units\n\n"
              << units().size()
              << " units for `conv`, grouped by dimension; a conversion stays within one dimension. Type a unit by\n"
                 "its symbol; the message line shows its name. A symbol is read in any case, so the case of a "
                 "prefix does not\n"
                 "count: `mJ`, `MJ` and `mj` are all the megajoule, as `mpa` is the megapascal and `mev` the\n"
                 "megaelectronvolt. The note tells what a unit is where its symbol could be read as another.\n";
    // A heading and a table head are written each time the dimension changes while walking units()
    // in its order. One section per dimension therefore relies on the units of a dimension being
    // adjacent in that order.
    uint32_t dimension = 0;
    for (const auto& [unit, record] : units()) {
        if (record.dimension != dimension) {
            dimension = record.dimension;
            std::cout << "\n### " << dimensionName(dimension) << "\n\n";
            tableHead({"symbols", "name", "note"});
        }
        const auto note = notes.find(unit);
        // A unit without a note gets an empty third cell.
        tableRow({codeList(symbols[unit]), cell(record.name), note == notes.end() ? "" : cell(note->second)});
    }
    std::cout << '\n';
}

void writeConstants()
{
    std::map<int32_t, std::vector<std::string>> keywords;
    // Constants are gathered by id, so every keyword of one constant lands in the same row.
    for (const auto& [keyword, id] : constantIds) keywords[id].push_back(keyword);
    std::cout << "## Constants\n\n"
              << constants.size()
              << " constants; a keyword pushes the value, in SI units except `pl.energy` (in GeV) and `molvl` (in "
                 "litres per\n"
                 "mole); the molar volumes are those at 273.15 K and 101.325 kPa. The physical constants are the "
                 "CODATA 2014\n"
                 "recommended values, with the magnetic constant exactly 4π × 10^-7 N/A² as it was until 2019; "
                 "`astro`,\n"
                 "`parsec` and `lyear` are the astronomical lengths (the parsec to 10 digits), and `gravity`, `atm` "
                 "and\n"
                 "`zerod` the conventional standard values.\n\n";
    tableHead({"keywords", "value", "name"});
    // The value is the exact text from valueText and the name is taken from the table as it is.
    for (const auto& [id, constant] : constants)
        tableRow({codeList(keywords[id]), cell(valueText(constant.first)), cell(constant.second)});
    std::cout << '\n';
}

void writePaperSizes()
{
    std::cout << "## Paper sizes\n\n" << paperSizes.size() << " paper sizes; a keyword pushes the exact length.\n\n";
    tableHead({"keyword", "length", "description"});
    // One row per keyword, with the length as exact text from valueText.
    for (const auto& [keyword, size] : paperSizes)
        tableRow({code(keyword), cell(valueText(size.first)), cell(size.second)});
    std::cout << '\n';
}

void writePrefixes()
{
    std::cout << "## Prefixes\n\n"
              << prefixDefinitions.size()
              << " prefixes. A symbol right after a number multiplies it (`3k`, `10Ki`; the case rules are under\n"
                 "[Literal forms](#prefixes-after-a-number)); the keywords of the prefix families multiply and "
                 "divide X.\n\n";
    tableHead({"symbol", "name", "factor"});
    // The factor text is written as the table stores it, not recomputed. No blank line follows,
    // because this section comes last.
    for (const PrefixDefinition& prefix : prefixDefinitions)
        tableRow({code(prefix.symbol), cell(prefix.name), cell(prefix.factorText)});
}

// --- literal forms, rounding, macros, counts

// One example on a line of its own in a list.
void exampleItem(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& stack,
                 std::string_view comment = {})
{
    // The parentheses appear only when a comment is given.
    std::cout << "- " << exampleText(lines, stack) << (comment.empty() ? "" : " (") << comment
              << (comment.empty() ? "" : ")") << '\n';
}

void writeLiteralForms()
{
    std::cout << "## Literal forms\n\n"
                 "A word that reads as a literal pushes its value; numbers are tried first, then typed words, "
                 "then the\n"
                 "names of constants and paper sizes (in any case), then strings. A word that has the form of a "
                 "number but\n"
                 "no value that fits is an error that drops the rest of the line: `9223372036854775808` lies "
                 "beyond the\n"
                 "64-bit Integers, `1e400` beyond the largest Floating (about 1.8e308). A number too near to 0 is "
                 "no error: it\n"
                 "is the nearest Floating, which keeps fewer digits below about 2.2e-308 and is 0 below about "
                 "2.5e-324: "
              << exampleText({"1e-400 1e-320"}, {"0.", "9.99988867E-321"})
              << ".\n\n"
                 "| form | examples | value |\n"
                 "|---|---|---|\n"
                 "| Integer: digits with an optional sign | `42`, `-17`, `007` | exact, 64-bit signed |\n"
                 "| Decimal: digits with one point | `2.5`, `.5`, `5.` | Floating |\n"
                 "| Exponent: a mantissa, `e` or `E`, an exponent | `1e-3`, `2.5E3`, `1.e5` | Floating |\n"
                 "| Imaginary: `i` or `I` before or after the digits | `5i`, `i5`, `-2.5i`, a bare `i`, `-i` | "
                 "Complex with real part 0 |\n"
                 "| Infinity, in any case | `inf`, `infinity`, `+inf`, `-inf` | `+Infinity`, `-Infinity` |\n"
                 "| Boolean, in any case | `true`, `t`, `false`, `f` | `T`, `F` |\n"
                 "| Unsigned decimal word: `U` or `u` and digits | `U300`, `u300` | binary word |\n"
                 "| Hexadecimal, binary, octal word: `0x`, `0b`, `0o` (either case) | `0xFF`, `0b101`, `0o17` | "
                 "binary word |\n"
                 "| String: double quotes around any text, spaces included | `\"hello world\"` | String |\n\n"
                 "A binary word takes the width that `byte`, `word`, `dword` or `qword` set (`dword` at start); "
                 "higher bits\n"
                 "are dropped. No typed word takes a sign or a prefix. A string ends at the next double quote: "
                 "a quote cannot\n"
                 "be escaped inside a string, so no string holds one.\n\n";
    exampleItem({"t false"}, {"T", "F"});
    exampleItem({"infinity -inf"}, {"+Infinity", "-Infinity"});
    // Both spellings of an imaginary five give the same value, shown as "i5".
    exampleItem({"i i5 5i"}, {"i", "i5", "i5"});
    exampleItem({"u300 0b101"}, {"0x0000012C", "0x00000005"});
    // 0x1FF is 511. The byte width keeps its low eight bits, 0xFF, and drops the ninth.
    exampleItem({"byte", "0x1FF"}, {"0xFF"});
    std::cout << "\n### Prefixes after a number\n\n"
                 "A prefix symbol written right after a number multiplies it by the prefix's factor (see "
                 "[Prefixes](#prefixes)).\n"
                 "The symbols from yocto to deci, deca and hecto are lower case only (`y`, `z`, `a`, `f`, `p`, `n`, "
                 "`u`, `m`,\n"
                 "`c`, `d`, `da`, `h`); mega and above upper case only (`M`, `G`, `T`, `P`, `E`, `Z`, `Y`); kilo is "
                 "`k` or `K`.\n"
                 "The binary prefixes "
                 "are their first letter in either case and a lower-case `i`: `Ki` or `ki`, `Mi` or `mi`, ..., "
                 "`Yi` or `yi`.\n"
                 "A two-letter symbol is read before a one-letter one. So `2pi` is 2 pebi, not 2π: the constant "
                 "`pi` is\n"
                 "a word of its own. An upper-case `I` after a prefix makes the number imaginary: `2PI` is 2 peta "
                 "times i.\n"
                 "The factor keeps a number exact where it can (`3m` is the Rational 3/1000).\n\n";
    // One pebi is 2^50 = 1125899906842624, so 2 pebi is 2251799813685248.
    exampleItem({"2pi"}, {"2251799813685248"}, "2 pebi");
    exampleItem({"2 pi *"}, {"6.28318531"}, "2π");
    exampleItem({"2PI"}, {"i2000000000000000"}, "2 peta times i");
    // One mebi is 2^20 = 1048576, and 3 × 1048576 = 3145728 in either case.
    exampleItem({"3mi 3Mi"}, {"3145728", "3145728"}, "3 mebi, either case");
    exampleItem({"3k 3K 5da"}, {"3000", "3000", "50"});
    exampleItem({"3m 1.5M"}, {"0.003", "1500000."});
    // One kibi is 1024, so 10Ki is 10240.
    exampleItem({"10Ki"}, {"10240"});
    std::cout << '\n';
}

void writeRounding()
{
    std::cout << "## Rounding and precision\n\n"
                 "- `mod` and `qm` divide with the quotient truncated toward zero: the remainder has the sign "
                 "of Y.\n"
                 "- `toint` and `floor` round down, `ceil` rounds up, `round` rounds to the nearest Integer and "
                 "a half away\n"
                 "  from zero.\n"
                 "- Integers and Rationals stay exact through `+`, `-`, `*`, `/`, integer powers, the "
                 "prefixes and the time\n"
                 "  units; a result beyond the 64-bit range becomes a Floating with the notice \"Integer overflow\" "
                 "or\n"
                 "  \"Rational overflow\". A Floating result of `+`, `-`, `*`, `/`, the powers or `exp` beyond the "
                 "range of\n"
                 "  the doubles becomes an infinity with the notice \"Floating overflow\".\n"
                 "- Floating values are IEEE doubles. The radian sine, cosine and tangent of an argument extremely "
                 "close to a\n"
                 "  multiple of π/2 (closer than about 1e-30 times the argument) need more precision than the "
                 "program\n"
                 "  carries.\n"
                 "- `torat` turns a Floating into the fraction of its continued fraction of at most 15 terms, "
                 "each at most\n"
                 "  about 3.04e9: close to X but not always equal to it. It refuses a magnitude above about 3.04e9 "
                 "and a\n"
                 "  nonzero one below about 3.29e-10 (\"Too large to operate\").\n"
                 "- `sinr`, `cosr` and `tanr` refuse a real argument of magnitude 2^52 (4503599627370496) or more, "
                 "and a\n"
                 "  complex one whose real part is that large, with \"Too large to operate\"; a Rational counts by "
                 "its nearest\n"
                 "  double. The degree and grad forms convert a Floating or Rational angle to radians for this "
                 "test, so they\n"
                 "  reach about 2.5804e17 degrees and 2.8671e17 grads; an Integer angle in degrees or grads is "
                 "reduced exactly\n"
                 "  at any size. `mker`, `mked` and `mkeg` refuse the same angles; `exp`, `sinh`, `cosh` and "
                 "`tanh` refuse a\n"
                 "  complex argument whose imaginary part is that large.\n\n";
    // The quotient -7/3 truncates to -2, so the remainder is -7 - (-6) = -1, with the sign of Y.
    exampleItem({"-7 3 mod"}, {"-1"});
    // -7/2 truncates to -3, and -7 - (-6) leaves -1. Both are left on the stack.
    exampleItem({"-7 2 qm"}, {"-3", "-1"});
    exampleItem({"-3.7 toint"}, {"-4"});
    exampleItem({"-3.7 floor 3.2 ceil"}, {"-4", "4"});
    exampleItem({"2.5 round -2.5 round"}, {"3", "-3"});
    exampleItem({"4503599627370495 sinr"}, {"0.880905128"}, "just below 2^52");
    exampleItem({"9223372036854775807 sind"}, {"0.121869343"}, "an Integer angle in degrees");
    // 4503599627370496 is 2^52, the first refused magnitude, so the stack still holds X.
    exampleItem({"4503599627370496 sinr"}, {"4503599627370496"}, "2^52: refused, X kept");
    exampleItem({"1e-10 torat"}, {"1E-10"}, "too small for the fraction of `torat`: refused, X kept");
    std::cout << '\n';
}

void writeMacros()
{
    std::cout << "## Macros\n\n"
                 "`run` pops the string X and runs its words one after the other, as if they had been typed:\n\n";
    exampleItem({"\"1 2 +\" run"}, {"3"});
    std::cout << "\nInside a macro only literals, keywords, angle words and register commands work. The "
                 "console's other\n"
                 "words, `run`, `conv` and `digit` among them, are unknown there (\"Unsupported operation or "
                 "notation\"), so\n"
                 "macros do not nest. A macro cannot hold a string, since a quote cannot be escaped inside one. "
                 "A macro that\n"
                 "fails part-way keeps what the words before the failing one did, runs none after it and drops "
                 "the rest of\n"
                 "the line; one `undo` takes the whole line back.\n\n";
    // The division fails, so the 1 and 0 before it stay on the stack and the 5 after it is never
    // pushed.
    exampleItem({"\"1 0 / 5\" run"}, {"1", "0"}, "the division fails, 5 is not pushed");
    exampleItem({"\"1 conv\" run"}, {"1"});
    std::cout << '\n';
}

// The number is computed, not typed, so it follows the tables. With N keywords and, say, 11 angle
// words, it would be N + 33.
void writeStackFunctionCount(const ConsoleSession& session)
{
    const std::size_t angleWords = session.angleOperators().size();
    std::cout << "## Counting the stack functions\n\n"
                 "The version screen counts "
              << engine::keywordTable.size() + 3 * angleWords << " stack functions: the " << engine::keywordTable.size()
              << " keywords and the " << angleWords
              << " angle words, each counted once for each of the three\n"
                 "angle units ("
              << engine::keywordTable.size() << " + 3 × " << angleWords << ").\n\n";
}

// One session serves both the angle words and the count, so the two sections see the same set of
// angle words. The sections are written in the order of the contents list.
void writeReference()
{
    const ConsoleSession session;
    std::cout << "# Words\n\n"
                 "Every word the calculator knows, generated from the program's own tables by the tool\n"
                 "`word_reference`, which is built with the tests: `tools/check` regenerates this file and fails when "
                 "it\n"
                 "differs. By hand: `build/release/tools/word_reference/word_reference > docs/words.md`.\n\n"
                 "- [Keywords](#keywords)\n"
                 "- [Angle words](#angle-words)\n"
                 "- [Console commands](#console-commands)\n"
                 "- [Literal forms](#literal-forms)\n"
                 "- [Rounding and precision](#rounding-and-precision)\n"
                 "- [Macros](#macros)\n"
                 "- [Counting the stack functions](#counting-the-stack-functions)\n"
                 "- [Units](#units)\n"
                 "- [Constants](#constants)\n"
                 "- [Paper sizes](#paper-sizes)\n"
                 "- [Prefixes](#prefixes)\n\n";
    writeKeywords();
    writeAngleWords(session);
    writeConsoleCommands();
    writeLiteralForms();
    writeRounding();
    writeMacros();
    writeStackFunctionCount(session);
    writeUnits();
    writeConstants();
    writePaperSizes();
    writePrefixes();
}

}  // namespace

// Any exception, whether from a failed table check or a missing title, ends the run with a message
// on standard error and exit status 1. Whatever was already written to standard output stays
// there.
int main()
{
    try {
        writeReference();
    } catch (const std::exception& failure) {
        std::cerr << "word_reference: " << failure.what() << '\n';
        return 1;
    }
    // The flush result catches write errors on standard output, for example a full disk, and turns
    // them into exit status 1.
    return std::cout.flush() ? 0 : 1;
}
