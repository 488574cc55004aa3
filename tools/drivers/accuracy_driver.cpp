// Reads lines "FUNCTION OPERAND..." and answers each with the engine's result
// and the C library's value of the same function, tab-separated. A function is
// a processor operation, or an operator run on a calculator whose stack holds
// the operands (the first deepest); a name the table lacks is an operator's
// keyword.
// Operands: f:<hex double>, i:<integer>, r:<numerator>/<denominator>,
// c:<operand>;<operand> for a Complex, t:<operand>,<operand>... for a row tuple,
// m:<row>|<row>... for a matrix whose rows are operands joined by ','.
// Results: f:<hex double>, i:<integer>, r:<n>/<d>, c:<part>;<part>, t:..., m:...,
// inf:<sign>, err:<text>, x:<code> for a refusal; the library value is a complex
// pair of hex doubles or "-" where C has no such function.

#include <cinttypes>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/processor/general_processor.h"

namespace {

using engine::ElementPtr;
using engine::GeneralProcessor;
using Complex = std::complex<double>;

// Splits with std::getline, so every separator ends one piece and a trailing separator adds no
// empty piece. "i:1,i:2" gives {"i:1", "i:2"}, "a,,b" gives {"a", "", "b"} and an empty text gives
// no pieces at all.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

// Declared ahead because tuples, matrices and Complex parts are parsed by recursing into
// parseOperand from parseOperands and from parseOperand itself.
ElementPtr parseOperand(const std::string& text);

// Parses the texts in their given order, so the first element is the first operand and ends up
// deepest on the calculator's stack.
engine::ElementVector parseOperands(const std::vector<std::string>& texts)
{
    engine::ElementVector elements;
    for (const std::string& text : texts) elements.push_back(parseOperand(text));
    return elements;
}

// The first character is the type tag and the second the colon, which substr(2) skips.
// "f:0x1.8p+1" reads through strtod's hexadecimal form as 3.0, "i:-5" through stoll. "r:1/3"
// becomes Rational(1, 3), and so does any tag other than f, i, t, m and c.
ElementPtr parseOperand(const std::string& text)
{
    const std::string value = text.substr(2);
    switch (text[0]) {
        case 'f': return std::make_shared<engine::Floating>(std::strtod(value.c_str(), nullptr));
        case 'i': return std::make_shared<engine::Integer>(std::stoll(value));
        // A tuple's entries are split at every comma, so an entry cannot itself hold a comma.
        case 't': return std::make_shared<engine::ETuple>(parseOperands(split(value, ',')), 1);
        case 'm': {
            // Rows split at '|', then entries at ','. For example "m:i:1,i:2|i:3,i:4" gives the
            // 2×2 matrix with rows (1, 2) and (3, 4).
            std::vector<engine::Matrix::Row> rows;
            for (const std::string& row : split(value, '|')) rows.push_back(parseOperands(split(row, ',')));
            return std::make_shared<engine::Matrix>(std::move(rows));
        }
        case 'c': {
            // Only the first ';' splits, so in "c:i:1;f:0x1p+1" the real part is "i:1" and the
            // imaginary part is "f:0x1p+1". Each part is itself a tagged operand.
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

// The single double that the C library column sees for an operand. For a Complex it is the real
// part only. A Rational is divided in double, so "r:1/4" gives 0.25. Every other form goes through
// strtod on the text after the tag, so "i:5" gives 5.0, and a text strtod cannot read gives 0.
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

// A non-Complex operand becomes a complex number with imaginary part 0. "c:f:0x1p+0;r:1/2" becomes
// (1, 0.5). The complexLibrary functions rely on this.
Complex complexValue(const std::string& text)
{
    if (text[0] != 'c') return Complex(operandValue(text), 0.0);
    const std::string value = text.substr(2);
    const auto semicolon = value.find(';');
    return Complex(operandValue(value.substr(0, semicolon)), operandValue(value.substr(semicolon + 1)));
}

// %a prints the exact bits of the double in hexadecimal (1.0 prints as "0x1p+0"), so the engine
// and library columns can be compared with no rounding from decimal output.
std::string hex(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

// Declared ahead because describe and describeAll call each other for tuples and matrix rows.
std::string describe(const ElementPtr& x);

// Puts the separator between elements only. describe never returns an empty text, so an empty
// result here means the vector had no elements.
std::string describeAll(const engine::ElementVector& elements, const char* separator)
{
    std::string text;
    for (const ElementPtr& element : elements) text += (text.empty() ? "" : separator) + describe(element);
    return text;
}

// Writes a result in the same tagged forms that parseOperand reads, and adds inf, err and, for any
// other element type, "type:" followed by its numeric type code.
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
            // Each part of a Complex is written by recursing, so its parts keep their own tags,
            // for example "c:i:1;i:2".
            return "c:" + describe(z.getReal()) + ";" + describe(z.getImaginary());
        }
        case ElementType::ETuple: return "t:" + describeAll(as<engine::ETuple>(x).getElements(), ",");
        case ElementType::Matrix: {
            const auto& matrix = as<engine::Matrix>(x);
            std::string rows;
            // Rows are joined by '|' and entries by ',', the shape the "m:" operand form reads.
            for (uint64_t i = 0; i < matrix.getRowCount(); ++i)
                rows += (i ? "|" : "") + describeAll(matrix.getRow(i), ",");
            return "m:" + rows;
        }
        case ElementType::EInfinity: return "inf:" + std::to_string(as<engine::EInfinity>(x).getSign());
        case ElementType::Error: return "err:" + as<engine::Error>(x).getText();
        default: return "type:" + std::to_string(x->type());
    }
}

using Unary = ElementPtr (GeneralProcessor::*)(const ElementPtr&);
using Binary = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);
// The library's value from the first operand's value and the second's, or the
// first operand's two parts where it is a Complex.
using Library = std::function<Complex(double, double)>;
// The library's value from the first two operands as complex numbers.
using ComplexLibrary = std::function<Complex(Complex, Complex)>;

// One row of the table. libraryResult consults library before complexLibrary. engineResult tries
// unary, then binary, and when neither is set it runs an operator keyword.
struct Function {
    Unary unary = nullptr;
    Binary binary = nullptr;
    Library library = {};
    // The keyword to run when no processor member is set. When it is null, the table name itself
    // is used as the keyword.
    const char* keyword = nullptr;
    // The library value computed from whole complex numbers. It is used only where library is
    // empty.
    ComplexLibrary complexLibrary = {};
};

// Multiplying by kDegree turns degrees into radians: 90 × π/180 = π/2. Dividing by it turns the
// library's radians back, so asin(1)/kDegree = 90. kGrad does the same for grads, where 100 grads
// = π/2.
constexpr double kDegree = M_PI / 180.0;
constexpr double kGrad = M_PI / 200.0;

// Beyond the real domain the engine takes the branch that the lower side of
// the cut gives above 1 and the upper side below -1.
Complex acrossCut(double x) { return Complex(x, x > 0 ? -0.0 : 0.0); }

// Gives a real library result a zero imaginary part, so that every library column prints as a
// pair.
Complex real(double v) { return Complex(v, 0.0); }

// The static map is built on the first call and then reused. Lookup is by the exact name. A name
// the map lacks is handled by main as a bare keyword.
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
        // Operations on operands of any size: the complex arithmetic, whose
        // library is that of std::complex, and the norms, the inner product and
        // the matrix operations, which C lacks (the means are operators, run by
        // their keywords).
        {"divComplex", {nullptr, &GeneralProcessor::div, {}, nullptr, [](Complex z, Complex w) { return z / w; }}},
        {"mulComplex", {nullptr, &GeneralProcessor::mul, {}, nullptr, [](Complex z, Complex w) { return z * w; }}},
        {"invComplex", {&GeneralProcessor::inv, nullptr, {}, nullptr, [](Complex z, Complex) { return 1.0 / z; }}},
        {"squareComplex", {&GeneralProcessor::square, nullptr, {}, nullptr, [](Complex z, Complex) { return z * z; }}},
        {"powComplex",
         {nullptr, &GeneralProcessor::pow, {}, nullptr, [](Complex z, Complex n) { return std::pow(z, n.real()); }}},
        {"tanComplex",
         {&GeneralProcessor::tanRadian, nullptr, {}, nullptr, [](Complex z, Complex) { return std::tan(z); }}},
        {"normComplex",
         {&GeneralProcessor::norm, nullptr, {}, nullptr, [](Complex z, Complex) { return real(std::abs(z)); }}},
        {"normSqComplex",
         {&GeneralProcessor::normSq, nullptr, {}, nullptr, [](Complex z, Complex) { return real(std::norm(z)); }}},
        // The complex roots, logarithms, exponentials and tangents over the whole range.
        {"sqrtComplex",
         {&GeneralProcessor::sqrt, nullptr, {}, nullptr, [](Complex z, Complex) { return std::sqrt(z); }}},
        {"cbrtComplex",
         {&GeneralProcessor::cbrt, nullptr, {}, nullptr, [](Complex z, Complex) { return std::pow(z, 1.0 / 3.0); }}},
        {"nrtComplex",
         {nullptr,
          &GeneralProcessor::nthRoot,
          {},
          nullptr,
          [](Complex z, Complex n) { return std::pow(z, 1.0 / n.real()); }}},
        {"lnComplex", {&GeneralProcessor::loge, nullptr, {}, nullptr, [](Complex z, Complex) { return std::log(z); }}},
        {"log10Complex",
         {&GeneralProcessor::log10, nullptr, {}, nullptr, [](Complex z, Complex) { return std::log10(z); }}},
        {"log2Complex",
         {&GeneralProcessor::log2,
          nullptr,
          {},
          nullptr,
          [](Complex z, Complex) { return std::log(z) / std::log(2.0); }}},
        {"binaryPowerComplex",
         {&GeneralProcessor::binaryPower, nullptr, {}, nullptr, [](Complex z, Complex) { return std::pow(2.0, z); }}},
        {"powerOfTenComplex",
         {&GeneralProcessor::powerOfTen, nullptr, {}, nullptr, [](Complex z, Complex) { return std::pow(10.0, z); }}},
        {"powRealComplex",
         {nullptr, &GeneralProcessor::pow, {}, nullptr, [](Complex b, Complex z) { return std::pow(b.real(), z); }}},
        {"powComplexComplex",
         {nullptr, &GeneralProcessor::pow, {}, nullptr, [](Complex b, Complex z) { return std::pow(b, z); }}},
        {"expComplex", {&GeneralProcessor::exp, nullptr, {}, nullptr, [](Complex z, Complex) { return std::exp(z); }}},
        {"sinhComplex",
         {&GeneralProcessor::sinh, nullptr, {}, nullptr, [](Complex z, Complex) { return std::sinh(z); }}},
        {"coshComplex",
         {&GeneralProcessor::cosh, nullptr, {}, nullptr, [](Complex z, Complex) { return std::cosh(z); }}},
        {"tanhComplex",
         {&GeneralProcessor::tanh, nullptr, {}, nullptr, [](Complex z, Complex) { return std::tanh(z); }}},
        {"norm", {&GeneralProcessor::norm}},
        {"normSq", {&GeneralProcessor::normSq}},
        {"lpNorm", {nullptr, &GeneralProcessor::lpNorm}},
        {"innerProduct", {nullptr, &GeneralProcessor::innerProduct}},
        {"determinant", {&GeneralProcessor::determinant}},
        {"invMatrix", {&GeneralProcessor::inv}},
    };
    // Some names share one processor member, for example asinh and asinhComplex. What sets them
    // apart is the library column and the operands given.
    return table;
}

