// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(NotOperator)
OPERATE_PLACEHOLDER(OrOperator)
OPERATE_PLACEHOLDER(AndOperator)
OPERATE_PLACEHOLDER(XorOperator)
OPERATE_PLACEHOLDER(NorOperator)
OPERATE_PLACEHOLDER(NandOperator)

}  // namespace engine
