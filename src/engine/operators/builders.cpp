// Bodies still to come; each placeholder line gives way to its class's own body.

#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(MakeComplexReImOperator)
OPERATE_PLACEHOLDER(RealImagOperator)
OPERATE_PLACEHOLDER(MakeMatrixOperator)
OPERATE_PLACEHOLDER(MakeUnitMatrixOperator)
OPERATE_PLACEHOLDER(GetElementFromMatrixOperator)
OPERATE_PLACEHOLDER(GetRowFromMatrixOperator)
OPERATE_PLACEHOLDER(GetColumnFromMatrixOperator)
OPERATE_PLACEHOLDER(MakeRowTupleOperator)
OPERATE_PLACEHOLDER(MakeColumnTupleOperator)
OPERATE_PLACEHOLDER(MakeRowUnitTupleOperator)
OPERATE_PLACEHOLDER(MakeColumnUnitTupleOperator)
OPERATE_PLACEHOLDER(GetFromTupleOperator)
OPERATE_PLACEHOLDER(CraveOperator)

}  // namespace engine
