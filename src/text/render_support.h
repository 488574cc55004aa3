#pragma once

// Shared by the renderer families of engine::StringEngine.

#include <string>

#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"

// The context of a string-engine exception: the full name of the renderer.
#define STRING_ENGINE_CONTEXT(name) "engine::StringEngine::" #name

namespace engine::render {

// Sets a flag for the lifetime of the guard and puts its old value back, also
// when the rendering throws.
class FlagSwitch {
public:
    FlagSwitch(bool& flag, const bool& value) : flag(flag), saved(flag) { flag = value; }
    ~FlagSwitch() { flag = saved; }
    FlagSwitch(const FlagSwitch&) = delete;
    FlagSwitch& operator=(const FlagSwitch&) = delete;

private:
    bool& flag;
    bool saved;
};

// The element as the class its renderer expects; anything else is an internal
// fault of the caller.
template <typename T>
const T& typed(const ElementPtr& element, const char* context)
{
    const T* typedElement = dynamic_cast<const T*>(element.get());
    if (typedElement == nullptr) throw TechnicalError("Unexpected type!", context);
    return *typedElement;
}

inline bool isIntegerEqualTo(const ElementPtr& x, const int64_t& value)
{
    return x && x->isType(ElementType::Integer) && as<Integer>(x).getValue() == value;
}

}  // namespace engine::render
