/*
 * Each reset restarts the stopwatch; elapsedSeconds reads end minus start on the steady clock,
 * converted to seconds.
 */
#include "console/pending_input.h"

void PendingInput::reset()
{
    clearState();
    clearLastConversion();
    clearConversion();
    startClock();
}

void PendingInput::clearConversion()
{
    sourceUnit = 0;
    targetUnit = 0;
}

void PendingInput::clearLastConversion()
{
    lastSourceUnit = 0;
    lastTargetUnit = 0;
}

void PendingInput::startClock()
{
    start = Clock::now();
    // Until stopClock runs, end equals start, so elapsedSeconds reads zero.
    end = start;
}

void PendingInput::stopClock() { end = Clock::now(); }

double PendingInput::elapsedSeconds() const { return std::chrono::duration<double>(end - start).count(); }
