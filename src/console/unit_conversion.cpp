#include "console/unit_conversion.h"

#include "console/command_words.h"
#include "tables/units.h"
#include "text/literal_classifier.h"

namespace {

// 0 is no unit. Unit words are found in lower case; lowered only here, once
// the conversion has written its codes, so that a unit word memory cannot
// take is refused under the conversion's title.
uint32_t unitIdOf(const std::string_view& word)
{
    const auto unit = unitIds().find(toLowerCopy(word));
    return unit == unitIds().end() ? 0 : static_cast<uint32_t>(unit->second);
}

// Writes "FEW_ARG" or "BAD_TYPE" unless X is an Integer, Floating or Rational.
bool hasRealOnTop(CalculatorState& state)
{
    const ElementStack& stack = state.stack();
    if (stack.empty()) {
        state.setErrorCode("FEW_ARG");
        return false;
    }
    if (!stack.back() || !stack.back()->isKind(engine::ElementKind::Real)) {
        state.setErrorCode("BAD_TYPE");
        return false;
    }
    return true;
}

// Replaces X by its value in the other unit; "CNV_ERR" leaves the stack as it was.
HandlerAnswer convertTop(CalculatorState& state, const uint32_t& fromUnit, const uint32_t& toUnit)
{
    engine::ElementPtr result;
    if (convertUnit(result, state.stack().back(), fromUnit, toUnit)) {
        state.setErrorCode("CNV_ERR");
        return HandlerAnswer::Failed;
    }
    stackReplace(state.stack(), 0, result);
    return HandlerAnswer::Handled;
}

HandlerAnswer startConversion(CalculatorState& state, PendingInput& pending, DisplaySettings& display)
{
    display.resetStackPage();
    state.setOperationCode("H_CONV");
    if (!hasRealOnTop(state)) return HandlerAnswer::Failed;
    state.setErrorCode("UNIT");
    pending.setState(PendingState::ConversionSource);
    return HandlerAnswer::Handled;
}

HandlerAnswer takeSourceUnit(CalculatorState& state, PendingInput& pending, const std::string_view& word)
{
    state.setOperationCode("H_CONV");
    const uint32_t unit = unitIdOf(word);
    if (unit == 0) {
        state.setErrorCode("INV_IN");
        pending.clearState();
        return HandlerAnswer::Failed;
    }
    pending.setFromUnit(unit);
    pending.setState(PendingState::ConversionTarget);
    state.setErrorCode("UNIT");
    return HandlerAnswer::Handled;
}

HandlerAnswer takeTargetUnit(CalculatorState& state, PendingInput& pending, const std::string_view& word)
{
    state.setOperationCode("H_CONV");
    // The question is dropped only once nothing can run out of memory any
    // more, so that a conversion tried again takes the word as its answer again.
    const uint32_t unit = unitIdOf(word);
    pending.setToUnit(unit);
    HandlerAnswer answer = HandlerAnswer::Failed;
    if (unit == 0)
        state.setErrorCode("INV_IN");
    else if (hasRealOnTop(state))
        answer = convertTop(state, pending.fromUnit(), pending.toUnit());
    // Whatever came of it, the conversion asks no more.
    pending.clearState();
    if (answer == HandlerAnswer::Handled) {
        pending.setLastFromUnit(pending.fromUnit());
        pending.setLastToUnit(pending.toUnit());
    }
    return answer;
}

HandlerAnswer repeatConversion(CalculatorState& state, const PendingInput& pending, DisplaySettings& display)
{
    display.resetStackPage();
    state.setOperationCode("H_REC");
    if (!hasRealOnTop(state)) return HandlerAnswer::Failed;
    if (pending.lastFromUnit() == 0 || pending.lastToUnit() == 0) {
        state.setErrorCode("CNV_ERR");
        return HandlerAnswer::Failed;
    }
    return convertTop(state, pending.lastFromUnit(), pending.lastToUnit());
}

}  // namespace

HandlerAnswer handleConversion(CalculatorState& state, PendingInput& pending, DisplaySettings& display,
                               const std::string_view& word)
{
    switch (pending.state()) {
        case PendingState::ConversionSource: return takeSourceUnit(state, pending, word);
        case PendingState::ConversionTarget: return takeTargetUnit(state, pending, word);
        case PendingState::None: break;
        default: return HandlerAnswer::NotMine;
    }
    if (isConvertWord(word)) return startConversion(state, pending, display);
    if (isRepeatConversionWord(word)) return repeatConversion(state, pending, display);
    return HandlerAnswer::NotMine;
}
