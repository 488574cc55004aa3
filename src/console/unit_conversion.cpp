// "conv" (or "cv") asks for a source and a target unit and converts the real
// number on top of the stack; "rec" (or "z") repeats the last conversion.

#include "console/command_words.h"
#include "console/console_session.h"
#include "console/handler_answer.h"
#include "tables/units.h"

namespace {

// 0 is no unit.
uint32_t unitIdOf(const std::string& word)
{
    const auto unit = unitIds().find(word);
    return unit == unitIds().end() ? 0 : static_cast<uint32_t>(unit->second);
}

}  // namespace

int32_t ConsoleSession::handleConversion(const std::string& word)
{
    switch (pending.state()) {
        case PendingState::ConversionSource: return takeSourceUnit(word);
        case PendingState::ConversionTarget: return takeTargetUnit(word);
        case PendingState::None: break;
        default: return HandlerAnswer::NotMine;
    }
    if (isConvertWord(word)) return startConversion();
    if (isRepeatConversionWord(word)) return repeatConversion();
    return HandlerAnswer::NotMine;
}

int32_t ConsoleSession::startConversion()
{
    display.resetStackPage();
    state().setOperationCode("H_CONV");
    if (!hasRealOnTop()) return HandlerAnswer::Failed;
    state().setErrorCode("UNIT");
    pending.setState(PendingState::ConversionSource);
    return HandlerAnswer::Handled;
}

int32_t ConsoleSession::takeSourceUnit(const std::string& word)
{
    state().setOperationCode("H_CONV");
    const uint32_t unit = unitIdOf(word);
    if (unit == 0) {
        state().setErrorCode("INV_IN");
        pending.clearState();
        return HandlerAnswer::Failed;
    }
    pending.setFromUnit(unit);
    pending.setState(PendingState::ConversionTarget);
    state().setErrorCode("UNIT");
    return HandlerAnswer::Handled;
}

int32_t ConsoleSession::takeTargetUnit(const std::string& word)
{
    state().setOperationCode("H_CONV");
    // Whatever follows, the conversion asks no more.
    pending.clearState();
    const uint32_t unit = unitIdOf(word);
    if (unit == 0) {
        state().setErrorCode("INV_IN");
        return HandlerAnswer::Failed;
    }
    pending.setToUnit(unit);
    if (!hasRealOnTop()) return HandlerAnswer::Failed;
    const int32_t answer = convertTop(pending.fromUnit(), pending.toUnit());
    if (answer == HandlerAnswer::Handled) {
        pending.setLastFromUnit(pending.fromUnit());
        pending.setLastToUnit(pending.toUnit());
    }
    return answer;
}

int32_t ConsoleSession::repeatConversion()
{
    display.resetStackPage();
    state().setOperationCode("H_REC");
    if (!hasRealOnTop()) return HandlerAnswer::Failed;
    if (pending.lastFromUnit() == 0 || pending.lastToUnit() == 0) {
        state().setErrorCode("CNV_ERR");
        return HandlerAnswer::Failed;
    }
    return convertTop(pending.lastFromUnit(), pending.lastToUnit());
}

// Writes "FEW_ARG" or "BAD_TYPE" unless X is an Integer, Floating or Rational.
bool ConsoleSession::hasRealOnTop()
{
    const engine::ElementVector& stack = state().stack();
    if (stack.empty()) {
        state().setErrorCode("FEW_ARG");
        return false;
    }
    if (!stack.back() || !stack.back()->isKind(engine::ElementKind::Real)) {
        state().setErrorCode("BAD_TYPE");
        return false;
    }
    return true;
}

// Replaces X by its value in the other unit; "CNV_ERR" leaves the stack as it was.
int32_t ConsoleSession::convertTop(const uint32_t& fromUnit, const uint32_t& toUnit)
{
    engine::ElementPtr result;
    if (convertUnit(result, state().stack().back(), fromUnit, toUnit)) {
        state().setErrorCode("CNV_ERR");
        return HandlerAnswer::Failed;
    }
    state().stack().back() = result;
    return HandlerAnswer::Handled;
}
