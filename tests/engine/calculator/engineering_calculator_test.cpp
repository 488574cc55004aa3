#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/state/random_engine.h"
#include "engine/operators/operator_catalogue.h"
#include "engine/processor/general_processor.h"

namespace {

using engine::EngineeringCalculator;

struct ClassKeywords {
    const char* className;
    std::vector<std::string> keywords;
};

// Every operator class with the keywords that name it.
const std::vector<ClassKeywords> expectedKeywords = {
    {"ToDmsOperator", {"todms"}},
    {"DmsToOperator", {"dmsto"}},
    {"RadianToDegreeOperator", {"rtod"}},
    {"RadianToGradeOperator", {"rtog"}},
    {"DegreeToRadianOperator", {"dtor"}},
    {"DegreeToGradeOperator", {"dtog"}},
    {"GradeToRadianOperator", {"gtor"}},
    {"GradeToDegreeOperator", {"gtod"}},
    {"ComplementaryAngleRadian", {"cangr"}},
    {"ComplementaryAngleDegree", {"cangd"}},
    {"ComplementaryAngleGrade", {"cangg"}},
    {"SupplementaryAngleRadian", {"sangr"}},
    {"SupplementaryAngleDegree", {"sangd"}},
    {"SupplementaryAngleGrade", {"sangg"}},
    {"AddOperator", {"add", "+"}},
    {"SubOperator", {"sub", "-"}},
    {"MulOperator", {"mul", "*"}},
    {"DivOperator", {"div", "/"}},
    {"ModOperator", {"mod", "%"}},
    {"QremOperator", {"qm"}},
    {"NotOperator", {"not", "~"}},
    {"OrOperator", {"or", "|"}},
    {"AndOperator", {"and", "&"}},
    {"XorOperator", {"xor"}},
    {"NorOperator", {"nor"}},
    {"NandOperator", {"nand"}},
    {"ShiftLeftOperator", {"shl", "<<"}},
    {"ShiftRightOperator", {"shr", ">>"}},
    {"ShiftArithmeticRightOperator", {"sar", ">>>"}},
    {"ShiftLeftCountOperator", {"shlc"}},
    {"ShiftRightCountOperator", {"shrc"}},
    {"ShiftArithmeticRightCountOperator", {"sarc"}},
    {"ShiftByteLeftOperator", {"sbl"}},
    {"ShiftByteRightOperator", {"sbr"}},
    {"ShiftNibbleLeftOperator", {"snl"}},
    {"ShiftNibbleRightOperator", {"snr"}},
    {"RotateLeftOperator", {"rol"}},
    {"RotateRightOperator", {"ror"}},
    {"ToIntegerOperator", {"toint"}},
    {"ToFloatingOperator", {"toflt"}},
    {"ToRationalOperator", {"torat"}},
    {"ToBooleanOperator", {"tobool"}},
    {"ToByteOperator", {"tobyte"}},
    {"ToWordOperator", {"toword"}},
    {"ToDwordOperator", {"todword"}},
    {"ToQwordOperator", {"toqword"}},
    {"ToSWordOperator", {"tosword"}},
    {"ToSDwordOperator", {"tosdword"}},
    {"ToSQwordOperator", {"tosqword"}},
    {"AllClearOperator", {"ac"}},
    {"StackClearOperator", {"clear", "clr"}},
    {"RegisterClearOperator", {"regclear", "rclr"}},
    {"MakeComplexReImOperator", {"mkc", "mkcmp"}},
    {"MakeComplexPolRadianOperator", {"mker"}},
    {"MakeComplexPolDegreeOperator", {"mked"}},
    {"MakeComplexPolGradeOperator", {"mkeg"}},
    {"ReOperator", {"re"}},
    {"ImOperator", {"im"}},
    {"ConjOperator", {"conj"}},
    {"ArgRadianOperator", {"argr"}},
    {"ArgDegreeOperator", {"argd"}},
    {"ArgGradeOperator", {"argg"}},
    {"RealImagOperator", {"reim"}},
    {"MagArgRadianOperator", {"magar"}},
    {"MagArgDegreeOperator", {"magad"}},
    {"MagArgGradeOperator", {"magag"}},
    {"RadixOperator", {"radix"}},
    {"EpsilonOperator", {"epsilon"}},
    {"TpixOperator", {"tpix"}},
    {"DtpiOperator", {"dtpi"}},
    {"ParallelOperator", {"para"}},
    {"TodbOperator", {"todb"}},
    {"DbtoOperator", {"dbto"}},
    {"ToEqmOperator", {"toeqm"}},
    {"EqmToOperator", {"eqmto"}},
    {"NegateOperator", {"neg", "pm"}},
    {"InvertOperator", {"inv"}},
    {"AbsoluteOperator", {"abs"}},
    {"FloorOperator", {"flr", "floor"}},
    {"CeilingOperator", {"ceil"}},
    {"RoundOperator", {"round", "rnd"}},
    {"SquareOperator", {"sq"}},
    {"SquareRootOperator", {"sqrt"}},
    {"CubicRootOperator", {"cbrt"}},
    {"HypotOperator", {"hypot"}},
    {"RatioOperator", {"ratio"}},
    {"PercentOperator", {"perc", "pc"}},
    {"DeltaPercentOperator", {"dperc", "dp"}},
    {"IncludeTaxOperator", {"intax"}},
    {"ExcludeTaxOperator", {"extax"}},
    {"DiscomfortIndexOperator", {"discom"}},
    {"BmiOperator", {"bmi"}},
    {"SinhOperator", {"sinh"}},
    {"CoshOperator", {"cosh"}},
    {"TanhOperator", {"tanh"}},
    {"AsinhOperator", {"asinh"}},
    {"AcoshOperator", {"acosh"}},
    {"AtanhOperator", {"atanh"}},
    {"IncrementOperator", {"inc", "++"}},
    {"DecrementOperator", {"dec", "--"}},
    {"FactorialOperator", {"fact", "!"}},
    {"GcdOperator", {"gcd"}},
    {"LcmOperator", {"lcm"}},
    {"PermutationOperator", {"perm"}},
    {"CombinationOperator", {"comb"}},
    {"MakeMatrixOperator", {"mkmat"}},
    {"MakeUnitMatrixOperator", {"mkumat"}},
    {"GetElementFromMatrixOperator", {"mget"}},
    {"GetRowFromMatrixOperator", {"mgetr"}},
    {"GetColumnFromMatrixOperator", {"mgetc"}},
    {"TransposeOperator", {"trans"}},
    {"HermitianTransposeOperator", {"htrans", "hconj"}},
    {"DeterminantOperator", {"det"}},
    {"TraceOperator", {"trace"}},
    {"PowerOperator", {"^", "**", "pow"}},
    {"NthRootOperator", {"nrt"}},
    {"LogBaseOperator", {"logb"}},
    {"ExponentOperator", {"exp"}},
    {"Pow10Operator", {"tpow"}},
    {"BinaryPowerOperator", {"bpow"}},
    {"NaturalLogarithmOperator", {"ln"}},
    {"CommonLogarithmOperator", {"log"}},
    {"BinaryLogarithmOperator", {"lb"}},
    {"YoctoOperator", {"yocto"}},
    {"ZeptoOperator", {"zepto"}},
    {"AttoOperator", {"atto"}},
    {"FemtoOperator", {"femto"}},
    {"PicoOperator", {"pico"}},
    {"NanoOperator", {"nano"}},
    {"MicroOperator", {"micro"}},
    {"MilliOperator", {"milli"}},
    {"CentiOperator", {"centi"}},
    {"DeciOperator", {"deci"}},
    {"DecaOperator", {"deca"}},
    {"HectoOperator", {"hecto"}},
    {"KiloOperator", {"kilo"}},
    {"MegaOperator", {"mega"}},
    {"GigaOperator", {"giga"}},
    {"TeraOperator", {"tera"}},
    {"PetaOperator", {"peta"}},
    {"ExaOperator", {"exa"}},
    {"ZettaOperator", {"zetta"}},
    {"YottaOperator", {"yotta"}},
    {"KibiOperator", {"kibi"}},
    {"MebiOperator", {"mebi"}},
    {"GibiOperator", {"gibi"}},
    {"TebiOperator", {"tebi"}},
    {"PebiOperator", {"pebi"}},
    {"ExbiOperator", {"exbi"}},
    {"ZebiOperator", {"zebi"}},
    {"YobiOperator", {"yobi"}},
    {"ToYoctoOperator", {"toyocto"}},
    {"ToZeptoOperator", {"tozepto"}},
    {"ToAttoOperator", {"toatto"}},
    {"ToFemtoOperator", {"tofemto"}},
    {"ToPicoOperator", {"topico"}},
    {"ToNanoOperator", {"tonano"}},
    {"ToMicroOperator", {"tomicro"}},
    {"ToMilliOperator", {"tomilli"}},
    {"ToCentiOperator", {"tocenti"}},
    {"ToDeciOperator", {"todeci"}},
    {"ToDecaOperator", {"todeca"}},
    {"ToHectoOperator", {"tohecto"}},
    {"ToKiloOperator", {"tokilo"}},
    {"ToMegaOperator", {"tomega"}},
    {"ToGigaOperator", {"togiga"}},
    {"ToTeraOperator", {"totera"}},
    {"ToPetaOperator", {"topeta"}},
    {"ToExaOperator", {"toexa"}},
    {"ToZettaOperator", {"tozetta"}},
    {"ToYottaOperator", {"toyotta"}},
    {"ToKibiOperator", {"tokibi"}},
    {"ToMebiOperator", {"tomebi"}},
    {"ToGibiOperator", {"togibi"}},
    {"ToTebiOperator", {"totebi"}},
    {"ToPebiOperator", {"topebi"}},
    {"ToExbiOperator", {"toexbi"}},
    {"ToZebiOperator", {"tozebi"}},
    {"ToYobiOperator", {"toyobi"}},
    {"RandomIntegerOperator", {"rand"}},
    {"RandomFloatingOperator", {"frand"}},
    {"DupOperator", {"dup"}},
    {"SwapOperator", {"swap", "$"}},
    {"OverOperator", {"over", "o"}},
    {"DropOperator", {"drop", "\\"}},
    {"RotOperator", {"rot"}},
    {"UnrotOperator", {"unrot"}},
    {"RollOperator", {"roll"}},
    {"RolldOperator", {"rolld"}},
    {"PickOperator", {"pick"}},
    {"UnpickOperator", {"unpick"}},
    {"StackDepthOperator", {"depth"}},
    {"Dup2Operator", {"dup2", "xy", "yx"}},
    {"DupnOperator", {"dupn"}},
    {"Drop2Operator", {"drop2", "\\\\"}},
    {"Drop3Operator", {"drop3", "\\\\\\"}},
    {"DropnOperator", {"dropn"}},
    {"DupDupOperator", {"dupdup", "dd"}},
    {"NipOperator", {"nip"}},
    {"NipnOperator", {"nipn"}},
    {"NdupnOperator", {"ndupn"}},
    {"BetaOperator", {"beta"}},
    {"GammaOperator", {"gamma"}},
    {"LnGammaOperator", {"lngamma"}},
    {"ErrorFunctionOperator", {"erf"}},
    {"ComplementaryErrorFunctionOperator", {"erfc"}},
    {"SumOperator", {"sum"}},
    {"ProdOperator", {"prod"}},
    {"ArithmeticAverageOperator", {"avr"}},
    {"GeometricAverageOperator", {"gavr"}},
    {"HarmonicAverageOperator", {"havr"}},
    {"SumWDOperator", {"sumw"}},
    {"ProdWDOperator", {"prodw"}},
    {"ArithmeticAverageWDOperator", {"avrw"}},
    {"GeometricAverageWDOperator", {"gavrw"}},
    {"HarmonicAverageWDOperator", {"havrw"}},
    {"PartialSumOperator", {"psum"}},
    {"PartialProdOperator", {"pprod"}},
    {"PartialArithmeticAverageOperator", {"pavr"}},
    {"PartialGeometricAverageOperator", {"pgavr"}},
    {"PartialHarmonicAverageOperator", {"phavr"}},
    {"PartialSumWDOperator", {"psumw"}},
    {"PartialProdWDOperator", {"pprodw"}},
    {"PartialArithmeticAverageWDOperator", {"pavrw"}},
    {"PartialGeometricAverageWDOperator", {"pgavrw"}},
    {"PartialHarmonicAverageWDOperator", {"phavrw"}},
    {"AllAndOperator", {"alland"}},
    {"AllOrOperator", {"allor"}},
    {"AllXorOperator", {"allxor"}},
    {"SecToMinOperator", {"stom"}},
    {"SecToHourOperator", {"stoh"}},
    {"SecToDayOperator", {"stod"}},
    {"SecToWeekOperator", {"stow"}},
    {"MinToSecOperator", {"mtos"}},
    {"MinToHourOperator", {"mtoh"}},
    {"MinToDayOperator", {"mtod"}},
    {"MinToWeekOperator", {"mtow"}},
    {"HourToSecOperator", {"htos"}},
    {"HourToMinOperator", {"htom"}},
    {"HourToDayOperator", {"htod"}},
    {"HourToWeekOperator", {"htow"}},
    {"DayToSecOperator", {"dtos"}},
    {"DayToMinOperator", {"dtom"}},
    {"DayToHourOperator", {"dtoh"}},
    {"DayToWeekOperator", {"dtow"}},
    {"WeekToSecOperator", {"wtos"}},
    {"WeekToMinOperator", {"wtom"}},
    {"WeekToHourOperator", {"wtoh"}},
    {"WeekToDayOperator", {"wtod"}},
    {"SinRadianOperator", {"sinr"}},
    {"CosRadianOperator", {"cosr"}},
    {"TanRadianOperator", {"tanr"}},
    {"AsinRadianOperator", {"asinr"}},
    {"AcosRadianOperator", {"acosr"}},
    {"AtanRadianOperator", {"atanr"}},
    {"SinDegreeOperator", {"sind"}},
    {"CosDegreeOperator", {"cosd"}},
    {"TanDegreeOperator", {"tand"}},
    {"AsinDegreeOperator", {"asind"}},
    {"AcosDegreeOperator", {"acosd"}},
    {"AtanDegreeOperator", {"atand"}},
    {"SinGradeOperator", {"sing"}},
    {"CosGradeOperator", {"cosg"}},
    {"TanGradeOperator", {"tang"}},
    {"AsinGradeOperator", {"asing"}},
    {"AcosGradeOperator", {"acosg"}},
    {"AtanGradeOperator", {"atang"}},
    {"MakeRowTupleOperator", {"mrtup"}},
    {"MakeColumnTupleOperator", {"mctup"}},
    {"MakeRowUnitTupleOperator", {"mrutup"}},
    {"MakeColumnUnitTupleOperator", {"mcutup"}},
    {"GetFromTupleOperator", {"tget"}},
    {"InnerProductOperator", {"inner", "dot"}},
    {"OuterProductOperator", {"outer", "cross"}},
    {"EuclidNormOperator", {"norm"}},
    {"EuclidNormSqOperator", {"nsq"}},
    {"LpNormOperator", {"pnorm"}},
    {"MaxNormOperator", {"maxnorm"}},
    {"CraveOperator", {"cut", "crave"}},
};

const std::map<std::type_index, std::string>& classNames()
{
    static const std::map<std::type_index, std::string> names = {
#define GENERAL_OPERATOR(Class, count) {typeid(engine::Class), #Class},
#define PREFIX_OPERATOR(Class) {typeid(engine::Class), #Class},
#define RANDOM_OPERATOR(Class) {typeid(engine::Class), #Class},
#include "engine/operators/operator_catalogue.def"
    };
    return names;
}

std::string classOf(const std::shared_ptr<engine::StackOperator>& stackOperator)
{
    if (!stackOperator) return "empty";
    const auto found = classNames().find(typeid(*stackOperator));
    return found == classNames().end() ? "unknown" : found->second;
}

const std::vector<std::string> bareAngleWords = {"sin", "cos", "tan",  "asin", "acos", "atan",
                                                 "arg", "mke", "maga", "cang", "sang"};

// Snapshot of everything execute might touch.
struct StateImage {
    engine::ElementVector stack;
    engine::ElementVector registers;
    std::string operationCode;
    std::string errorCode;
    std::string detail;

