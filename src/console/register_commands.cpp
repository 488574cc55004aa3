#include "console/register_commands.h"

#include <iterator>
#include <memory>

#include "console/command_words.h"
#include "engine/operators/register_operators.h"

namespace {

using RegisterOperatorFactory = std::unique_ptr<engine::StackOperator> (*)(const uint64_t& index);

template <typename Operator>
std::unique_ptr<engine::StackOperator> makeRegisterOperator(const uint64_t& index)
{
    return std::make_unique<Operator>(index);
}

// The register commands, tested in this order.
struct RegisterCommand {
    bool (*matches)(const std::string& word);
    RegisterOperatorFactory make;
};

constexpr RegisterCommand registerCommands[] = {
    {isStoreRegisterWord, makeRegisterOperator<engine::RegStoreOperator>},
    {isLoadRegisterWord, makeRegisterOperator<engine::RegLoadOperator>},
    {isDeleteRegisterWord, makeRegisterOperator<engine::RegDelOperator>},
    {isIncrementRegisterWord, makeRegisterOperator<engine::RegIncOperator>},
    {isDecrementRegisterWord, makeRegisterOperator<engine::RegDecOperator>},
    {isAddRegisterWord, makeRegisterOperator<engine::RegAddOperator>},
    {isSubtractRegisterWord, makeRegisterOperator<engine::RegSubOperator>},
    {isMultiplyRegisterWord, makeRegisterOperator<engine::RegMulOperator>},
    {isDivideRegisterWord, makeRegisterOperator<engine::RegDivOperator>},
};

}  // namespace

HandlerAnswer executeRegisterCommand(CalculatorState& state, const std::string& word)
{
    const int32_t index = registerIndexOf(word);
    for (const RegisterCommand& command : registerCommands) {
        if (!command.matches(word)) continue;
        // Built for this one word and gone after it.
        const std::unique_ptr<engine::StackOperator> registerOperator = command.make(static_cast<uint64_t>(index));
        return answerOf(runOperator(state, registerOperator.get()));
    }
    return HandlerAnswer::NotMine;
}

uint64_t registerCommandCount() { return static_cast<uint64_t>(std::size(registerCommands)); }
