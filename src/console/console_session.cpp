#include "console/console_session.h"

#include <string_view>

#include "engine/operators/operator_catalogue.h"

namespace {

constexpr uint64_t defaultHistorySize = 10;
constexpr uint64_t defaultDisplayLines = 11;
constexpr int32_t defaultDisplayWidth = 79;

using OperatorFactory = std::shared_ptr<engine::StackOperator> (*)();

template <typename Operator>
std::shared_ptr<engine::StackOperator> make()
{
    return std::make_shared<Operator>();
}

// The words that run the operator of the current angle mode.
struct AngleWord {
    std::string_view word;
    OperatorFactory degree;
    OperatorFactory radian;
    OperatorFactory grad;
};

using namespace engine;

constexpr AngleWord angleWords[] = {
    {"sin", make<SinDegreeOperator>, make<SinRadianOperator>, make<SinGradeOperator>},
    {"cos", make<CosDegreeOperator>, make<CosRadianOperator>, make<CosGradeOperator>},
    {"tan", make<TanDegreeOperator>, make<TanRadianOperator>, make<TanGradeOperator>},
    {"asin", make<AsinDegreeOperator>, make<AsinRadianOperator>, make<AsinGradeOperator>},
    {"acos", make<AcosDegreeOperator>, make<AcosRadianOperator>, make<AcosGradeOperator>},
    {"atan", make<AtanDegreeOperator>, make<AtanRadianOperator>, make<AtanGradeOperator>},
    {"arg", make<ArgDegreeOperator>, make<ArgRadianOperator>, make<ArgGradeOperator>},
    {"mke", make<MakeComplexPolDegreeOperator>, make<MakeComplexPolRadianOperator>, make<MakeComplexPolGradeOperator>},
    {"maga", make<MagArgDegreeOperator>, make<MagArgRadianOperator>, make<MagArgGradeOperator>},
    {"cang", make<ComplementaryAngleDegree>, make<ComplementaryAngleRadian>, make<ComplementaryAngleGrade>},
    {"sang", make<SupplementaryAngleDegree>, make<SupplementaryAngleRadian>, make<SupplementaryAngleGrade>},
};

}  // namespace

ConsoleSession::ConsoleSession()
{
    setDefaultConfig();
    resetState();
    registerAngleOperators();
}

void ConsoleSession::resetState()
{
    pending.reset();
    undoHistory.reset(state());
    state().setOperationCode("INIT");
    state().setErrorCode("NO_ERROR");
    state().setDetail("_");
    display.reset();
    currentScreen = ScreenMode::Calculator;
}

void ConsoleSession::setDefaultConfig()
{
    undoHistory.setLimit(defaultHistorySize);
    display.setLines(defaultDisplayLines);
    display.setWidth(defaultDisplayWidth);
}

void ConsoleSession::registerAngleOperators()
{
    for (const AngleWord& angleWord : angleWords)
        angleOperatorMap.emplace(angleWord.word,
                                 AngleOperators{angleWord.degree(), angleWord.radian(), angleWord.grad()});
}

std::shared_ptr<engine::StackOperator> ConsoleSession::angleOperatorFor(const std::string& word) const
{
    const auto entry = angleOperatorMap.find(word);
    if (entry == angleOperatorMap.end()) return nullptr;
    if (currentAngleMode < AngleMode::Degree || currentAngleMode > AngleMode::Grad) return nullptr;
    return entry->second[static_cast<std::size_t>(currentAngleMode)];
}

void ConsoleSession::writeCodes(const std::string& operationCode, const std::string& errorCode)
{
    state().setOperationCode(operationCode);
    state().setErrorCode(errorCode);
}

void ConsoleSession::recordLine()
{
    undoHistory.record(state());
    display.resetStackPage();
}

void ConsoleSession::resetCalculator()
{
    engineeringCalculator.initialize();
    currentAngleMode = AngleMode::Radian;
    formatter.reset();
    undoHistory.reset(state());
    display.reset();
}
