// The two message lines at the foot of the calculator and configuration
// screens: the last operation's title with a marker of its status kind, and
// what its status means.

#include "console/message_line.h"

#include <locale>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "console/table_rows.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"
#include "tables/prefix_tables.h"
#include "tables/status_texts.h"
#include "tables/units.h"

namespace {

// The status tables in the order a code is looked up, each with the marker that
// opens the first message line and the word that opens the second.
struct StatusTable {
    int32_t kind;
    const CodeTextTable& (*messages)();
    std::string_view marker;
    std::string_view label;
};

constexpr StatusTable statusTables[] = {
    {MessageKind::Error, errorMessages, "[!] ", "Error: "},
    {MessageKind::Notice, calcErrorMessages, "[i] ", "Notice: "},
    {MessageKind::Confirmation, infoMessages, "[C] ", "Confirm: "},
};

constexpr std::string_view unknownMarker = "[?] ";
constexpr std::string_view unknownLabel = "Error code: ";
constexpr std::string_view readyText = "Ready to operate";
constexpr std::string_view configReadyText = "Type \"calc\" or \"vornix\" to quit config";
constexpr std::string_view resetQuestion = "Confirm: OK?  Y/N";

// The first and the second line, each as written (the second does not always
// begin with a space).
using MessageLines = std::pair<std::string, std::string>;

const StatusTable* tableOfKind(const int32_t& kind)
{
    return findRow(statusTables, [&](const StatusTable& table) { return table.kind == kind; });
}

std::string markerOf(const int32_t& kind)
{
    if (kind == MessageKind::Ready) return "";
    const StatusTable* table = tableOfKind(kind);
    return std::string(table == nullptr ? unknownMarker : table->marker);
}

// What a status code other than "NO_ERROR" means, introduced by its kind,
// once: a message that opens with the word of its kind ("Confirm: yes/no")
// is not introduced again.
std::string statusMessage(const int32_t& kind, const std::string& errorCode)
{
    const StatusTable* table = tableOfKind(kind);
    if (table == nullptr) return std::string(unknownLabel) + errorCode;
    const std::string& message = table->messages().at(errorCode);
    return message.starts_with(table->label) ? message : std::string(table->label) + message;
}

std::string operationTitle(const std::string& operationCode)
{
    const auto title = operationTitles().find(operationCode);
    return title == operationTitles().end() ? "Operation code: " + operationCode : title->second;
}

std::string unitsText(const uint32_t& fromUnit, const uint32_t& toUnit)
{
    return "From [" + unitName(fromUnit) + "] to [" + unitName(toUnit) + "]";
}

std::string generalNumber(const double& value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// A number literal: its class, and the prefix it was scaled by.
std::string numberLiteralText(const std::string& literalClass, const std::string& prefixCode)
{
    const auto type = typeNames().find(literalClass);
    if (type == typeNames().end()) return "Unknown";
    const auto prefix = prefixTitles.find(prefixCode);
    return prefix == prefixTitles.end() ? type->second : type->second + " with " + prefix->second;
}

std::string constantLine(const std::string& keyword)
{
    const auto id = constantIds.find(keyword);
    if (id != constantIds.end()) {
        const auto constant = constants.find(id->second);
        if (constant != constants.end()) return " " + constant->second.second;
    }
    return "code: " + keyword;
}

std::string paperSizeLine(const std::string& keyword)
{
    const auto paper = paperSizes.find(keyword);
    return paper == paperSizes.end() ? "code: " + keyword : " " + paper->second.second;
}

// The lines after a pushed literal, which show no elapsed time; nothing for
// any other operation.
std::optional<MessageLines> pushMessage(const CalculatorState& state)
{
    const std::string operation = state.operationCode();
    const std::string errorCode = state.errorCode();
    const std::string ready = " " + std::string(readyText);
    if (operation == "PUSH_N")
        return MessageLines{" " + operationTitles().at(operation) + " " + numberLiteralText(errorCode, state.detail()),
                            ready};
    if (operation == "PUSH_B" || operation == "PUSH_S")
        return MessageLines{" " + operationTitles().at(operation) + " " + typeNames().at(errorCode), ready};
    if (operation == "PUSH_C") return MessageLines{" " + operationTitles().at(operation), constantLine(state.detail())};
    if (operation == "PUSH_E")
        return MessageLines{" " + operationTitles().at(operation), paperSizeLine(state.detail())};
    return std::nullopt;
}

std::string conversionDetail(const PendingInput& pending, const std::string& errorCode, const int32_t& kind)
{
    // A word refused while the question waits shows the refusal, not the question.
    if (kind == MessageKind::Error && errorCode != "CNV_ERR") return statusMessage(kind, errorCode);
    if (pending.state() == PendingState::ConversionSource) return "Confirm: From ______";
    if (pending.state() == PendingState::ConversionTarget)
        return "Confirm: From [" + unitName(pending.fromUnit()) + "] to ______";
    const std::string units = unitsText(pending.fromUnit(), pending.toUnit());
    if (kind == MessageKind::Ready) return units;
    if (kind != MessageKind::Error) return std::string(unknownLabel) + errorCode;
    return "Error: " + units + " : INVALID";
}

// The second line of an operation that is no push.
std::string operationDetail(const PendingInput& pending, const std::string& jsonFileName, const std::string& operation,
                            const std::string& errorCode, const int32_t& kind)
{
    // Only a file that was written is named.
    if (operation == "H_JSON")
        return kind == MessageKind::Error ? statusMessage(kind, errorCode) : "out: " + jsonFileName;
    if (operation == "H_CONV") return conversionDetail(pending, errorCode, kind);
    if (operation == "H_REC")
        return kind == MessageKind::Error ? statusMessage(kind, errorCode)
                                          : unitsText(pending.lastFromUnit(), pending.lastToUnit());
    if (kind == MessageKind::Ready) return std::string(readyText);
    if (kind == MessageKind::Confirmation && pending.state() == PendingState::ResetConfirmation)
        return std::string(resetQuestion);
    return statusMessage(kind, errorCode);
}

}  // namespace

std::string elapsedTimeSuffix(const double& seconds)
{
    if (seconds >= 1) return " (" + generalNumber(seconds) + " sec)";
    if (seconds >= 0.1) return " (" + generalNumber(seconds * 1000) + " msec)";
    return "";
}

int32_t classifyMessage(const std::string& errorCode)
{
    if (errorCode == "NO_ERROR") return MessageKind::Ready;
    for (const StatusTable& table : statusTables)
        if (table.messages().contains(errorCode)) return table.kind;
    return MessageKind::Unknown;
}

void printMessageLine(std::ostream& out, const CalculatorState& state, const PendingInput& pending,
                      const std::string& jsonFileName)
{
    const std::string errorCode = state.errorCode();
    const int32_t kind = classifyMessage(errorCode);
    // A literal refused for want of memory is shown as the failure it is.
    std::optional<MessageLines> lines = kind == MessageKind::Error ? std::nullopt : pushMessage(state);
    if (!lines) {
        const std::string operation = state.operationCode();
        lines =
            MessageLines{" " + markerOf(kind) + operationTitle(operation) + elapsedTimeSuffix(pending.elapsedSeconds()),
                         " " + operationDetail(pending, jsonFileName, operation, errorCode, kind)};
    }
    out << lines->first << '\n' << lines->second << '\n';
}

void prepareMessageTexts()
{
    static_cast<void>(operationTitles().size());
    static_cast<void>(typeNames().size());
    for (const StatusTable& table : statusTables) static_cast<void>(table.messages().size());
    // Built on a first reading that came once memory filled, a table would lie
    // high in the heap for the rest of the run, after reset too.
    static_cast<void>(prefixTitles.size());
    static_cast<void>(constantIds.size());
    static_cast<void>(constants.size());
    static_cast<void>(paperSizes.size());
    static_cast<void>(units().size());
}

void printRefusalLines(std::ostream& out, const std::string_view& refused)
{
    const StatusTable* const errors = tableOfKind(MessageKind::Error);
    out << ' ' << errors->marker << refused << '\n'
        << ' ' << errors->label << errors->messages().at("TOO_LRGE") << '\n';
}

void printConfigMessageLine(std::ostream& out, const CalculatorState& state)
{
    const std::string errorCode = state.errorCode();
    const int32_t kind = classifyMessage(errorCode);
    out << ' ' << markerOf(kind) << operationTitle(state.operationCode()) << '\n'
        << ' ' << (kind == MessageKind::Ready ? std::string(configReadyText) : statusMessage(kind, errorCode)) << '\n';
}
