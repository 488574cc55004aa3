// The operate bodies of the catalogue's processor rows: one processor
// operation on X, or on Y and X, in place of its operands. The argument count
// of a row must match the operation's operands.

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

#define PROCESSOR_OPERATOR(Class, keywords, count, code, operation)                                  \
    static_assert(processorArity(&GeneralProcessor::operation) == (count), #Class " takes " #count); \
    bool Class::operate(CalculatorState& state)                                                      \
    {                                                                                                \
        return callProcessor(*this, state, code, &GeneralProcessor::operation);                      \
    }
#include "engine/operators/operator_catalogue.def"

}  // namespace engine
