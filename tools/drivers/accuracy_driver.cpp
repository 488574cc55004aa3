// Reads lines "FUNCTION OPERAND [OPERAND]" and answers each with the engine's
// result and the C library's value of the same function, tab-separated. A
// function is a processor operation, or an operator run on a calculator whose
// stack holds the operands (the first below).
// Operands: f:<hex double>, i:<integer>, r:<numerator>/<denominator>,
// c:<operand>;<operand> for a Complex.
// Results: f:<hex double>, i:<integer>, r:<n>/<d>, c:<part>;<part>, inf:<sign>,
// err:<text>, x:<code> for a refusal; the library value is a complex pair of
// hex doubles or "-" where C has no such function.

#include <cinttypes>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "engine/calculator/engineering_calculator.h"
#include "engine/processor/general_processor.h"

namespace {

using engine::ElementPtr;
using engine::GeneralProcessor;
using Complex = std::complex<double>;

ElementPtr parseOperand(const std::string& text)
{
    const std::string value = text.substr(2);
    switch (text[0]) {
        case 'f': return std::make_shared<engine::Floating>(std::strtod(value.c_str(), nullptr));
        case 'i': return std::make_shared<engine::Integer>(std::stoll(value));
        case 'c': {
            const auto semicolon = value.find(';');
            return std::make_shared<engine::Complex>(parseOperand(value.substr(0, semicolon)),
                                                     parseOperand(value.substr(semicolon + 1)));
        }
        default: {
            const auto slash = value.find('/');
            return std::make_shared<engine::Rational>(std::stoll(value.substr(0, slash)),
                                                      std::stoll(value.substr(slash + 1)));
        }
    }
}

double operandValue(const std::string& text)
{
    const std::string value = text.substr(2);
    if (text[0] == 'c') return operandValue(value.substr(0, value.find(';')));
    if (text[0] == 'r') {
        const auto slash = value.find('/');
        return std::stod(value.substr(0, slash)) / std::stod(value.substr(slash + 1));
    }
    return std::strtod(value.c_str(), nullptr);
}

std::string hex(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

std::string describe(const ElementPtr& x)
{
    using engine::as;
    using engine::ElementType;
    switch (x->type()) {
        case ElementType::Floating: return "f:" + hex(as<engine::Floating>(x).getValue());
        case ElementType::Integer: return "i:" + std::to_string(as<engine::Integer>(x).getValue());
        case ElementType::Rational: {
            const auto v = as<engine::Rational>(x).getValue();
            return "r:" + std::to_string(v.getNumerator()) + "/" + std::to_string(v.getDenominator());
        }
        case ElementType::Complex: {
            const auto& z = as<engine::Complex>(x);
            return "c:" + describe(z.getReal()) + ";" + describe(z.getImaginary());
        }
        case ElementType::EInfinity: return "inf:" + std::to_string(as<engine::EInfinity>(x).getSign());
        case ElementType::Error: return "err:" + as<engine::Error>(x).getText();
        default: return "type:" + std::to_string(x->type());
    }
}

using Unary = ElementPtr (GeneralProcessor::*)(const ElementPtr&);
using Binary = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);
using Library = std::function<Complex(double, double)>;

struct Function {
    Unary unary = nullptr;
    Binary binary = nullptr;
    Library library;
    const char* keyword = nullptr;
};

constexpr double kDegree = M_PI / 180.0;
constexpr double kGrad = M_PI / 200.0;

// Beyond the real domain the engine takes the branch that the lower side of
// the cut gives above 1 and the upper side below -1.
Complex acrossCut(double x) { return Complex(x, x > 0 ? -0.0 : 0.0); }

Complex real(double v) { return Complex(v, 0.0); }

const std::map<std::string, Function>& functions()
{
    static const std::map<std::string, Function> table = {
        {"sqrt", {&GeneralProcessor::sqrt, nullptr, [](double x, double) { return real(std::sqrt(x)); }}},
        {"cbrt", {&GeneralProcessor::cbrt, nullptr, [](double x, double) { return real(std::cbrt(x)); }}},
        {"exp", {&GeneralProcessor::exp, nullptr, [](double x, double) { return real(std::exp(x)); }}},
        {"loge", {&GeneralProcessor::loge, nullptr, [](double x, double) { return real(std::log(x)); }}},
        {"log10", {&GeneralProcessor::log10, nullptr, [](double x, double) { return real(std::log10(x)); }}},
        {"log2", {&GeneralProcessor::log2, nullptr, [](double x, double) { return real(std::log2(x)); }}},
        {"binaryPower", {&GeneralProcessor::binaryPower, nullptr, [](double x, double) { return real(std::exp2(x)); }}},
        {"powerOfTen",
         {&GeneralProcessor::powerOfTen, nullptr, [](double x, double) { return real(std::pow(10.0, x)); }}},
        {"sinRadian", {&GeneralProcessor::sinRadian, nullptr, [](double x, double) { return real(std::sin(x)); }}},
        {"cosRadian", {&GeneralProcessor::cosRadian, nullptr, [](double x, double) { return real(std::cos(x)); }}},
        {"tanRadian", {&GeneralProcessor::tanRadian, nullptr, [](double x, double) { return real(std::tan(x)); }}},
        {"asinRadian",
         {&GeneralProcessor::asinRadian, nullptr, [](double x, double) { return std::asin(acrossCut(x)); }}},
        {"acosRadian",
         {&GeneralProcessor::acosRadian, nullptr, [](double x, double) { return std::acos(acrossCut(x)); }}},
        {"atanRadian", {&GeneralProcessor::atanRadian, nullptr, [](double x, double) { return real(std::atan(x)); }}},
        {"sinDegree",
         {&GeneralProcessor::sinDegree, nullptr, [](double x, double) { return real(std::sin(x * kDegree)); }}},
        {"cosDegree",
         {&GeneralProcessor::cosDegree, nullptr, [](double x, double) { return real(std::cos(x * kDegree)); }}},
        {"tanDegree",
         {&GeneralProcessor::tanDegree, nullptr, [](double x, double) { return real(std::tan(x * kDegree)); }}},
        {"sinGrade",
         {&GeneralProcessor::sinGrade, nullptr, [](double x, double) { return real(std::sin(x * kGrad)); }}},
        {"cosGrade",
         {&GeneralProcessor::cosGrade, nullptr, [](double x, double) { return real(std::cos(x * kGrad)); }}},
        {"tanGrade",
         {&GeneralProcessor::tanGrade, nullptr, [](double x, double) { return real(std::tan(x * kGrad)); }}},
        {"sinh", {&GeneralProcessor::sinh, nullptr, [](double x, double) { return real(std::sinh(x)); }}},
        {"cosh", {&GeneralProcessor::cosh, nullptr, [](double x, double) { return real(std::cosh(x)); }}},
        {"tanh", {&GeneralProcessor::tanh, nullptr, [](double x, double) { return real(std::tanh(x)); }}},
        {"asinh", {&GeneralProcessor::asinh, nullptr, [](double x, double) { return real(std::asinh(x)); }}},
        {"acosh", {&GeneralProcessor::acosh, nullptr, [](double x, double) { return std::acosh(Complex(x, 0.0)); }}},
        {"atanh", {&GeneralProcessor::atanh, nullptr, [](double x, double) { return std::atanh(Complex(x, 0.0)); }}},
        {"erf", {&GeneralProcessor::erf, nullptr, [](double x, double) { return real(std::erf(x)); }}},
        {"trueGamma", {&GeneralProcessor::trueGamma, nullptr, [](double x, double) { return real(std::tgamma(x)); }}},
        {"lnGamma", {&GeneralProcessor::lnGamma, nullptr, [](double x, double) { return real(std::lgamma(x)); }}},
        {"nthPow", {nullptr, &GeneralProcessor::nthPow, [](double x, double n) { return real(std::pow(x, n)); }}},
        {"nthRoot",
         {nullptr, &GeneralProcessor::nthRoot, [](double x, double n) { return real(std::pow(x, 1.0 / n)); }}},
        {"pow", {nullptr, &GeneralProcessor::pow, [](double x, double y) { return real(std::pow(x, y)); }}},
        // The inverse functions in degrees and grads, and of a Complex operand
        // c:<part>;<part>, whose library function takes the real and imaginary
        // part as its two values.
        {"asinDegree",
         {&GeneralProcessor::asinDegree, nullptr, [](double x, double) { return real(std::asin(x) / kDegree); }}},
        {"acosDegree",
         {&GeneralProcessor::acosDegree, nullptr, [](double x, double) { return real(std::acos(x) / kDegree); }}},
        {"asinGrade",
         {&GeneralProcessor::asinGrade, nullptr, [](double x, double) { return real(std::asin(x) / kGrad); }}},
        {"acosGrade",
         {&GeneralProcessor::acosGrade, nullptr, [](double x, double) { return real(std::acos(x) / kGrad); }}},
        {"asinhComplex",
         {&GeneralProcessor::asinh, nullptr, [](double x, double y) { return std::asinh(Complex(x, y)); }}},
        {"acoshComplex",
         {&GeneralProcessor::acosh, nullptr, [](double x, double y) { return std::acosh(Complex(x, y)); }}},
        {"atanhComplex",
         {&GeneralProcessor::atanh, nullptr, [](double x, double y) { return std::atanh(Complex(x, y)); }}},
        {"asinComplex",
         {&GeneralProcessor::asinRadian, nullptr, [](double x, double y) { return std::asin(Complex(x, y)); }}},
        {"acosComplex",
         {&GeneralProcessor::acosRadian, nullptr, [](double x, double y) { return std::acos(Complex(x, y)); }}},
        {"atanComplex",
         {&GeneralProcessor::atanRadian, nullptr, [](double x, double y) { return std::atan(Complex(x, y)); }}},
        // The beta operator; C has no beta, its column is the plain quotient of three library gamma values.
        {"beta",
         {nullptr, nullptr,
          [](double y, double x) { return real(std::tgamma(y) * std::tgamma(x) / std::tgamma(y + x)); }, "beta"}},
    };
    return table;
}

std::string libraryText(const Complex& z) { return hex(z.real()) + ";" + hex(z.imag()); }

// The operator's result on top of the stack, or its status where it refuses.
std::string runKeyword(const char* keyword, const ElementPtr& y, const ElementPtr& x)
{
    static engine::EngineeringCalculator calculator;
    calculator.state().stack() = engine::ElementVector{y, x};
    if (calculator.execute(keyword)) return "x:" + calculator.state().errorCode();
    return describe(calculator.state().stack().back());
}

}  // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string name, first, second;
        words >> name >> first >> second;
        const Function& function = functions().at(name);
        GeneralProcessor p;
        std::string result;
        try {
            const ElementPtr x = parseOperand(first);
            if (function.keyword) {
                result = runKeyword(function.keyword, x, parseOperand(second));
            } else {
                result =
                    describe(function.unary ? (p.*function.unary)(x) : (p.*function.binary)(x, parseOperand(second)));
            }
        } catch (const engine::TarvikException& e) {
            result = std::string("x:") + e.what();
        }
        const double y = first[0] == 'c'  ? operandValue(first.substr(first.find(';') + 1))
                         : second.empty() ? 0.0
                                          : operandValue(second);
        std::cout << result << '\t' << libraryText(function.library(operandValue(first), y)) << '\n';
    }
}
