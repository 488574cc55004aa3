// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(ToDmsOperator)
OPERATE_PLACEHOLDER(DmsToOperator)
OPERATE_PLACEHOLDER(TpixOperator)
OPERATE_PLACEHOLDER(DtpiOperator)
OPERATE_PLACEHOLDER(ParallelOperator)
OPERATE_PLACEHOLDER(TodbOperator)
OPERATE_PLACEHOLDER(DbtoOperator)
OPERATE_PLACEHOLDER(ToEqmOperator)
OPERATE_PLACEHOLDER(EqmToOperator)
OPERATE_PLACEHOLDER(RatioOperator)
OPERATE_PLACEHOLDER(PercentOperator)
OPERATE_PLACEHOLDER(DeltaPercentOperator)
OPERATE_PLACEHOLDER(IncludeTaxOperator)
OPERATE_PLACEHOLDER(ExcludeTaxOperator)
OPERATE_PLACEHOLDER(DiscomfortIndexOperator)
OPERATE_PLACEHOLDER(BmiOperator)

}  // namespace engine
