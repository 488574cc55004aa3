#include "engine/elements/tarvik_processor.h"

namespace engine {

void TarvikProcessor::setFlag(const int32_t& bit)
{
    flags |= bit;
    // The whole word is tested, so a trapped bit raised earlier fires too.
    if ((flags & trapMask) != 0) {
        trapMask = 0;
        throw FlagException();
    }
}

}  // namespace engine
