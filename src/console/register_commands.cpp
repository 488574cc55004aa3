#include "console/register_commands.h"

#include <iterator>

#include "console/command_words.h"
#include "engine/operators/register_operators.h"

namespace {

// Builds the operator for this one word, runs it once and lets it go. It
// lives on the call stack: running a register command takes no memory for its
// operator, so memory running out, thrown to the caller, refuses the command
// under its own title.
using RegisterOperatorRun = bool (*)(CalculatorState& state, const uint64_t& index);

template <typename Operator>
bool runRegisterOperator(CalculatorState& state, const uint64_t& index)
{
    Operator registerOperator(index);
    return runOperator(state, &registerOperator);
}

// The register commands, tested in this order.
struct RegisterCommand {
    bool (*matches)(const std::string_view& word);
    RegisterOperatorRun run;
};

constexpr RegisterCommand registerCommands[] = {
    {isStoreRegisterWord, runRegisterOperator<engine::RegStoreOperator>},
    {isLoadRegisterWord, runRegisterOperator<engine::RegLoadOperator>},
    {isDeleteRegisterWord, runRegisterOperator<engine::RegDelOperator>},
    {isIncrementRegisterWord, runRegisterOperator<engine::RegIncOperator>},
    {isDecrementRegisterWord, runRegisterOperator<engine::RegDecOperator>},
    {isAddRegisterWord, runRegisterOperator<engine::RegAddOperator>},
    {isSubtractRegisterWord, runRegisterOperator<engine::RegSubOperator>},
    {isMultiplyRegisterWord, runRegisterOperator<engine::RegMulOperator>},
    {isDivideRegisterWord, runRegisterOperator<engine::RegDivOperator>},
};

}  // namespace

HandlerAnswer executeRegisterCommand(CalculatorState& state, const std::string_view& word)
{
    const int32_t index = registerIndexOf(word);
    for (const RegisterCommand& command : registerCommands) {
        if (command.matches(word)) return answerOf(command.run(state, static_cast<uint64_t>(index)));
    }
    return HandlerAnswer::NotMine;
}

uint64_t registerCommandCount() { return static_cast<uint64_t>(std::size(registerCommands)); }
