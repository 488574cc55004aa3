#include "engine/operators/operator_rows.h"

namespace engine {

#include "engine/operators/unary_math.def"

}  // namespace engine
