#pragma once

#include <exception>

namespace engine {

// Code and context are static texts: copying an exception copies two pointers.
class TarvikException : public std::exception {
public:
    TarvikException(const char* code, const char* context) noexcept : code(code), context(context) {}
    const char* what() const noexcept override { return code; }
    const char* getContext() const noexcept { return context; }

private:
    const char* code;
    const char* context;
};

// An internal fault: it is never turned into a status and ends the run.
class TechnicalError : public TarvikException {
    using TarvikException::TarvikException;
};

// An operand that the operation rejects; the operators turn it into a status.
class BadArgument : public TarvikException {
    using TarvikException::TarvikException;
};

// An operand of the right type whose value lies outside the domain.
class InvalidValue : public BadArgument {
    using BadArgument::BadArgument;
};

// A real operand outside a real domain; the operation goes on in complex numbers.
class BadScalar : public BadArgument {
    using BadArgument::BadArgument;
};

}  // namespace engine