// Writes the library value as "real;imaginary" in %a. real(2.0) gives "0x1p+1;0x0p+0".
std::string libraryText(const Complex& z) { return hex(z.real()) + ";" + hex(z.imag()); }

// The operator's result on top of the stack, or its status where it refuses.
std::string runKeyword(const std::string& keyword, const engine::ElementVector& operands)
{
    // One calculator lives for the whole run. Only its stack is replaced on each call, so anything
    // else its state holds carries over from line to line.
    static engine::EngineeringCalculator calculator;
    // The operand vector becomes the stack as it is. Its last element is the top, so the first
    // operand is the deepest.
    calculator.state().stack() = operands;
    // A nonzero return from execute means the operator refused. The status code is then reported
    // and the stack is not described.
    if (calculator.execute(keyword)) return "x:" + calculator.state().errorCode();
    // The top of the stack is the vector's last element.
    return describe(calculator.state().stack().back());
}

// A new GeneralProcessor is created for each line. A unary member takes the first operand, a
// binary one the first two, and any further operands are ignored.
std::string engineResult(const std::string& name, const Function& function, const std::vector<std::string>& operands)
{
    GeneralProcessor p;
    try {
        const engine::ElementVector x = parseOperands(operands);
        if (function.unary) return describe((p.*function.unary)(x.at(0)));
        if (function.binary) return describe((p.*function.binary)(x.at(0), x.at(1)));
        // Operators named by keyword, such as beta or a name outside the table, get all operands
        // on the stack rather than one or two.
        return runKeyword(function.keyword ? function.keyword : name, x);
    } catch (const engine::TarvikException& e) {
        return std::string("x:") + e.what();
    }
}

