// "run" pops the string on top of the stack and runs its words as if they had
// been typed. Only literals, keywords, angle words and register commands work
// there, so macros do not nest.

#include "console/command_words.h"
#include "console/console_session.h"

HandlerAnswer ConsoleSession::runMacro(const std::string& word)
{
    if (!isRunWord(word)) return HandlerAnswer::NotMine;
    state().writeCodes("H_MACRO", "NO_ERROR");
    ElementStack& stack = state().stack();
    if (stack.empty()) {
        state().setErrorCode("FEW_ARG");
        return HandlerAnswer::Failed;
    }
    const auto macro = std::dynamic_pointer_cast<engine::EString>(stack.back());
    if (!macro) {
        state().setErrorCode("BAD_TYPE");
        return HandlerAnswer::Failed;
    }
    // Split before the string leaves the stack: a text too large to split is
    // refused with the string still there.
    const std::vector<std::string> words = memoryPolicy.withRoom([&] { return splitWords(macro->getText()); });
    stack.pop_back();
    if (words.empty()) {
        state().setErrorCode("EMP_IN");
        return HandlerAnswer::Failed;
    }
    // A failing word leaves the words before it done.
    for (const std::string& macroWord : words) {
        pending.startClock();
        const HandlerAnswer answer = runStackWord(macroWord);
        if (answer == HandlerAnswer::NotMine) {
            state().writeCodes("H_MACRO", "KW_ERR");
            return HandlerAnswer::Failed;
        }
        pending.stopClock();
        if (answer == HandlerAnswer::Failed) {
            state().setOperationCode("H_MACRO");
            return HandlerAnswer::Failed;
        }
    }
    state().writeCodes("H_MACRO", "NO_ERROR");
    return HandlerAnswer::Handled;
}
