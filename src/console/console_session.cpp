#include "console/console_session.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "console/json_output.h"
#include "console/message_line.h"
#include "console/register_commands.h"
#include "engine/calculator/keyword_table.h"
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
    // Taken now, low in the heap: a name's memory taken by a "json" while
    // memory is full would lie high in the heap for the rest of the run and
    // keep the heap's free top from going back, after reset too.
    lastJsonFileName.reserve(jsonFileNameRoom);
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

std::shared_ptr<engine::StackOperator> ConsoleSession::angleOperatorFor(const std::string_view& word) const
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
    try {
        memoryPolicy.withRoom([&] { undoHistory.record(state()); }, MemoryPolicy::Steps::Any);
    } catch (const std::bad_alloc&) {
        undoHistory.startFrom(state());
    }
    display.resetStackPage();
}

void ConsoleSession::resetCalculator()
{
    // What the calculator held goes back to the system, as a fresh session
    // would not hold it: first the stack, the registers and their snapshots,
    // before anything of the fresh state is taken. Taken from the blocks
    // those freed, the few blocks the fresh state keeps would hold on to the
    // chunks they lie in, wherever memory had room while it was full, perhaps
    // just above the heap, where they would wall in its end.
    undoHistory.clear();
    engineeringCalculator.initialize();
    memoryPolicy.giveBackAllFreeMemory();
    currentAngleMode = AngleMode::Radian;
    formatter.reset();
    display.reset();
    undoHistory.reset(state());
    memoryPolicy.giveBackAllFreeMemory();
}

void ConsoleSession::redraw(std::ostream& out)
{
    // Formed in the memory set aside for drawing, or once room was made: the
    // screen comes before undo, and any step may go for it.
    const MemoryPolicy::Lending lending(memoryPolicy);
    showCurrentScreen(out);
    // The text goes back before the memory set aside is taken back.
    formedScreen.release();
}

void ConsoleSession::showCurrentScreen(std::ostream& out)
{
    if (formScreenMakingRoom(formedScreen))
        formedScreen.writeTo(out);
    else if (!drawRegisterViewAsFormed(out))
        return showRefusedScreen(out);
    // A screen cut by a fault resets nothing: the run ends after it.
    if (!isFatal()) screenShown(currentScreen, screenSource());
}

ScreenSource ConsoleSession::screenSource(const std::string_view& refusedScreen)
{
    const VersionCounts counts{stackFunctionCount, registerCommandCount()};
    return {state(), displayModes(), undoHistory, pending, lastJsonFileName, counts, refusedScreen};
}

bool ConsoleSession::formScreenMakingRoom(FormedText& screen)
{
    // The other screens, of a bounded size, are always formed whole.
    if (currentScreen != ScreenMode::RegisterView)
        return memoryHolds([&] { memoryPolicy.withRoom([&] { formScreen(screen); }, MemoryPolicy::Steps::Any); });
    // The register view lists whole texts (a register of megabytes among
    // them), which a full memory may not hold a second time beside the
    // entries: once room was made, it is drawn as it is formed instead,
    // needing no room of its size.
    if (memoryHolds([&] { formScreen(screen); })) return true;
    memoryPolicy.giveBackFreeMemory();
    screen.restart();
    return false;
}

bool ConsoleSession::drawRegisterViewAsFormed(std::ostream& out)
{
    if (currentScreen != ScreenMode::RegisterView) return false;
    try {
        drawScreen(out, currentScreen, screenSource());
    } catch (const std::bad_alloc&) {
        // What was drawn ends with a line of its own, and the refusal follows.
        out << '\n';
        return false;
    } catch (...) {
        markFatal();
    }
    return true;
}

void ConsoleSession::formScreen(FormedText& screen, const std::string_view& refusedScreen)
{
    screen.restart();
    try {
        drawScreen(screen, currentScreen, screenSource(refusedScreen));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // What was drawn up to the failure, with the fault shown where it
        // happened; the program ends after this screen.
        markFatal();
        return;
    }
    if (screen.ranOut()) throw std::bad_alloc();
}

void ConsoleSession::showRefusedScreen(std::ostream& out)
{
    // The refusal names the screen: the line before it ran, and its codes stay
    // for the next screen to show.
    try {
        const std::string_view refused = screenName(currentScreen, display);
        // Another screen gives way to the calculator screen, which tells the refusal.
        if (currentScreen != ScreenMode::Calculator) {
            openScreen(ScreenMode::Calculator);
            FormedText screen;
            if (memoryHolds([&] { formScreen(screen, refused); })) {
                screen.writeTo(out);
                if (!isFatal()) screenShown(currentScreen, screenSource());
                return;
            }
        }
        printRefusalLines(out, refused);
    } catch (const std::bad_alloc&) {
        // Not even the texts of the refusal could be read: the next screen tells.
    }
}

int32_t ConsoleSession::loadConfig() { return loadConfigFile(storedSettings()); }

void ConsoleSession::printConfig() { printConfigSettings(storedSettings()); }
