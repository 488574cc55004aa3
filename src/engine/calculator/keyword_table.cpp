#include "engine/calculator/keyword_table.h"

#include <array>
#include <cstddef>

#include "engine/operators/operator_catalogue.h"

namespace engine {

namespace {

template <typename Class>
std::shared_ptr<StackOperator> make()
{
    return std::make_shared<Class>();
}

// Each keyword once, in the family the reference lists it under; a class with
// several keywords gets an object per keyword. One keyword a line:
// clang-format off
constexpr KeywordEntry angleConversions[] = {
    {"todms", make<ToDmsOperator>},
    {"dmsto", make<DmsToOperator>},
    {"rtod", make<RadianToDegreeOperator>},
    {"rtog", make<RadianToGradeOperator>},
    {"dtor", make<DegreeToRadianOperator>},
    {"dtog", make<DegreeToGradeOperator>},
    {"gtor", make<GradeToRadianOperator>},
    {"gtod", make<GradeToDegreeOperator>},
    {"cangr", make<ComplementaryAngleRadian>},
    {"cangd", make<ComplementaryAngleDegree>},
    {"cangg", make<ComplementaryAngleGrade>},
    {"sangr", make<SupplementaryAngleRadian>},
    {"sangd", make<SupplementaryAngleDegree>},
    {"sangg", make<SupplementaryAngleGrade>},
};

constexpr KeywordEntry arithmetic[] = {
    {"add", make<AddOperator>},
    {"+", make<AddOperator>},
    {"sub", make<SubOperator>},
    {"-", make<SubOperator>},
    {"mul", make<MulOperator>},
    {"*", make<MulOperator>},
    {"div", make<DivOperator>},
    {"/", make<DivOperator>},
    {"mod", make<ModOperator>},
    {"%", make<ModOperator>},
    {"qm", make<QremOperator>},
};

constexpr KeywordEntry logicalAndBitwise[] = {
    {"not", make<NotOperator>},
    {"~", make<NotOperator>},
    {"or", make<OrOperator>},
    {"|", make<OrOperator>},
    {"and", make<AndOperator>},
    {"&", make<AndOperator>},
    {"xor", make<XorOperator>},
    {"nor", make<NorOperator>},
    {"nand", make<NandOperator>},
};

constexpr KeywordEntry shiftsAndRotations[] = {
    {"shl", make<ShiftLeftOperator>},
    {"<<", make<ShiftLeftOperator>},
    {"shr", make<ShiftRightOperator>},
    {">>", make<ShiftRightOperator>},
    {"sar", make<ShiftArithmeticRightOperator>},
    {">>>", make<ShiftArithmeticRightOperator>},
    {"shlc", make<ShiftLeftCountOperator>},
    {"shrc", make<ShiftRightCountOperator>},
    {"sarc", make<ShiftArithmeticRightCountOperator>},
    {"sbl", make<ShiftByteLeftOperator>},
    {"sbr", make<ShiftByteRightOperator>},
    {"snl", make<ShiftNibbleLeftOperator>},
    {"snr", make<ShiftNibbleRightOperator>},
    {"rol", make<RotateLeftOperator>},
    {"ror", make<RotateRightOperator>},
};

constexpr KeywordEntry typeConversions[] = {
    {"toint", make<ToIntegerOperator>},
    {"toflt", make<ToFloatingOperator>},
    {"torat", make<ToRationalOperator>},
    {"tobool", make<ToBooleanOperator>},
    {"tobyte", make<ToByteOperator>},
    {"toword", make<ToWordOperator>},
    {"todword", make<ToDwordOperator>},
    {"toqword", make<ToQwordOperator>},
    {"tosword", make<ToSWordOperator>},
    {"tosdword", make<ToSDwordOperator>},
    {"tosqword", make<ToSQwordOperator>},
};

constexpr KeywordEntry clearing[] = {
    {"ac", make<AllClearOperator>},
    {"clear", make<StackClearOperator>},
    {"clr", make<StackClearOperator>},
    {"regclear", make<RegisterClearOperator>},
    {"rclr", make<RegisterClearOperator>},
};

constexpr KeywordEntry complexNumbers[] = {
    {"mkc", make<MakeComplexReImOperator>},
    {"mkcmp", make<MakeComplexReImOperator>},
    {"mker", make<MakeComplexPolRadianOperator>},
    {"mked", make<MakeComplexPolDegreeOperator>},
    {"mkeg", make<MakeComplexPolGradeOperator>},
    {"re", make<ReOperator>},
    {"im", make<ImOperator>},
    {"conj", make<ConjOperator>},
    {"argr", make<ArgRadianOperator>},
    {"argd", make<ArgDegreeOperator>},
    {"argg", make<ArgGradeOperator>},
    {"reim", make<RealImagOperator>},
    {"magar", make<MagArgRadianOperator>},
    {"magad", make<MagArgDegreeOperator>},
    {"magag", make<MagArgGradeOperator>},
};

constexpr KeywordEntry machineConstantsAndFormulas[] = {
    {"radix", make<RadixOperator>},
    {"epsilon", make<EpsilonOperator>},
    {"tpix", make<TpixOperator>},
    {"dtpi", make<DtpiOperator>},
    {"para", make<ParallelOperator>},
    {"todb", make<TodbOperator>},
    {"dbto", make<DbtoOperator>},
    {"toeqm", make<ToEqmOperator>},
    {"eqmto", make<EqmToOperator>},
};

constexpr KeywordEntry elementaryAndAppliedFunctions[] = {
    {"neg", make<NegateOperator>},
    {"pm", make<NegateOperator>},
    {"inv", make<InvertOperator>},
    {"abs", make<AbsoluteOperator>},
    {"flr", make<FloorOperator>},
    {"floor", make<FloorOperator>},
    {"ceil", make<CeilingOperator>},
    {"round", make<RoundOperator>},
    {"rnd", make<RoundOperator>},
    {"sq", make<SquareOperator>},
    {"sqrt", make<SquareRootOperator>},
    {"cbrt", make<CubicRootOperator>},
    {"hypot", make<HypotOperator>},
    {"ratio", make<RatioOperator>},
    {"perc", make<PercentOperator>},
    {"pc", make<PercentOperator>},
    {"dperc", make<DeltaPercentOperator>},
    {"dp", make<DeltaPercentOperator>},
    {"intax", make<IncludeTaxOperator>},
    {"extax", make<ExcludeTaxOperator>},
    {"discom", make<DiscomfortIndexOperator>},
    {"bmi", make<BmiOperator>},
};

constexpr KeywordEntry hyperbolicFunctions[] = {
    {"sinh", make<SinhOperator>},
    {"cosh", make<CoshOperator>},
    {"tanh", make<TanhOperator>},
    {"asinh", make<AsinhOperator>},
    {"acosh", make<AcoshOperator>},
    {"atanh", make<AtanhOperator>},
};

constexpr KeywordEntry integerFunctions[] = {
    {"inc", make<IncrementOperator>},
    {"++", make<IncrementOperator>},
    {"dec", make<DecrementOperator>},
    {"--", make<DecrementOperator>},
    {"fact", make<FactorialOperator>},
    {"!", make<FactorialOperator>},
    {"gcd", make<GcdOperator>},
    {"lcm", make<LcmOperator>},
    {"perm", make<PermutationOperator>},
    {"comb", make<CombinationOperator>},
};

constexpr KeywordEntry matrices[] = {
    {"mkmat", make<MakeMatrixOperator>},
    {"mkumat", make<MakeUnitMatrixOperator>},
    {"mget", make<GetElementFromMatrixOperator>},
    {"mgetr", make<GetRowFromMatrixOperator>},
    {"mgetc", make<GetColumnFromMatrixOperator>},
    {"trans", make<TransposeOperator>},
    {"htrans", make<HermitianTransposeOperator>},
    {"hconj", make<HermitianTransposeOperator>},
    {"det", make<DeterminantOperator>},
    {"trace", make<TraceOperator>},
};

constexpr KeywordEntry powersRootsAndLogarithms[] = {
    {"^", make<PowerOperator>},
    {"**", make<PowerOperator>},
    {"pow", make<PowerOperator>},
    {"nrt", make<NthRootOperator>},
    {"logb", make<LogBaseOperator>},
    {"exp", make<ExponentOperator>},
    {"tpow", make<Pow10Operator>},
    {"bpow", make<BinaryPowerOperator>},
    {"ln", make<NaturalLogarithmOperator>},
    {"log", make<CommonLogarithmOperator>},
    {"lb", make<BinaryLogarithmOperator>},
};

constexpr KeywordEntry prefixMultiplication[] = {
    {"yocto", make<YoctoOperator>},
    {"zepto", make<ZeptoOperator>},
    {"atto", make<AttoOperator>},
    {"femto", make<FemtoOperator>},
    {"pico", make<PicoOperator>},
    {"nano", make<NanoOperator>},
    {"micro", make<MicroOperator>},
    {"milli", make<MilliOperator>},
    {"centi", make<CentiOperator>},
    {"deci", make<DeciOperator>},
    {"deca", make<DecaOperator>},
    {"hecto", make<HectoOperator>},
    {"kilo", make<KiloOperator>},
    {"mega", make<MegaOperator>},
    {"giga", make<GigaOperator>},
    {"tera", make<TeraOperator>},
    {"peta", make<PetaOperator>},
    {"exa", make<ExaOperator>},
    {"zetta", make<ZettaOperator>},
    {"yotta", make<YottaOperator>},
    {"kibi", make<KibiOperator>},
    {"mebi", make<MebiOperator>},
    {"gibi", make<GibiOperator>},
    {"tebi", make<TebiOperator>},
    {"pebi", make<PebiOperator>},
    {"exbi", make<ExbiOperator>},
    {"zebi", make<ZebiOperator>},
    {"yobi", make<YobiOperator>},
};

constexpr KeywordEntry prefixDivision[] = {
    {"toyocto", make<ToYoctoOperator>},
    {"tozepto", make<ToZeptoOperator>},
    {"toatto", make<ToAttoOperator>},
    {"tofemto", make<ToFemtoOperator>},
    {"topico", make<ToPicoOperator>},
    {"tonano", make<ToNanoOperator>},
    {"tomicro", make<ToMicroOperator>},
    {"tomilli", make<ToMilliOperator>},
    {"tocenti", make<ToCentiOperator>},
    {"todeci", make<ToDeciOperator>},
    {"todeca", make<ToDecaOperator>},
    {"tohecto", make<ToHectoOperator>},
    {"tokilo", make<ToKiloOperator>},
    {"tomega", make<ToMegaOperator>},
    {"togiga", make<ToGigaOperator>},
    {"totera", make<ToTeraOperator>},
    {"topeta", make<ToPetaOperator>},
    {"toexa", make<ToExaOperator>},
    {"tozetta", make<ToZettaOperator>},
    {"toyotta", make<ToYottaOperator>},
    {"tokibi", make<ToKibiOperator>},
    {"tomebi", make<ToMebiOperator>},
    {"togibi", make<ToGibiOperator>},
    {"totebi", make<ToTebiOperator>},
    {"topebi", make<ToPebiOperator>},
    {"toexbi", make<ToExbiOperator>},
    {"tozebi", make<ToZebiOperator>},
    {"toyobi", make<ToYobiOperator>},
};

constexpr KeywordEntry randomNumbers[] = {
    {"rand", make<RandomIntegerOperator>},
    {"frand", make<RandomFloatingOperator>},
};

constexpr KeywordEntry stackManipulation[] = {
    {"dup", make<DupOperator>},
    {"swap", make<SwapOperator>},
    {"$", make<SwapOperator>},
    {"over", make<OverOperator>},
    {"o", make<OverOperator>},
    {"drop", make<DropOperator>},
    {"\\", make<DropOperator>},
    {"rot", make<RotOperator>},
    {"unrot", make<UnrotOperator>},
    {"roll", make<RollOperator>},
    {"rolld", make<RolldOperator>},
    {"pick", make<PickOperator>},
    {"unpick", make<UnpickOperator>},
    {"depth", make<StackDepthOperator>},
    {"dup2", make<Dup2Operator>},
    {"xy", make<Dup2Operator>},
    {"yx", make<Dup2Operator>},
    {"dupn", make<DupnOperator>},
    {"drop2", make<Drop2Operator>},
    {"\\\\", make<Drop2Operator>},
    {"drop3", make<Drop3Operator>},
    {"\\\\\\", make<Drop3Operator>},
    {"dropn", make<DropnOperator>},
    {"dupdup", make<DupDupOperator>},
    {"dd", make<DupDupOperator>},
    {"nip", make<NipOperator>},
    {"nipn", make<NipnOperator>},
    {"ndupn", make<NdupnOperator>},
};

constexpr KeywordEntry specialFunctions[] = {
    {"beta", make<BetaOperator>},
    {"gamma", make<GammaOperator>},
    {"lngamma", make<LnGammaOperator>},
    {"erf", make<ErrorFunctionOperator>},
    {"erfc", make<ComplementaryErrorFunctionOperator>},
};

constexpr KeywordEntry stackStatistics[] = {
    {"sum", make<SumOperator>},
    {"prod", make<ProdOperator>},
    {"avr", make<ArithmeticAverageOperator>},
    {"gavr", make<GeometricAverageOperator>},
    {"havr", make<HarmonicAverageOperator>},
    {"sumw", make<SumWDOperator>},
    {"prodw", make<ProdWDOperator>},
    {"avrw", make<ArithmeticAverageWDOperator>},
    {"gavrw", make<GeometricAverageWDOperator>},
    {"havrw", make<HarmonicAverageWDOperator>},
    {"psum", make<PartialSumOperator>},
    {"pprod", make<PartialProdOperator>},
    {"pavr", make<PartialArithmeticAverageOperator>},
    {"pgavr", make<PartialGeometricAverageOperator>},
    {"phavr", make<PartialHarmonicAverageOperator>},
    {"psumw", make<PartialSumWDOperator>},
    {"pprodw", make<PartialProdWDOperator>},
    {"pavrw", make<PartialArithmeticAverageWDOperator>},
    {"pgavrw", make<PartialGeometricAverageWDOperator>},
    {"phavrw", make<PartialHarmonicAverageWDOperator>},
};

constexpr KeywordEntry logicalFolds[] = {
    {"alland", make<AllAndOperator>},
    {"allor", make<AllOrOperator>},
    {"allxor", make<AllXorOperator>},
};

constexpr KeywordEntry timeUnits[] = {
    {"stom", make<SecToMinOperator>},
    {"stoh", make<SecToHourOperator>},
    {"stod", make<SecToDayOperator>},
    {"stow", make<SecToWeekOperator>},
    {"mtos", make<MinToSecOperator>},
    {"mtoh", make<MinToHourOperator>},
    {"mtod", make<MinToDayOperator>},
    {"mtow", make<MinToWeekOperator>},
    {"htos", make<HourToSecOperator>},
    {"htom", make<HourToMinOperator>},
    {"htod", make<HourToDayOperator>},
    {"htow", make<HourToWeekOperator>},
    {"dtos", make<DayToSecOperator>},
    {"dtom", make<DayToMinOperator>},
    {"dtoh", make<DayToHourOperator>},
    {"dtow", make<DayToWeekOperator>},
    {"wtos", make<WeekToSecOperator>},
    {"wtom", make<WeekToMinOperator>},
    {"wtoh", make<WeekToHourOperator>},
    {"wtod", make<WeekToDayOperator>},
};

constexpr KeywordEntry fixedUnitTrigonometry[] = {
    {"sinr", make<SinRadianOperator>},
    {"cosr", make<CosRadianOperator>},
    {"tanr", make<TanRadianOperator>},
    {"asinr", make<AsinRadianOperator>},
    {"acosr", make<AcosRadianOperator>},
    {"atanr", make<AtanRadianOperator>},
    {"sind", make<SinDegreeOperator>},
    {"cosd", make<CosDegreeOperator>},
    {"tand", make<TanDegreeOperator>},
    {"asind", make<AsinDegreeOperator>},
    {"acosd", make<AcosDegreeOperator>},
    {"atand", make<AtanDegreeOperator>},
    {"sing", make<SinGradeOperator>},
    {"cosg", make<CosGradeOperator>},
    {"tang", make<TanGradeOperator>},
    {"asing", make<AsinGradeOperator>},
    {"acosg", make<AcosGradeOperator>},
    {"atang", make<AtanGradeOperator>},
};

constexpr KeywordEntry tuplesAndVectors[] = {
    {"mrtup", make<MakeRowTupleOperator>},
    {"mctup", make<MakeColumnTupleOperator>},
    {"mrutup", make<MakeRowUnitTupleOperator>},
    {"mcutup", make<MakeColumnUnitTupleOperator>},
    {"tget", make<GetFromTupleOperator>},
    {"inner", make<InnerProductOperator>},
    {"dot", make<InnerProductOperator>},
    {"outer", make<OuterProductOperator>},
    {"cross", make<OuterProductOperator>},
    {"norm", make<EuclidNormOperator>},
    {"nsq", make<EuclidNormSqOperator>},
    {"pnorm", make<LpNormOperator>},
    {"maxnorm", make<MaxNormOperator>},
    {"cut", make<CraveOperator>},
    {"crave", make<CraveOperator>},
};

// clang-format on

// In the order in which the families are registered.
constexpr KeywordFamily families[] = {
    {"Angle conversions", angleConversions},
    {"Arithmetic", arithmetic},
    {"Logical and bitwise operations", logicalAndBitwise},
    {"Shifts and rotations", shiftsAndRotations},
    {"Type conversions", typeConversions},
    {"Clearing", clearing},
    {"Complex numbers", complexNumbers},
    {"Machine constants and engineering formulas", machineConstantsAndFormulas},
    {"Elementary functions, percentages and applied formulas", elementaryAndAppliedFunctions},
    {"Hyperbolic functions", hyperbolicFunctions},
    {"Integer functions and combinatorics", integerFunctions},
    {"Matrices", matrices},
    {"Powers, roots and logarithms", powersRootsAndLogarithms},
    {"Prefix multiplication", prefixMultiplication},
    {"Prefix division", prefixDivision},
    {"Random numbers", randomNumbers},
    {"Stack manipulation", stackManipulation},
    {"Special functions", specialFunctions},
    {"Statistics over the stack", stackStatistics},
    {"Logical folds over the stack", logicalFolds},
    {"Time units", timeUnits},
    {"Trigonometry in a fixed angle unit", fixedUnitTrigonometry},
    {"Tuples, vectors and decomposition", tuplesAndVectors},
};

constexpr std::size_t keywordCount = [] {
    std::size_t count = 0;
    for (const KeywordFamily& family : families) count += family.entries.size();
    return count;
}();

// The families one after another.
constexpr std::array<KeywordEntry, keywordCount> entries = [] {
    std::array<KeywordEntry, keywordCount> all{};
    std::size_t next = 0;
    for (const KeywordFamily& family : families) {
        for (const KeywordEntry& entry : family.entries) all[next++] = entry;
    }
    return all;
}();

}  // namespace

const std::span<const KeywordEntry> keywordTable{entries};
const std::span<const KeywordFamily> keywordFamilies{families};

}  // namespace engine
