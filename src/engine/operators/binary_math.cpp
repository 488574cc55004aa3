#include "engine/operators/operator_rows.h"

namespace engine {

#include "engine/operators/binary_math.def"

}  // namespace engine
