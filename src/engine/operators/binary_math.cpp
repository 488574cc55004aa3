// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(AddOperator)
OPERATE_PLACEHOLDER(SubOperator)
OPERATE_PLACEHOLDER(MulOperator)
OPERATE_PLACEHOLDER(DivOperator)
OPERATE_PLACEHOLDER(ModOperator)
OPERATE_PLACEHOLDER(HypotOperator)
OPERATE_PLACEHOLDER(GcdOperator)
OPERATE_PLACEHOLDER(LcmOperator)
OPERATE_PLACEHOLDER(PermutationOperator)
OPERATE_PLACEHOLDER(PowerOperator)
OPERATE_PLACEHOLDER(InnerProductOperator)
OPERATE_PLACEHOLDER(OuterProductOperator)
OPERATE_PLACEHOLDER(LpNormOperator)

}  // namespace engine
