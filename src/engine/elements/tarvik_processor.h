#pragma once

#include <cstdint>
#include <exception>

namespace engine {

enum CalculationFlag : int32_t {
    ERR_CALC = 1,
    INT_OF = 2,
    FLT_OF = 4,
    RAT_OF = 8,
};

// The flag word of a processor and the trap mask that turns raised flags into
// an exception while a guarded loop runs.
class TarvikProcessor {
public:
    class FlagException : public std::exception {};

    constexpr TarvikProcessor() = default;

    void clearFlags() { flags = 0; }
    bool hasFlag(const int32_t& bit) const { return (flags & bit) != 0; }
    void setFlag(const int32_t& bit);
    void setTrap(const int32_t& bit) { trapMask |= bit; }
    void clearTrap() { trapMask = 0; }

    int32_t getFlags() const { return flags; }
    int32_t getTrapMask() const { return trapMask; }

private:
    int32_t flags = 0;
    int32_t trapMask = 0;
};

}  // namespace engine
