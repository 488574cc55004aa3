#pragma once

#include <chrono>
#include <cstdint>

// The answer the console is waiting for after a command that takes more than one word.
struct PendingState {
    enum Code : int32_t {
        None = 0,
        ResetConfirmation = 1,
        StandardDigits = 2,
        FixedDigits = 3,
        ScientificDigits = 4,
        EngineeringDigits = 5,
        ConversionSource = 6,
        ConversionTarget = 7,
        DisplayLines = 8,
        DisplayWidth = 9,
        HistorySize = 10,
    };
};

// What the console carries from one word to the next: the pending prompt, the
// unit conversion being entered, the last completed conversion (unit 0 is none),
// and the stopwatch that times one word for the message line.
class PendingInput {
public:
    PendingInput() { reset(); }

    // No prompt, no conversion in progress, no last conversion, stopwatch restarted.
    void reset();
    void clearState() { pending = PendingState::None; }
    void clearConversion();
    void clearLastConversion();

    int32_t state() const { return pending; }
    void setState(const int32_t& state) { pending = state; }

    uint32_t fromUnit() const { return sourceUnit; }
    void setFromUnit(const uint32_t& unit) { sourceUnit = unit; }
    uint32_t toUnit() const { return targetUnit; }
    void setToUnit(const uint32_t& unit) { targetUnit = unit; }

    uint32_t lastFromUnit() const { return lastSourceUnit; }
    void setLastFromUnit(const uint32_t& unit) { lastSourceUnit = unit; }
    uint32_t lastToUnit() const { return lastTargetUnit; }
    void setLastToUnit(const uint32_t& unit) { lastTargetUnit = unit; }

    void startClock();
    // Zero elapsed time, without reading the clock.
    void clearClock() { end = start; }
    void stopClock();
    double elapsedSeconds() const;

private:
    using Clock = std::chrono::steady_clock;

    int32_t pending = PendingState::None;
    Clock::time_point start{};
    Clock::time_point end{};
    uint32_t lastSourceUnit = 0;
    uint32_t lastTargetUnit = 0;
    uint32_t sourceUnit = 0;
    uint32_t targetUnit = 0;
};
