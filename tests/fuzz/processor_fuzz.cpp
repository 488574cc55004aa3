// One processor operation on elements built from the fuzzer's bytes: every
// element type, invalid ones included (a Complex of parts that are no real
// numbers, a Rational over zero, an empty or ragged collection, a collection
// holding such elements). An operation answers with a result or refuses with
// BadArgument; it throws TechnicalError only for a tuple whose orientation is
// neither row nor column, and leaves no trap set.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_operations.h"
#include "fuzz_support.h"

namespace {

using engine::ElementPtr;

// Collections nest this deep at most, and one input builds at most this many
// elements, so that no operation gets an operand too big to finish quickly.
constexpr int maxDepth = 3;
constexpr int maxElements = 64;
constexpr std::size_t maxTupleSize = 5;
constexpr std::size_t maxMatrixSide = 4;

class ElementBuilder {
public:
    explicit ElementBuilder(FuzzedDataProvider& bytes) : bytes(bytes) {}

    // True once a tuple of an orientation other than row or column was built.
    bool builtOddOrientation() const { return oddOrientation; }

    ElementPtr build(const int& depth)
    {
        enum Kind {
            Integer,
            Floating,
            Rational,
            Complex,
            EInfinity,
            Boolean,
            Binary8,
            Binary16,
            Binary32,
            Binary64,
            UInteger,
            EString,
            Error,
            ETuple,
            Matrix,
            Null
        };
        ++built;
        const bool nested = depth >= maxDepth || built > maxElements;
        // Only a part of a composite may be missing.
        const int last = nested ? Error : depth == 0 ? Matrix : Null;
        switch (bytes.ConsumeIntegralInRange<int>(0, last)) {
            case Integer: return std::make_shared<engine::Integer>(integerValue());
            case Floating: return std::make_shared<engine::Floating>(floatingValue());
            case Rational: return std::make_shared<engine::Rational>(integerValue(), integerValue());
            case Complex: return complexOf(depth);
            case EInfinity: return std::make_shared<engine::EInfinity>(bytes.ConsumeIntegralInRange<int32_t>(-1, 1));
            case Boolean: return std::make_shared<engine::Boolean>(bytes.ConsumeBool());
            case Binary8: return std::make_shared<engine::Binary8>(bytes.ConsumeIntegral<uint8_t>());
            case Binary16: return std::make_shared<engine::Binary16>(bytes.ConsumeIntegral<uint16_t>());
            case Binary32: return std::make_shared<engine::Binary32>(bytes.ConsumeIntegral<uint32_t>());
            case Binary64: return std::make_shared<engine::Binary64>(bytes.ConsumeIntegral<uint64_t>());
            case UInteger: return std::make_shared<engine::UInteger>(bytes.ConsumeIntegral<uint64_t>());
            case EString: return std::make_shared<engine::EString>(bytes.ConsumeRandomLengthString(16));
            case Error: return std::make_shared<engine::Error>(bytes.ConsumeRandomLengthString(16));
            case ETuple: return tupleOf(depth);
            case Matrix: return matrixOf(depth);
            default: return nullptr;
        }
    }

private:
    // Small values most of the time, where the interesting cases gather; any
    // 64-bit value otherwise.
    int64_t integerValue()
    {
        return bytes.ConsumeBool() ? bytes.ConsumeIntegralInRange<int64_t>(-8, 8) : bytes.ConsumeIntegral<int64_t>();
    }

    // Any bit pattern: NaNs, infinities, subnormals and signed zeros included.
    double floatingValue()
    {
        if (bytes.ConsumeBool()) return static_cast<double>(bytes.ConsumeIntegralInRange<int64_t>(-8, 8)) / 4;
        return std::bit_cast<double>(bytes.ConsumeIntegral<uint64_t>());
    }

    // Real parts most of the time, a valid Complex; any parts otherwise.
    ElementPtr complexOf(const int& depth)
    {
        const bool realParts = bytes.ConsumeBool();
        const auto part = [&]() -> ElementPtr {
            if (!realParts) return build(depth + 1);
            switch (bytes.ConsumeIntegralInRange<int>(0, 2)) {
                case 0: return std::make_shared<engine::Integer>(integerValue());
                case 1: return std::make_shared<engine::Floating>(floatingValue());
                default: return std::make_shared<engine::Rational>(integerValue(), integerValue());
            }
        };
        const ElementPtr real = part();
        return std::make_shared<engine::Complex>(real, part());
    }

    ElementPtr tupleOf(const int& depth)
    {
        int32_t orientation = bytes.ConsumeIntegralInRange<int32_t>(0, 2);
        if (orientation == 2) {
            orientation = bytes.ConsumeIntegral<int32_t>();
            oddOrientation = oddOrientation || (orientation != 0 && orientation != 1);
        }
        engine::ElementVector elements(bytes.ConsumeIntegralInRange<std::size_t>(0, maxTupleSize));
        for (ElementPtr& element : elements) element = build(depth + 1);
        return std::make_shared<engine::ETuple>(elements, orientation);
    }

    // A ragged matrix, one whose rows differ in length, is invalid.
    ElementPtr matrixOf(const int& depth)
    {
        const bool ragged = bytes.ConsumeIntegralInRange<int>(0, 7) == 0;
        std::vector<engine::ElementVector> rows(bytes.ConsumeIntegralInRange<std::size_t>(0, maxMatrixSide));
        const std::size_t columns = bytes.ConsumeIntegralInRange<std::size_t>(0, maxMatrixSide);
        for (engine::ElementVector& row : rows) {
            row.resize(ragged ? bytes.ConsumeIntegralInRange<std::size_t>(0, maxMatrixSide) : columns);
            for (ElementPtr& element : row) element = build(depth + 1);
        }
        return std::make_shared<engine::Matrix>(rows);
    }

    FuzzedDataProvider& bytes;
    int built = 0;
    bool oddOrientation = false;
};

bool isOrientationFault(const engine::TechnicalError& fault)
{
    return std::strcmp(fault.what(), "Unexpected tuple type") == 0 ||
           std::strcmp(fault.what(), "Unknown tuple type") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto& unaries = tarvik_test::unaryOperations();
    const auto& binaries = tarvik_test::binaryOperations();
    FuzzedDataProvider bytes(data, size);
    std::size_t index = bytes.ConsumeIntegralInRange<std::size_t>(0, unaries.size() + binaries.size() - 1);
    const bool unary = index < unaries.size();
    if (!unary) index -= unaries.size();
    const std::string name = unary ? unaries[index].name : binaries[index].name;

    ElementBuilder builder(bytes);
    ElementPtr left;
    ElementPtr right;
    try {
        left = builder.build(0);
        if (!unary) right = builder.build(0);
    } catch (const std::exception&) {
        // A Rational whose parts cannot be brought to normal form is no element.
        return -1;
    }

    engine::GeneralProcessor processor;
    try {
        const ElementPtr result =
            unary ? (processor.*unaries[index].operation)(left) : (processor.*binaries[index].operation)(left, right);
        if (!result) tarvik_fuzz::fail(name + " answered no element");
    } catch (const engine::BadArgument&) {
    } catch (const engine::TechnicalError& fault) {
        if (!builder.builtOddOrientation() || !isOrientationFault(fault))
            tarvik_fuzz::fail(name + " threw TechnicalError " + fault.what() + " from " + fault.getContext());
    } catch (const std::exception& fault) {
        tarvik_fuzz::fail(name + " threw " + fault.what());
    }
    if (processor.getTrapMask() != 0) tarvik_fuzz::fail(name + " left a trap set");
    return 0;
}
