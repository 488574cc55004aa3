// Writes docs/words.md, the reference of every word the calculator knows, on
// standard output. Everything listed comes from the tables the program itself
// uses, so the reference cannot drift from the program: tools/check runs this
// program and fails when the committed file differs.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iostream>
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
    std::string escaped;
    for (const char c : text) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string code(std::string_view text) { return cell("`" + std::string(text) + "`"); }

std::string codeList(const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ", ") + code(word);
    return list;
}

std::string codeList(std::span<const std::string_view> words)
{
    return codeList(std::vector<std::string>(words.begin(), words.end()));
}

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

void tableRow(std::initializer_list<std::string> cells)
{
    std::string row = "|";
    for (const std::string& text : cells) row += " " + text + " |";
    std::cout << row << '\n';
}

// --- values and titles

std::string title(const std::string& operationCode)
{
    const auto found = operationTitles().find(operationCode);
    if (found == operationTitles().end()) throw std::runtime_error("no title for the operation code " + operationCode);
    return found->second;
}

// The shortest text that reads back as the same double.
std::string shortestText(const double& value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return {buffer, result.ptr};
}

// A fraction whose decimal expansion ends, written out; empty for any other.
std::string terminatingDecimal(const int64_t& numerator, const int64_t& denominator)
{
    constexpr int maxDigits = 18;
    if (numerator < 0 || denominator <= 0 || denominator > INT64_MAX / 10) return {};
    std::string text = std::to_string(numerator / denominator);
    int64_t remainder = numerator % denominator;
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
    throw std::runtime_error("a table value that is no number");
}

// What an operator says it does: the code it writes as it starts, run here on
// an empty state.
std::string operationCodeOf(engine::StackOperator& stackOperator)
{
    CalculatorState state;
    state.registers().resize(registerCount);
    invokeOperator(state, &stackOperator);
    return state.operationCode();
}

std::string arityText(const engine::StackOperator& stackOperator)
{
    const auto* general = dynamic_cast<const engine::GeneralOperator*>(&stackOperator);
    return general == nullptr ? "" : std::to_string(general->argumentCount());
}

// --- keywords

// Words that share a key, such as the aliases of one operation: each key once,
// in the order of its first word.
template <typename Key>
using WordGroups = std::vector<std::pair<Key, std::vector<std::string>>>;

template <typename Key>
void addWord(WordGroups<Key>& groups, const Key& key, const std::string_view& word)
{
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& found) { return found.first == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
    group->second.emplace_back(word);
}

// What a keyword's row tells: the operation code and the arity.
using Operation = std::pair<std::string, std::string>;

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
    std::cout << "## Keywords\n\n"
              << engine::keywordTable.size()
              << " keywords, grouped by family. The operation is the title the message line shows; the arity is the\n"
                 "least number of stack entries the operation needs (X is the top entry, Y the one below it). The "
                 "words that\n"
                 "work on a block of the stack take its length as X; the folds over the whole stack (`sum`, `avr`, "
                 "...) take\n"
                 "every entry.\n";
    for (const engine::KeywordFamily& family : engine::keywordFamilies) {
        std::cout << "\n### " << family.name << " (" << family.entries.size() << ")\n\n";
        tableHead({"keyword", "operation", "arity"});
        for (const auto& [operation, keywords] : operationRows(family.entries))
            tableRow({codeList(keywords), cell(title(operation.first)), operation.second});
    }
    std::cout << '\n';
}

// The keywords of the table whose operator writes each operation code.
std::map<std::string, std::vector<std::string>> keywordsByOperationCode()
{
    std::map<std::string, std::vector<std::string>> keywords;
    for (const engine::KeywordEntry& entry : engine::keywordTable)
        keywords[operationCodeOf(*entry.makeOperator())].emplace_back(entry.keyword);
    return keywords;
}