    explicit StateImage(const CalculatorState& state)
        : stack(state.stack()),
          registers(state.registers()),
          operationCode(state.operationCode()),
          errorCode(state.errorCode()),
          detail(state.detail())
    {
    }
    bool operator==(const StateImage&) const = default;
};

TEST(EngineeringCalculator, StartsWithEmptyStackAndTwentySixEmptyRegisters)
{
    const EngineeringCalculator calculator;
    EXPECT_TRUE(calculator.state().stack().empty());
    ASSERT_EQ(calculator.state().registers().size(), 26u);
    for (const auto& reg : calculator.state().registers()) EXPECT_EQ(reg, nullptr);
    EXPECT_EQ(calculator.state().operationCode(), "");
    EXPECT_EQ(calculator.state().errorCode(), "");
    EXPECT_EQ(calculator.state().detail(), "");
}

TEST(EngineeringCalculator, EveryKeywordNamesItsClass)
{
    EngineeringCalculator calculator;
    std::map<std::string, std::string> expected;
    for (const ClassKeywords& entry : expectedKeywords)
        for (const std::string& keyword : entry.keywords)
            EXPECT_TRUE(expected.emplace(keyword, entry.className).second);
    EXPECT_EQ(expected.size(), 315u);

    std::map<std::string, std::string> actual;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap())
        actual.emplace(keyword, classOf(stackOperator));
    EXPECT_EQ(actual, expected);
}

