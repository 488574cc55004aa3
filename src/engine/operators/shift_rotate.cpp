// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(ShiftLeftOperator)
OPERATE_PLACEHOLDER(ShiftRightOperator)
OPERATE_PLACEHOLDER(ShiftArithmeticRightOperator)
OPERATE_PLACEHOLDER(ShiftLeftCountOperator)
OPERATE_PLACEHOLDER(ShiftRightCountOperator)
OPERATE_PLACEHOLDER(ShiftArithmeticRightCountOperator)
OPERATE_PLACEHOLDER(ShiftByteLeftOperator)
OPERATE_PLACEHOLDER(ShiftByteRightOperator)
OPERATE_PLACEHOLDER(ShiftNibbleLeftOperator)
OPERATE_PLACEHOLDER(ShiftNibbleRightOperator)
OPERATE_PLACEHOLDER(RotateLeftOperator)
OPERATE_PLACEHOLDER(RotateRightOperator)

}  // namespace engine
