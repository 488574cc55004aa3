// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(AllClearOperator)
OPERATE_PLACEHOLDER(StackClearOperator)
OPERATE_PLACEHOLDER(RegisterClearOperator)
OPERATE_PLACEHOLDER(DupOperator)
OPERATE_PLACEHOLDER(SwapOperator)
OPERATE_PLACEHOLDER(OverOperator)
OPERATE_PLACEHOLDER(DropOperator)
OPERATE_PLACEHOLDER(RotOperator)
OPERATE_PLACEHOLDER(UnrotOperator)
OPERATE_PLACEHOLDER(RollOperator)
OPERATE_PLACEHOLDER(RolldOperator)
OPERATE_PLACEHOLDER(PickOperator)
OPERATE_PLACEHOLDER(UnpickOperator)
OPERATE_PLACEHOLDER(StackDepthOperator)
OPERATE_PLACEHOLDER(Dup2Operator)
OPERATE_PLACEHOLDER(DupnOperator)
OPERATE_PLACEHOLDER(Drop2Operator)
OPERATE_PLACEHOLDER(Drop3Operator)
OPERATE_PLACEHOLDER(DropnOperator)
OPERATE_PLACEHOLDER(DupDupOperator)
OPERATE_PLACEHOLDER(NipOperator)
OPERATE_PLACEHOLDER(NipnOperator)
OPERATE_PLACEHOLDER(NdupnOperator)

}  // namespace engine