TEST(EngineeringCalculator, TableCoversEveryClassWithOneObjectPerKeyword)
{
    EngineeringCalculator calculator;
    std::set<std::string> classes;
    std::set<const engine::StackOperator*> objects;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        classes.insert(classOf(stackOperator));
        objects.insert(stackOperator.get());
        EXPECT_EQ(stackOperator.use_count(), 1) << keyword;
    }
    EXPECT_EQ(classes.size(), 279u);
    EXPECT_EQ(objects.size(), 315u);

    const auto& map = calculator.operatorMap();
    EXPECT_NE(map.at("add"), map.at("+"));
    EXPECT_EQ(classOf(map.at("add")), "AddOperator");
    EXPECT_EQ(classOf(map.at("+")), "AddOperator");
}

TEST(EngineeringCalculator, KeywordsAreLowerCaseWordsOfAFewKinds)
{
    const EngineeringCalculator calculator;
    std::set<std::string> punctuationOnly;
    std::set<std::string> withDigits;
    std::set<std::string> oneLetter;
    std::map<std::string, int> keywordsPerClass;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        EXPECT_GE(keyword.size(), 1u);
        EXPECT_LE(keyword.size(), 8u) << keyword;
        bool hasLetterOrDigit = false;
        for (const char c : keyword) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(std::isgraph(byte) && c != '"' && !std::isupper(byte)) << keyword;
            hasLetterOrDigit = hasLetterOrDigit || std::isalnum(byte);
            if (std::isdigit(byte)) withDigits.insert(keyword);
        }
        if (!hasLetterOrDigit) punctuationOnly.insert(keyword);
        if (keyword.size() == 1 && std::isalpha(static_cast<unsigned char>(keyword[0]))) oneLetter.insert(keyword);
        ++keywordsPerClass[classOf(stackOperator)];
    }
    EXPECT_EQ(punctuationOnly, (std::set<std::string>{"+",   "-",  "*",  "/", "%", "~",  "|", "&",  "<<",   ">>",
                                                      ">>>", "++", "--", "!", "^", "**", "$", "\\", "\\\\", "\\\\\\"}));
    EXPECT_EQ(withDigits, (std::set<std::string>{"dup2", "drop2", "drop3"}));
    EXPECT_EQ(oneLetter, (std::set<std::string>{"o"}));

    std::map<int, int> classesByKeywordCount;
    for (const auto& [name, count] : keywordsPerClass) ++classesByKeywordCount[count];
    EXPECT_EQ(classesByKeywordCount, (std::map<int, int>{{1, 245}, {2, 32}, {3, 2}}));
    EXPECT_EQ(keywordsPerClass["PowerOperator"], 3);
    EXPECT_EQ(keywordsPerClass["Dup2Operator"], 3);
}

