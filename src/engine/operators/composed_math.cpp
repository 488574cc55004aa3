// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(QremOperator)
OPERATE_PLACEHOLDER(CombinationOperator)
OPERATE_PLACEHOLDER(NthRootOperator)
OPERATE_PLACEHOLDER(LogBaseOperator)
OPERATE_PLACEHOLDER(BetaOperator)

}  // namespace engine
