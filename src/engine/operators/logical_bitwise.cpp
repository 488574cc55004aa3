#include "engine/operators/operator_rows.h"

namespace engine {

#include "engine/operators/logical_bitwise.def"

}  // namespace engine
