#pragma once

#include <cstdint>
#include <string>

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
