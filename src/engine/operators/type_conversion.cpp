// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(ToIntegerOperator)
OPERATE_PLACEHOLDER(ToFloatingOperator)
OPERATE_PLACEHOLDER(ToRationalOperator)
OPERATE_PLACEHOLDER(ToBooleanOperator)
OPERATE_PLACEHOLDER(ToByteOperator)
OPERATE_PLACEHOLDER(ToWordOperator)
OPERATE_PLACEHOLDER(ToDwordOperator)
OPERATE_PLACEHOLDER(ToQwordOperator)
OPERATE_PLACEHOLDER(ToSWordOperator)
OPERATE_PLACEHOLDER(ToSDwordOperator)
OPERATE_PLACEHOLDER(ToSQwordOperator)

}  // namespace engine