void writeAngleWords(const ConsoleSession& session)
{
    std::cout << "## Angle words\n\n"
                 "These words follow the angle mode that `deg`, `rad` and `grad` set (radian at start); each runs "
                 "the\n"
                 "keyword of the table for that unit.\n\n";
    tableHead({"word", "degree", "radian", "grad"});
    const auto keywords = keywordsByOperationCode();
    for (const auto& [word, operators] : session.angleOperators()) {
        std::vector<std::string> cells;
        for (const std::shared_ptr<engine::StackOperator>& stackOperator : operators)
            cells.push_back(codeList(keywords.at(operationCodeOf(*stackOperator))));
        tableRow({code(word), cells[AngleMode::Degree], cells[AngleMode::Radian], cells[AngleMode::Grad]});
    }
    std::cout << '\n';
}

// --- console commands

// A row of a command table: the words and what they do.
struct CommandRow {
    std::string words;
    std::string meaning;
};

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
    std::string_view meaning;
};

std::vector<CommandRow> describedRows(std::initializer_list<DescribedCommand> commands)
{
    std::vector<CommandRow> rows;
    for (const DescribedCommand& command : commands)
        rows.push_back({codeList(command.words), std::string(command.meaning)});
    return rows;
}

// The words of a command table, a row for the words that write the same codes,
// told by the titles of those codes.
std::vector<CommandRow> titledRows(const std::vector<CommandWordCode>& table)
{
    WordGroups<std::string> groups;
    for (const CommandWordCode& entry : table) {
        std::string meaning = title(std::string(entry.code));
        if (!entry.offCode.empty()) meaning += "; again: " + title(std::string(entry.offCode));
        addWord(groups, meaning, entry.word);
    }
    std::vector<CommandRow> rows;
    for (const auto& [meaning, words] : groups) rows.push_back({codeList(words), meaning});
    return rows;
}

// The operation code a register command writes, as the console runs it on a
// fresh session.
std::string registerCommandCode(const std::string& word)
{
    ConsoleSession session;
    session.processLine(word);
    return session.state().operationCode();
}

// Each register command shown for register A.
std::vector<CommandRow> registerCommandRows()
{
    const std::span<const std::string_view> prefixLists[] = {
        command_words::storeRegister,     command_words::loadRegister,      command_words::deleteRegister,
        command_words::incrementRegister, command_words::decrementRegister, command_words::addRegister,
        command_words::subtractRegister,  command_words::multiplyRegister,  command_words::divideRegister,
    };
    std::vector<CommandRow> rows;
    for (const std::span<const std::string_view> prefixes : prefixLists) {
        std::vector<std::string> words;
        for (const std::string_view prefix : prefixes) words.push_back(std::string(prefix) + "A");
        rows.push_back({codeList(words), title(registerCommandCode(words.front()))});
    }
    return rows;
}

