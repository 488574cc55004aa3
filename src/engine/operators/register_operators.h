/*
 * Declares the register commands. A base class holds the register index and the shared helpers,
 * and nine final subclasses each set the index in their constructor and report how many stack
 * entries they take. Store and the four arithmetic commands take X, so their count is 1; load,
 * delete, increment and decrement take none. The index is checked only when operate reaches the
 * register.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

// An operator on one register, 0 (A) to 25 (Z). The console builds one for a
// register command, runs it once and discards it.
class RegisterOperator : public GeneralOperator {
public:
    RegisterOperator() = default;
    ~RegisterOperator() override = default;

    // Nothing is checked here; an index beyond the registers surfaces as std::out_of_range from
    // selectedRegister once operate runs.
    void setRegisterIndex(const uint64_t& index) { registerIndex = index; }

protected:
    // The register itself; throws std::out_of_range for an index beyond the registers.
    ElementPtr& selectedRegister(CalculatorState& state) const;

    // register = operation(register); the stack is not touched.
    bool updateRegister(CalculatorState& state, const std::string& operationCode, UnaryOperation operation) const;

    // register = operation(register, X), then X is dropped.
    bool combineRegisterWithX(CalculatorState& state, const std::string& operationCode,
                              BinaryOperation operation) const;

private:
    // The default of 0 selects the first register if no index is ever set.
    uint64_t registerIndex = 0;
};

class RegStoreOperator final : public RegisterOperator {
public:
    explicit RegStoreOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    // One argument, because the stored value is X.
    uint64_t argumentCount() const override { return 1; }
};

class RegLoadOperator final : public RegisterOperator {
public:
    explicit RegLoadOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    // No argument, because the pushed result comes from the register.
    uint64_t argumentCount() const override { return 0; }
};

class RegDelOperator final : public RegisterOperator {
public:
    explicit RegDelOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    // No argument, because deleting only empties the register.
    uint64_t argumentCount() const override { return 0; }
};

class RegIncOperator final : public RegisterOperator {
public:
    explicit RegIncOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    uint64_t argumentCount() const override { return 0; }
};

class RegDecOperator final : public RegisterOperator {
public:
    explicit RegDecOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    uint64_t argumentCount() const override { return 0; }
};

class RegAddOperator final : public RegisterOperator {
public:
    explicit RegAddOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    // One argument, because X is the right operand of the register arithmetic.
    uint64_t argumentCount() const override { return 1; }
};

class RegSubOperator final : public RegisterOperator {
public:
    explicit RegSubOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    uint64_t argumentCount() const override { return 1; }
};

class RegMulOperator final : public RegisterOperator {
public:
    explicit RegMulOperator(const uint64_t& index) { setRegisterIndex(index); }
    bool operate(CalculatorState& state) override;
    uint64_t argumentCount() const override { return 1; }
};

class RegDivOperator final : public RegisterOperator {
public:
    explicit RegDivOperator(const uint64_t& index) { setRegisterIndex(index); }
    // A zero X is passed on to the processor's div like any other value; this class adds no check.
    bool operate(CalculatorState& state) override;
    uint64_t argumentCount() const override { return 1; }
};

}  // namespace engine