// Library values are computed from the operand texts directly, independently of the engine's
// parsed elements.
std::string libraryResult(const Function& function, const std::vector<std::string>& operands)
{
    const std::string& first = operands.at(0);
    if (function.library) {
        // The second value is, in this order of preference: the imaginary part when the first
        // operand is a Complex, 0 when there is only one operand, or the second operand's value.
        // For example, "pow f:0x1p+1 f:0x1.8p+1" calls library(2, 3) and prints 8 as
        // "0x1p+3;0x0p+0".
        const double y = first[0] == 'c'       ? operandValue(first.substr(first.find(';') + 1))
                         : operands.size() < 2 ? 0.0
                                               : operandValue(operands[1]);
        return libraryText(function.library(operandValue(first), y));
    }
    if (function.complexLibrary)
        return libraryText(
            function.complexLibrary(complexValue(first), operands.size() < 2 ? Complex() : complexValue(operands[1])));
    // Entries that have neither library nor complexLibrary, the norms and matrix operations among
    // them, get "-".
    return "-";
}

}  // namespace

// Filters standard input to standard output, one output line for each input line, in order.
int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        // The operands are the remaining whitespace-separated words, so no operand text can
        // contain a space.
        const std::vector<std::string> operands{std::istream_iterator<std::string>(words), {}};
        // Every field of keywordOnly is empty. engineResult therefore runs the name as a keyword,
        // and libraryResult answers "-".
        static const Function keywordOnly;
        const auto found = functions().find(name);
        const Function& function = found == functions().end() ? keywordOnly : found->second;
        // The engine result and the library value are separated by one tab.
        std::cout << engineResult(name, function, operands) << '\t' << libraryResult(function, operands) << '\n';
    }
}