template <typename Row>
std::vector<Row> joined(std::vector<Row> first, const std::vector<Row>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

void writeConsoleCommands()
{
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
                 "duplicates X.\n\n";
    writeCommandTable(describedRows({
        {command_words::undo, "Go back to the stack and registers before the last line that changed them"},
        {command_words::redo, "Go forward again after an undo"},
        {command_words::json,
         "Write the registers and the stack to a new file `tarvik_YYYY_MMDD_HHMMSS.json` in the "
         "working directory"},
    }));
    std::cout << "Display modes:\n\n";
    writeCommandTable(titledRows(displayModeWordCodes()));
    std::cout << "Paging:\n\n";
    writeCommandTable(titledRows(pagingWordCodes()));
    std::cout << "### Words anywhere in a line, on the calculator screen\n\n";
    writeCommandTable(describedRows({
        {command_words::convert,
         "Convert the real number X: asks for the unit it is in, then the unit to convert to "
         "(both may follow on the same line: `conv ft m`)"},
        {command_words::repeatConversion, "Repeat the last conversion on X"},
        {command_words::run, "Run the words of the string X as if they had been typed (a macro)"},
        {command_words::reset,
         "Clear the stack, the registers, the history, the angle and the display modes, after "
         "a yes"},
        {command_words::digit, "Set the digit count of the current number format: asks for a number"},
        {command_words::yes, "Answer yes to the question of `reset`"},
        {command_words::no, "Answer no to the question of `reset`"},
    }));
    std::cout << "Register commands, shown for register A; any letter from A to Z names a register:\n\n";
    writeCommandTable(registerCommandRows());
    std::cout << "### The configuration screen\n\n"
                 "The settings commands ask for a number, which may follow on the same line (`lines 20`).\n\n";
    writeCommandTable(joined(titledRows(configSettingWordCodes()),
                             describedRows({
                                 {command_words::load,
                                  "Read the settings from the file `config` in the working "
                                  "directory"},
                                 {command_words::save,
                                  "Write the settings to the file `config` in the working "
                                  "directory"},
                                 {command_words::reset, "Set the default settings, after a yes"},
                             })));
}

// --- units, constants, paper sizes, prefixes

// The units do not name their dimension; the reference does.
const std::map<uint32_t, std::string_view> dimensionNames = {
    {0x100, "Length"},   {0x200, "Inverse length"}, {0x300, "Area"},         {0x400, "Inverse area"},
    {0x500, "Volume"},   {0x600, "Inverse volume"}, {0x700, "Time"},         {0x800, "Inverse time"},
    {0x900, "Mass"},     {0xA00, "Velocity"},       {0xB00, "Acceleration"}, {0xC00, "Force"},
    {0xD00, "Pressure"}, {0xE00, "Energy"},         {0xF00, "Temperature"},
};

std::string_view dimensionName(const uint32_t& dimension)
{
    const auto found = dimensionNames.find(dimension);
    if (found == dimensionNames.end()) throw std::runtime_error("a unit dimension without a name");
    return found->second;
}

void writeUnits()
{
    std::map<uint32_t, std::vector<std::string>> symbols;
    for (const auto& [symbol, unit] : unitIds()) symbols[static_cast<uint32_t>(unit)].push_back(symbol);
    std::cout << "## Units\n\n"
              << units().size()
              << " units for `conv`, grouped by dimension; a conversion stays within one dimension. Type a unit by\n"
                 "its symbol (in any case); the message line shows its name.\n";
    uint32_t dimension = 0;
    for (const auto& [unit, record] : units()) {
        if (record.dimension != dimension) {
            dimension = record.dimension;
            std::cout << "\n### " << dimensionName(dimension) << "\n\n";
            tableHead({"symbols", "name"});
        }
        tableRow({codeList(symbols[unit]), cell(record.name)});
    }
    std::cout << '\n';
}

void writeConstants()
{
    std::map<int32_t, std::vector<std::string>> keywords;
    for (const auto& [keyword, id] : constantIds) keywords[id].push_back(keyword);
    std::cout << "## Constants\n\n" << constants.size() << " constants; a keyword pushes the value.\n\n";
    tableHead({"keywords", "value", "name"});
    for (const auto& [id, constant] : constants)
        tableRow({codeList(keywords[id]), cell(valueText(constant.first)), cell(constant.second)});
    std::cout << '\n';
}

void writePaperSizes()
{
    std::cout << "## Paper sizes\n\n" << paperSizes.size() << " paper sizes; a keyword pushes the exact length.\n\n";
    tableHead({"keyword", "length", "description"});
    for (const auto& [keyword, size] : paperSizes)
        tableRow({code(keyword), cell(valueText(size.first)), cell(size.second)});
    std::cout << '\n';
}

void writePrefixes()
{
    std::cout << "## Prefixes\n\n"
              << prefixDefinitions.size()
              << " prefixes. A symbol right after a number multiplies it (`3k`, `10Ki`; case matters); the\n"
                 "keywords of the prefix families multiply and divide X.\n\n";
    tableHead({"symbol", "name", "factor"});
    for (const PrefixDefinition& prefix : prefixDefinitions)
        tableRow({code(prefix.symbol), cell(prefix.name), cell(prefix.factorText)});
}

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
                 "- [Units](#units)\n"
                 "- [Constants](#constants)\n"
                 "- [Paper sizes](#paper-sizes)\n"
                 "- [Prefixes](#prefixes)\n\n";
    writeKeywords();
    writeAngleWords(session);
    writeConsoleCommands();
    writeUnits();
    writeConstants();
    writePaperSizes();
    writePrefixes();
}

}  // namespace

int main()
{
    try {
        writeReference();
    } catch (const std::exception& failure) {
        std::cerr << "word_reference: " << failure.what() << '\n';
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
