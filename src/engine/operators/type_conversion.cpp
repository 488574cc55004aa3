#include "engine/operators/operator_rows.h"

namespace engine {

#include "engine/operators/type_conversion.def"

}  // namespace engine
