// Every keyword of the single-call, shift, conversion, prefix, time-unit,
// angle-mode and formula families, once each on a stack that fits it.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/operators/operator_test_support.h"
#include "tables/status_texts.h"

namespace {

using namespace tarvik_test;
using engine::ElementVector;

struct KeywordRun {
    std::string keyword;
    std::string operationCode;
    ElementVector operands;   // exactly the operands the keyword takes, bottom first
    uint64_t depthAfter = 1;  // the stack depth it leaves
};

std::vector<KeywordRun> singleCallRuns()
{
    const ElementVector two = {integer(2)};
    const ElementVector complexOneTwo = {complex(1, 2)};
    const ElementVector rowTuple = {row({integer(3), integer(-4)})};
    const ElementVector squareMatrix = {matrix({{integer(1), integer(2)}, {integer(3), integer(4)}})};
    const ElementVector sixAndTwo = {integer(6), integer(2)};
    const ElementVector twoRows = {row({integer(1), integer(2)}), row({integer(3), integer(4)})};
    const ElementVector twoTriples = {row({integer(1), integer(0), integer(0)}),
                                      row({integer(0), integer(1), integer(0)})};
    const ElementVector twoBooleans = {boolean(true), boolean(false)};
    const ElementVector byte = {binary8(0x81)};
    const ElementVector byteAndCount = {binary8(0x81), integer(1)};
    return {
        {"neg", "OP_NEG", two},
        {"pm", "OP_NEG", two},
        {"inv", "OP_INV", two},
        {"abs", "OP_ABS", two},
        {"inc", "OP_INC", two},
        {"++", "OP_INC", two},
        {"dec", "OP_DEC", two},
        {"--", "OP_DEC", two},
        {"sq", "OP_SQ", two},
        {"sqrt", "OP_SQRT", two},
        {"cbrt", "OP_CBRT", two},
        {"flr", "OP_FLR", two},
        {"floor", "OP_FLR", two},
        {"ceil", "OP_CEIL", two},
        {"round", "OP_ROND", two},
        {"rnd", "OP_ROND", two},
        {"exp", "OP_EXP", two},
        {"tpow", "OP_TPOW", two},
        {"bpow", "OP_BPOW", two},
        {"ln", "OP_LOGE", two},
        {"log", "OP_LOG", two},
        {"lb", "OP_BLOG", two},
        {"sinh", "OP_SINH", two},
        {"cosh", "OP_COSH", two},
        {"tanh", "OP_TANH", two},
        {"asinh", "OP_ASH", two},
        {"acosh", "OP_ACH", two},
        {"atanh", "OP_ATH", two},
        {"fact", "OP_FACT", two},
        {"!", "OP_FACT", two},
        {"gamma", "OP_GAM", two},
        {"lngamma", "OP_LGAM", two},
        {"erf", "OP_ERF", two},
        {"erfc", "OP_ERFC", two},
        {"re", "OP_RE", complexOneTwo},
        {"im", "OP_IM", complexOneTwo},
        {"conj", "OP_CONJ", complexOneTwo},
        {"norm", "OP_NORM", complexOneTwo},
        {"nsq", "OP_NSQ", complexOneTwo},
        {"maxnorm", "OP_MAXN", rowTuple},
        {"trans", "OP_TRP", rowTuple},
        {"htrans", "OP_HTRP", rowTuple},
        {"hconj", "OP_HTRP", rowTuple},
        {"det", "OP_DET", squareMatrix},
        {"trace", "OP_TRC", squareMatrix},
        {"rtod", "OP_RTOD", two},
        {"rtog", "OP_RTOG", two},
        {"dtor", "OP_DTOR", two},
        {"gtor", "OP_GTOR", two},
        {"dtog", "OP_DTOG", two},
        {"gtod", "OP_GTOD", two},

        {"add", "OP_ADD", sixAndTwo},
        {"+", "OP_ADD", sixAndTwo},
        {"sub", "OP_SUB", sixAndTwo},
        {"-", "OP_SUB", sixAndTwo},
        {"mul", "OP_MUL", sixAndTwo},
        {"*", "OP_MUL", sixAndTwo},
        {"div", "OP_DIV", sixAndTwo},
        {"/", "OP_DIV", sixAndTwo},
        {"mod", "OP_MOD", sixAndTwo},
        {"%", "OP_MOD", sixAndTwo},
        {"^", "OP_POW", sixAndTwo},
        {"**", "OP_POW", sixAndTwo},
        {"pow", "OP_POW", sixAndTwo},
        {"gcd", "OP_GCD", sixAndTwo},
        {"lcm", "OP_LCM", sixAndTwo},
        {"hypot", "OP_HYPT", sixAndTwo},
        {"perm", "OP_PERM", sixAndTwo},
        {"inner", "OP_IPRD", twoRows},
        {"dot", "OP_IPRD", twoRows},
        {"outer", "OP_OPRD", twoTriples},
        {"cross", "OP_OPRD", twoTriples},
        {"pnorm", "OP_LPN", {row({integer(3), integer(4)}), integer(2)}},

        {"and", "OP_AND", twoBooleans},
        {"&", "OP_AND", twoBooleans},
        {"or", "OP_OR", twoBooleans},
        {"|", "OP_OR", twoBooleans},
        {"xor", "OP_XOR", twoBooleans},
        {"nand", "OP_NAND", twoBooleans},
        {"nor", "OP_NOR", twoBooleans},
        {"not", "OP_NOT", {boolean(true)}},
        {"~", "OP_NOT", {boolean(true)}},

        {"shl", "OP_SHL", byte},
        {"<<", "OP_SHL", byte},
        {"shr", "OP_SHR", byte},
        {">>", "OP_SHR", byte},
        {"sar", "OP_SAR", byte},
        {">>>", "OP_SAR", byte},
        {"sbl", "OP_SBL", byte},
        {"sbr", "OP_SBR", byte},
        {"snl", "OP_SNL", byte},
        {"snr", "OP_SNR", byte},
        {"rol", "OP_ROL", byte},
        {"ror", "OP_ROR", byte},
        {"shlc", "OP_SHLC", byteAndCount},
        {"shrc", "OP_SHRC", byteAndCount},
        {"sarc", "OP_SARC", byteAndCount},

        {"toint", "OP_CINT", two},
        {"toflt", "OP_CFLT", two},
        {"torat", "OP_CRAT", two},
        {"tobool", "OP_CBOL", two},
        {"tobyte", "OP_CBYT", two},
        {"toword", "OP_CWRD", two},
        {"todword", "OP_CDWD", two},
        {"toqword", "OP_CQWD", two},
        {"tosword", "OP_CSWD", two},
        {"tosdword", "OP_CSDW", two},
        {"tosqword", "OP_CSQW", two},
    };
}

// The prefix names and the stems of their codes: "kilo" writes "OP_KILO", "tokilo" "OP_TKILO".
std::vector<KeywordRun> prefixRuns()
{
    const std::vector<std::pair<std::string, std::string>> prefixes = {
        {"yocto", "YOCT"}, {"zepto", "ZEPT"}, {"atto", "ATTO"},  {"femto", "FEMT"}, {"pico", "PICO"}, {"nano", "NANO"},
        {"micro", "MICR"}, {"milli", "MILL"}, {"centi", "CENT"}, {"deci", "DECI"},  {"deca", "DECA"}, {"hecto", "HECT"},
        {"kilo", "KILO"},  {"mega", "MEGA"},  {"giga", "GIGA"},  {"tera", "TERA"},  {"peta", "PETA"}, {"exa", "EXA"},
        {"zetta", "ZETT"}, {"yotta", "YOTT"}, {"kibi", "KIBI"},  {"mebi", "MEBI"},  {"gibi", "GIBI"}, {"tebi", "TEBI"},
        {"pebi", "PEBI"},  {"exbi", "EXBI"},  {"zebi", "ZEBI"},  {"yobi", "YOBI"},
    };
    std::vector<KeywordRun> runs;
    for (const auto& [name, stem] : prefixes) {
        runs.push_back({name, "OP_" + stem, {integer(2)}});
        runs.push_back({"to" + name, "OP_T" + stem, {integer(2)}});
    }
    return runs;
}

// "dtoh" writes "OP_DTOH".
std::vector<KeywordRun> timeUnitRuns()
{
    std::vector<KeywordRun> runs;
    for (const std::string keyword : {"stom", "stoh", "stod", "stow", "mtos", "mtoh", "mtod", "mtow", "htos", "htom",
                                      "htod", "htow", "dtos", "dtom", "dtoh", "dtow", "wtos", "wtom", "wtoh", "wtod"}) {
        std::string code = "OP_";
        for (const char c : keyword) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        runs.push_back({keyword, code, {integer(2)}});
    }
    return runs;
}

std::vector<KeywordRun> angleModeRuns()
{
    const ElementVector one = {integer(1)};
    const ElementVector oneAndI = {complex(1, 1)};
    const ElementVector modulusAndAngle = {integer(2), integer(1)};
    return {
        {"sinr", "OP_SINR", one},
        {"sind", "OP_SIND", one},
        {"sing", "OP_SING", one},
        {"cosr", "OP_COSR", one},
        {"cosd", "OP_COSD", one},
        {"cosg", "OP_COSG", one},
        {"tanr", "OP_TANR", one},
        {"tand", "OP_TAND", one},
        {"tang", "OP_TANG", one},
        {"asinr", "OP_ASINR", one},
        {"asind", "OP_ASIND", one},
        {"asing", "OP_ASING", one},
        {"acosr", "OP_ACOSR", one},
        {"acosd", "OP_ACOSD", one},
        {"acosg", "OP_ACOSG", one},
        {"atanr", "OP_ATANR", one},
        {"atand", "OP_ATAND", one},
        {"atang", "OP_ATANG", one},
        {"argr", "OP_ARGR", one},
        {"argd", "OP_ARGD", one},
        {"argg", "OP_ARGG", one},
        {"cangr", "OP_CAGR", one},
        {"cangd", "OP_CAGD", one},
        {"cangg", "OP_CAGG", one},
        {"sangr", "OP_SAGR", one},
        {"sangd", "OP_SAGD", one},
        {"sangg", "OP_SAGG", one},
        {"magar", "OP_MAR", oneAndI, 2},
        {"magad", "OP_MAD", oneAndI, 2},
        {"magag", "OP_MAG", oneAndI, 2},
        {"mker", "OP_MKER", modulusAndAngle},
        {"mked", "OP_MKED", modulusAndAngle},
        {"mkeg", "OP_MKEG", modulusAndAngle},
    };
}

std::vector<KeywordRun> formulaRuns()
{
    const ElementVector two = {integer(2)};
    const ElementVector twoAndOne = {integer(2), integer(1)};
    return {
        {"perc", "OP_PERC", twoAndOne, 2},  // the base stays
        {"pc", "OP_PERC", twoAndOne, 2},
        {"dperc", "OP_DPRC", twoAndOne},
        {"dp", "OP_DPRC", twoAndOne},
        {"intax", "OP_INTAX", twoAndOne},
        {"extax", "OP_EXTAX", twoAndOne},
        {"bmi", "OP_BMI", twoAndOne},
        {"discom", "OP_DCM", twoAndOne},
        {"dbto", "OP_DBTO", two},
        {"todb", "OP_TODB", two},
        {"eqmto", "OP_EQMT", two},
        {"toeqm", "OP_TEQM", two},
        {"dmsto", "OP_DMST", {integer(1), integer(2), integer(3)}},
        {"todms", "OP_TDMS", two, 3},
        {"tpix", "OP_TPIX", two},
        {"dtpi", "OP_DTPI", two},
        {"para", "OP_PARA", twoAndOne},
        {"ratio", "OP_RAT", {rational(1, 2)}, 2},
        {"beta", "OP_BETA", twoAndOne},
        {"comb", "OP_COMB", twoAndOne},
        {"logb", "OP_LOGB", twoAndOne},
        {"nrt", "OP_NRT", twoAndOne},
        {"qm", "OP_QREM", twoAndOne, 2},
    };
}

class EveryKeywordOnce : public OperatorTest {
protected:
    void expectRuns(const std::vector<KeywordRun>& runs)
    {
        for (const KeywordRun& run : runs) {
            SCOPED_TRACE(run.keyword);
            const auto* general =
                dynamic_cast<const engine::GeneralOperator*>(calculator.operatorMap().at(run.keyword).get());
            ASSERT_NE(general, nullptr);
            EXPECT_EQ(general->argumentCount(), static_cast<uint64_t>(run.operands.size()));
            EXPECT_EQ(operationTitles().count(run.operationCode), 1u) << run.operationCode;

            const ElementVector oneShort(run.operands.begin() + 1, run.operands.end());
            expectCase({oneShort, run.keyword, {}, run.operationCode, "FEW_ARG", fails});

            state().stack() = run.operands;
            EXPECT_FALSE(calculator.execute(run.keyword));
            EXPECT_EQ(state().operationCode(), run.operationCode);
            EXPECT_EQ(state().errorCode(), "NO_ERROR");
            EXPECT_EQ(static_cast<uint64_t>(state().stack().size()), run.depthAfter);
        }
    }
};

TEST_F(EveryKeywordOnce, SingleCallShiftAndConversionKeywords) { expectRuns(singleCallRuns()); }

TEST_F(EveryKeywordOnce, PrefixKeywords) { expectRuns(prefixRuns()); }

TEST_F(EveryKeywordOnce, TimeUnitKeywords) { expectRuns(timeUnitRuns()); }

TEST_F(EveryKeywordOnce, AngleModeKeywords) { expectRuns(angleModeRuns()); }

TEST_F(EveryKeywordOnce, FormulaKeywords) { expectRuns(formulaRuns()); }

}  // namespace