TEST(EngineeringCalculator, AngleWordsStandOnlyWithTheirUnitLetter)
{
    const EngineeringCalculator calculator;
    for (const std::string& word : bareAngleWords) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(calculator.hasOperator(word));
        const std::string radian = classOf(calculator.operatorMap().at(word + "r"));
        const std::string degree = classOf(calculator.operatorMap().at(word + "d"));
        const std::string grade = classOf(calculator.operatorMap().at(word + "g"));
        EXPECT_NE(radian.find("Radian"), std::string::npos) << radian;
        EXPECT_NE(degree.find("Degree"), std::string::npos) << degree;
        EXPECT_NE(grade.find("Grade"), std::string::npos) << grade;
    }
}

TEST(EngineeringCalculator, UnknownKeywordsFailWithoutTouchingTheState)
{
    EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    state.stack() = {std::make_shared<engine::Integer>(1)};
    state.registers()[0] = std::make_shared<engine::Integer>(2);
    state.setOperationCode("OP");
    state.setErrorCode("NO_ERROR");
    state.setDetail("DET");
    const StateImage before(state);
    for (const std::string word : {"ADD", "Add", "", "sin", "add ", "nosuchword"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(calculator.hasOperator(word));
        EXPECT_TRUE(calculator.execute(word));
        EXPECT_TRUE(StateImage(state) == before);
    }
    EXPECT_TRUE(calculator.hasOperator("add"));
    EXPECT_TRUE(calculator.hasOperator("sinr"));
    EXPECT_TRUE(calculator.hasOperator("dup"));
}

TEST(EngineeringCalculator, ExecuteRunsTheKeywordsOperator)
{
    EngineeringCalculator calculator;
    engine::GeneralProcessor::instance().setFlag(engine::INT_OF);
    EXPECT_FALSE(calculator.execute("rand"));
    EXPECT_EQ(calculator.state().operationCode(), "OP_RAND");
    EXPECT_EQ(calculator.state().errorCode(), "NO_ERROR");
    ASSERT_EQ(calculator.state().stack().size(), 1u);
    EXPECT_TRUE(calculator.state().stack()[0]->isType(engine::ElementType::Integer));
    EXPECT_EQ(engine::GeneralProcessor::instance().getFlags(), 0);
}

// An operator that empties the table it is run from, then uses itself again.
class TableClearingProbe final : public engine::GeneralOperator {
public:
    explicit TableClearingProbe(engine::StackCalculator& calculator) : calculator(calculator) {}
    bool operate(CalculatorState& state) override
    {
        calculator.clearOperatorMap();
        state.setErrorCode(argumentCount() == 0 ? "SURVIVED" : "?");
        return false;
    }
    uint64_t argumentCount() const override { return 0; }

private:
    engine::StackCalculator& calculator;
};

class ThrowingProbe final : public engine::GeneralOperator {
public:
    bool operate(CalculatorState&) override { throw std::runtime_error("probe"); }
    uint64_t argumentCount() const override { return 0; }
};

TEST(EngineeringCalculator, OperatorOutlivesItsTableEntryWhileItRuns)
{
    EngineeringCalculator calculator;
    calculator.addOperator("probe", std::make_shared<TableClearingProbe>(calculator));
    EXPECT_FALSE(calculator.execute("probe"));
    EXPECT_EQ(calculator.state().errorCode(), "SURVIVED");
    EXPECT_TRUE(calculator.operatorMap().empty());
    EXPECT_TRUE(calculator.execute("add"));
    EXPECT_TRUE(calculator.execute("dup"));
}

TEST(EngineeringCalculator, ExceptionsOfAnOperatorPassThrough)
{
    EngineeringCalculator calculator;
    calculator.addOperator("throw", std::make_shared<ThrowingProbe>());
    EXPECT_THROW(calculator.execute("throw"), std::runtime_error);
}

TEST(EngineeringCalculator, ReinitialisingResetsStackRegistersAndTableButKeepsTheCodes)
{
    EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    for (int i = 0; i < 5; ++i) state.stack().push_back(std::make_shared<engine::Integer>(i));
    state.registers()[0] = std::make_shared<engine::Integer>(42);
    state.setOperationCode("H_REST");
    state.setErrorCode("DONE");
    state.setDetail("_");
    calculator.addOperator("extra", std::make_shared<ThrowingProbe>());
    const std::weak_ptr<engine::StackOperator> oldAdd = calculator.operatorMap().at("add");

    calculator.initialize();

    EXPECT_TRUE(state.stack().empty());
    ASSERT_EQ(state.registers().size(), 26u);
    for (const auto& reg : state.registers()) EXPECT_EQ(reg, nullptr);
    EXPECT_EQ(state.operationCode(), "H_REST");
    EXPECT_EQ(state.errorCode(), "DONE");
    EXPECT_EQ(state.detail(), "_");
    EXPECT_EQ(calculator.operatorMap().size(), 315u);
    EXPECT_FALSE(calculator.hasOperator("extra"));
    EXPECT_TRUE(oldAdd.expired());
    EXPECT_EQ(classOf(calculator.operatorMap().at("add")), "AddOperator");
}

TEST(EngineeringCalculator, InitialisingReseedsTheRandomEngine)
{
    randomEngine.seed(5489);
    EngineeringCalculator calculator;
    EXPECT_FALSE(calculator.execute("rand"));
    // The first draw after the seed 5489 would give 7257142393139058515.
    EXPECT_NE(engine::as<engine::Integer>(calculator.state().stack().back()).getValue(), int64_t{7257142393139058515});
}

}  // namespace
