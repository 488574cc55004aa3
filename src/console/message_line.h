#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "console/pending_input.h"
#include "engine/state/calculator_state.h"

// How the message line presents a status code: by the table that holds it.
struct MessageKind {
    enum Code : int32_t {
        Unknown = 0,       // in no table
        Ready = 1,         // "NO_ERROR"
        Error = 2,         // errorMessages
        Notice = 3,        // calcErrorMessages
        Confirmation = 4,  // infoMessages
    };
};

// What the message line writes behind an operation's title for the time the
// word took: seconds from 1 s, milliseconds from 0.1 s, nothing below.
std::string elapsedTimeSuffix(const double& seconds);

// The MessageKind of a status code.
int32_t classifyMessage(const std::string& errorCode);

// The two message lines under the calculator screen, into `out`: the
// title of the last operation with the marker of its status kind and the time
// it took, then what its status means. The prompt pending and the units of the
// conversion come from the pending input; a JSON output names its file.
void printMessageLine(std::ostream& out, const CalculatorState& state, const PendingInput& pending,
                      const std::string& jsonFileName);

// Builds every table of texts the message lines read, so that drawing them
// later needs no memory for tables (a refusal for want of memory is drawn when
// memory has run out).
void prepareMessageTexts();

// The two message lines under the configuration screen: no time, no reset question.
void printConfigMessageLine(std::ostream& out, const CalculatorState& state);

// The message lines of a screen that memory could not hold, named by
// `refused` as what was refused, read in place from the tables that
// prepareMessageTexts built: they need no memory, for when not even the
// calculator screen can be drawn.
void printRefusalLines(std::ostream& out, const std::string_view& refused);
