#include "console/console_session.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

#include "console/message_line.h"
#include "console/register_commands.h"
#include "engine/calculator/keyword_table.h"
#include "engine/elements/element_pool.h"
#include "engine/operators/operator_catalogue.h"

namespace {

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

// Each angle word runs one of three operators; counted without making any.
constexpr uint64_t stackFunctionCount = engine::keywordTableSize + 3 * std::size(angleWords);

}  // namespace

ConsoleSession::ConsoleSession()
{
    setDefaultConfig();
    resetState();
}

void ConsoleSession::resetState()
{
    pending.reset();
    undoHistory.reset(state());
    state().writeCodes("INIT", "NO_ERROR");
    state().setDetail("_");
    display.reset();
    currentScreen = ScreenMode::Calculator;
}

void ConsoleSession::setDefaultConfig() { applyDefaultSettings(storedSettings()); }

const ConsoleSession::AngleOperatorMap& ConsoleSession::angleOperators() const
{
    if (!angleOperatorMap.empty()) return angleOperatorMap;
    // Made aside and put in place whole: memory running out half-way leaves
    // the map empty, to be made again on the next angle word.
    AngleOperatorMap made;
    for (const AngleWord& angleWord : angleWords)
        made.emplace(angleWord.word, AngleOperators{angleWord.degree(), angleWord.radian(), angleWord.grad()});
    angleOperatorMap = std::move(made);
    return angleOperatorMap;
}

std::shared_ptr<engine::StackOperator> ConsoleSession::angleOperatorFor(const std::string& word) const
{
    const bool isAngleWord = std::any_of(std::begin(angleWords), std::end(angleWords),
                                         [&word](const AngleWord& angleWord) { return angleWord.word == word; });
    if (!isAngleWord) return nullptr;
    const auto entry = angleOperators().find(word);
    if (entry == angleOperatorMap.end()) return nullptr;
    if (currentAngleMode < AngleMode::Degree || currentAngleMode > AngleMode::Grad) return nullptr;
    return entry->second[static_cast<std::size_t>(currentAngleMode)];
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

void ConsoleSession::makeRoom()
{
    // Memory for the stack and its screen comes before memory for undo.
    undoHistory.giveUpAllSteps();
    engine::element_pool::giveBackFreeMemory();
    giveBackFreeHeap();
    if (!drawingReserve.lent()) drawingReserve.retake();
}

void ConsoleSession::makeRoomForTheLastDocument()
{
    makeRoom();
    drawingReserve.release();
}

void ConsoleSession::redraw()
{
    const MemoryReserve::Lending lending(drawingReserve);
    if (drawsScreen()) return;
    makeRoom();
    if (drawsScreen()) return;
    showRefusedScreen();
}

bool ConsoleSession::drawsScreen()
{
    try {
        // The elements made to render entries leave no chunk behind in the
        // pool, so that the memory set aside can be taken back whole.
        const engine::element_pool::TemporaryBlocks temporaries;
        const VersionCounts counts{stackFunctionCount, registerCommandCount()};
        drawScreen(currentScreen, {state(), displayModes(), undoHistory, pending, lastJsonFileName, counts});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        // Shown where it happened, if anywhere; the program ends after this screen.
        markFatal();
    }
    return true;
}

void ConsoleSession::showRefusedScreen()
{
    // Another screen gives way to the calculator screen, which shows the refusal.
    if (currentScreen != ScreenMode::Calculator) {
        openScreen(ScreenMode::Calculator);
        refuseLine();
        if (drawsScreen()) return;
    }
    try {
        printRefusalLines();
    } catch (const std::bad_alloc&) {
        // Not even the texts of the refusal could be read: the next screen tells.
    }
}

int32_t ConsoleSession::loadConfig() { return loadConfigFile(storedSettings()); }

void ConsoleSession::printConfig() { printConfigSettings(storedSettings()); }
