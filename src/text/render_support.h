#pragma once

// Shared by the renderer families of engine::StringEngine.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"
#include "text/string_engine.h"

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

// A text gathered from pieces and cut one character past `enough`: enough for
// the fitting to see that it goes on, however long the whole text is. The cut
// text begins as the whole text does.
class TextUpTo final : public TextPieces {
public:
    explicit TextUpTo(const std::size_t& enough) : limit(enough == StringEngine::unlimited ? enough : enough + 1) {}
    void append(const std::string_view piece) override { text.append(piece.substr(0, limit - text.size())); }
    bool full() const override { return text.size() >= limit; }
    std::string take() { return std::move(text); }

private:
    std::size_t limit;
    std::string text;
};

// The text that `write` gives in pieces, gathered up to `enough`.
template <typename Write>
std::string gatheredText(const std::size_t& enough, const Write& write)
{
    TextUpTo text(enough);
    write(text);
    return text.take();
}

inline bool isIntegerEqualTo(const ElementPtr& x, const int64_t& value)
{
    return x && x->isType(ElementType::Integer) && as<Integer>(x).getValue() == value;
}

}  // namespace engine::render
