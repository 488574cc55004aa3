#include "console/console_session.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <new>
#include <streambuf>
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

// While one lives, standard output goes to another buffer; its state is put
// back with its own buffer at the end.
class RedirectedOutput {
public:
    explicit RedirectedOutput(std::streambuf& to) : state(std::cout.rdstate()), own(std::cout.rdbuf(&to)) {}
    ~RedirectedOutput()
    {
        std::cout.rdbuf(own);
        std::cout.clear(state);
    }
    RedirectedOutput(const RedirectedOutput&) = delete;
    RedirectedOutput& operator=(const RedirectedOutput&) = delete;

private:
    std::ios_base::iostate state;
    std::streambuf* own;
};

}  // namespace

// Text written to a stream, gathered whole in pieces of a bounded size, so
// that a long text needs no block of its size: memory running out on the way
// is noted, and nothing more is taken.
class FormedText final : public std::streambuf {
public:
    bool ranOut() const { return failed; }
    void clear()
    {
        pieces.clear();
        failed = false;
    }
    void writeTo(std::ostream& out) const
    {
        for (const std::string& piece : pieces) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }

protected:
    int_type overflow(const int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        return xsputn(&character, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, const std::streamsize count) override
    {
        if (failed) return 0;
        try {
            append(std::string_view(bytes, static_cast<std::size_t>(count)));
        } catch (const std::bad_alloc&) {
            failed = true;
            return 0;
        }
        return count;
    }

private:
    static constexpr std::size_t pieceBytes = std::size_t{4} * 1024;

    void append(std::string_view text)
    {
        while (!text.empty()) {
            if (pieces.empty() || pieces.back().size() == pieces.back().capacity()) {
                pieces.emplace_back();
                pieces.back().reserve(pieceBytes);
            }
            std::string& last = pieces.back();
            const std::size_t taken = std::min(text.size(), last.capacity() - last.size());
            last.append(text.substr(0, taken));
            text.remove_prefix(taken);
        }
    }

    std::vector<std::string> pieces;
    bool failed = false;
};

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

void ConsoleSession::redraw()
{
    // Formed in the memory set aside for drawing, or once room was made: the
    // screen comes before undo, and any step may go for it.
    const MemoryPolicy::Lending lending(memoryPolicy);
    FormedText screen;
    bool retried = false;
    bool drawnAsFormed = false;
    bool cut = false;
    try {
        memoryPolicy.withRoom(
            [&] {
                // The register view lists whole texts (a register of megabytes
                // among them), which a full memory may not hold a second time
                // beside the entries: tried again once room was made, it is drawn
                // as it is formed, needing no room of its size. The other screens,
                // of a bounded size, are always formed whole.
                if (retried && currentScreen == ScreenMode::RegisterView) {
                    screen.clear();
                    drawnAsFormed = true;
                    cut = !drawCurrentScreenAsFormed();
                    return;
                }
                retried = true;
                formScreen(screen);
            },
            MemoryPolicy::Steps::Any);
    } catch (const std::bad_alloc&) {
        showRefusedScreen();
        return;
    }
    if (cut) return showRefusedScreen();
    if (!drawnAsFormed) screen.writeTo(std::cout);
    // A screen cut by a fault resets nothing: the run ends after it.
    if (!isFatal()) screenShown(currentScreen, screenSource());
}

ScreenSource ConsoleSession::screenSource(const std::string_view& refusedScreen)
{
    const VersionCounts counts{stackFunctionCount, registerCommandCount()};
    return {state(), displayModes(), undoHistory, pending, lastJsonFileName, counts, refusedScreen};
}

// False when memory ran out on the way: what was drawn ends with a line of its
// own, and the refusal follows.
bool ConsoleSession::drawCurrentScreenAsFormed()
{
    try {
        drawScreen(currentScreen, screenSource());
    } catch (const std::bad_alloc&) {
        std::cout << '\n';
        return false;
    } catch (...) {
        markFatal();
    }
    return true;
}

void ConsoleSession::formScreen(FormedText& screen, const std::string_view& refusedScreen)
{
    screen.clear();
    try {
        const RedirectedOutput redirected(screen);
        drawScreen(currentScreen, screenSource(refusedScreen));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // What was drawn up to the failure, with the fault shown where it
        // happened; the program ends after this screen.
        screen.writeTo(std::cout);
        screen.clear();
        markFatal();
        return;
    }
    if (screen.ranOut()) throw std::bad_alloc();
}

void ConsoleSession::showRefusedScreen()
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
                screen.writeTo(std::cout);
                if (!isFatal()) screenShown(currentScreen, screenSource());
                return;
            }
        }
        printRefusalLines(refused);
    } catch (const std::bad_alloc&) {
        // Not even the texts of the refusal could be read: the next screen tells.
    }
}

int32_t ConsoleSession::loadConfig() { return loadConfigFile(storedSettings()); }

void ConsoleSession::printConfig() { printConfigSettings(storedSettings()); }
