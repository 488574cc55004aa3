#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/state/calculator_state.h"
#include "engine/operators/operator_catalogue.h"

namespace {

struct ClassFacts {
    std::string base;
    uint64_t argumentCount;
    bool operator==(const ClassFacts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ClassFacts& facts)
    {
        return out << facts.base << " " << facts.argumentCount;
    }
};

// Builds an object of the class, reads its facts and destroys it as a StackOperator.
template <typename Class>
ClassFacts factsOf()
{
    static_assert(sizeof(Class) == sizeof(void*), "an operator object holds nothing but its virtual table");
    std::unique_ptr<engine::StackOperator> object = std::make_unique<Class>();
    const auto* general = dynamic_cast<const engine::GeneralOperator*>(object.get());
    if (general == nullptr) return {"none", 0};
    std::string base = "GeneralOperator";
    if (dynamic_cast<const engine::PrefixOperator*>(general) != nullptr) base = "PrefixOperator";
    if (dynamic_cast<const engine::RandomOperator*>(general) != nullptr) base = "RandomOperator";
    return {base, general->argumentCount()};
}

std::map<std::string, ClassFacts> builtCatalogue()
{
    std::map<std::string, ClassFacts> built;
#define GENERAL_OPERATOR(Class, count) built.emplace(#Class, factsOf<engine::Class>());
#define PREFIX_OPERATOR(Class) built.emplace(#Class, factsOf<engine::Class>());
#define RANDOM_OPERATOR(Class) built.emplace(#Class, factsOf<engine::Class>());
#include "engine/operators/operator_catalogue.def"
    return built;
}

struct ExpectedGroup {
    const char* base;
    uint64_t argumentCount;
    const char* classes;  // separated by blanks
};

// The catalogue by base and argument count; the angle classes stand among the counts 1 and 2.
const std::vector<ExpectedGroup> expectedGroups = {
    {"GeneralOperator", 0,
     "AllClearOperator EpsilonOperator RadixOperator RegisterClearOperator StackClearOperator "
     "StackDepthOperator"},
    {"GeneralOperator", 1,
     "AbsoluteOperator AcosDegreeOperator AcosGradeOperator AcosRadianOperator AcoshOperator "
     "ArgDegreeOperator ArgGradeOperator ArgRadianOperator AsinDegreeOperator AsinGradeOperator "
     "AsinRadianOperator AsinhOperator AtanDegreeOperator AtanGradeOperator AtanRadianOperator "
     "AtanhOperator BinaryLogarithmOperator BinaryPowerOperator CeilingOperator "
     "CommonLogarithmOperator ComplementaryAngleDegree ComplementaryAngleGrade "
     "ComplementaryAngleRadian ComplementaryErrorFunctionOperator ConjOperator CosDegreeOperator "
     "CosGradeOperator CosRadianOperator CoshOperator CraveOperator CubicRootOperator "
     "DayToHourOperator DayToMinOperator DayToSecOperator DayToWeekOperator DbtoOperator "
     "DecrementOperator DegreeToGradeOperator DegreeToRadianOperator DeterminantOperator DropOperator "
     "DtpiOperator DupDupOperator DupOperator EqmToOperator ErrorFunctionOperator EuclidNormOperator "
     "EuclidNormSqOperator ExponentOperator FactorialOperator FloorOperator GammaOperator "
     "GradeToDegreeOperator GradeToRadianOperator HermitianTransposeOperator HourToDayOperator "
     "HourToMinOperator HourToSecOperator HourToWeekOperator ImOperator IncrementOperator "
     "InvertOperator LnGammaOperator MagArgDegreeOperator MagArgGradeOperator MagArgRadianOperator "
     "MakeUnitMatrixOperator MaxNormOperator MinToDayOperator MinToHourOperator MinToSecOperator "
     "MinToWeekOperator NaturalLogarithmOperator NegateOperator NotOperator Pow10Operator "
     "RadianToDegreeOperator RadianToGradeOperator RatioOperator ReOperator RealImagOperator "
     "RotateLeftOperator RotateRightOperator RoundOperator SecToDayOperator SecToHourOperator "
     "SecToMinOperator SecToWeekOperator ShiftArithmeticRightOperator ShiftByteLeftOperator "
     "ShiftByteRightOperator ShiftLeftOperator ShiftNibbleLeftOperator ShiftNibbleRightOperator "
     "ShiftRightOperator SinDegreeOperator SinGradeOperator SinRadianOperator SinhOperator "
     "SquareOperator SquareRootOperator SupplementaryAngleDegree SupplementaryAngleGrade "
     "SupplementaryAngleRadian TanDegreeOperator TanGradeOperator TanRadianOperator TanhOperator "
     "ToBooleanOperator ToByteOperator ToDmsOperator ToDwordOperator ToEqmOperator ToFloatingOperator "
     "ToIntegerOperator ToQwordOperator ToRationalOperator ToSDwordOperator ToSQwordOperator "
     "ToSWordOperator ToWordOperator TodbOperator TpixOperator TraceOperator TransposeOperator "
     "WeekToDayOperator WeekToHourOperator WeekToMinOperator WeekToSecOperator"},
    {"GeneralOperator", 2,
     "AddOperator AllAndOperator AllOrOperator AllXorOperator AndOperator ArithmeticAverageOperator "
     "ArithmeticAverageWDOperator BetaOperator BmiOperator CombinationOperator DeltaPercentOperator "
     "DiscomfortIndexOperator DivOperator Drop2Operator DropnOperator Dup2Operator DupnOperator "
     "ExcludeTaxOperator GcdOperator GeometricAverageOperator GeometricAverageWDOperator "
     "GetColumnFromMatrixOperator GetFromTupleOperator GetRowFromMatrixOperator "
     "HarmonicAverageOperator HarmonicAverageWDOperator HypotOperator IncludeTaxOperator "
     "InnerProductOperator LcmOperator LogBaseOperator LpNormOperator MakeColumnTupleOperator "
     "MakeColumnUnitTupleOperator MakeComplexPolDegreeOperator MakeComplexPolGradeOperator "
     "MakeComplexPolRadianOperator MakeComplexReImOperator MakeMatrixOperator MakeRowTupleOperator "
     "MakeRowUnitTupleOperator ModOperator MulOperator NandOperator NdupnOperator NipOperator "
     "NipnOperator NorOperator NthRootOperator OrOperator OuterProductOperator OverOperator "
     "ParallelOperator PartialArithmeticAverageOperator PartialArithmeticAverageWDOperator "
     "PartialGeometricAverageOperator PartialGeometricAverageWDOperator PartialHarmonicAverageOperator "
     "PartialHarmonicAverageWDOperator PartialProdOperator PartialProdWDOperator PartialSumOperator "
     "PartialSumWDOperator PercentOperator PermutationOperator PowerOperator ProdOperator "
     "ProdWDOperator QremOperator ShiftArithmeticRightCountOperator ShiftLeftCountOperator "
     "ShiftRightCountOperator SubOperator SumOperator SumWDOperator SwapOperator XorOperator"},
    {"GeneralOperator", 3,
     "DmsToOperator Drop3Operator GetElementFromMatrixOperator PickOperator RollOperator RolldOperator "
     "RotOperator UnpickOperator UnrotOperator"},
    {"PrefixOperator", 1,
     "AttoOperator CentiOperator DecaOperator DeciOperator ExaOperator ExbiOperator FemtoOperator "
     "GibiOperator GigaOperator HectoOperator KibiOperator KiloOperator MebiOperator MegaOperator "
     "MicroOperator MilliOperator NanoOperator PebiOperator PetaOperator PicoOperator TebiOperator "
     "TeraOperator ToAttoOperator ToCentiOperator ToDecaOperator ToDeciOperator ToExaOperator "
     "ToExbiOperator ToFemtoOperator ToGibiOperator ToGigaOperator ToHectoOperator ToKibiOperator "
     "ToKiloOperator ToMebiOperator ToMegaOperator ToMicroOperator ToMilliOperator ToNanoOperator "
     "ToPebiOperator ToPetaOperator ToPicoOperator ToTebiOperator ToTeraOperator ToYobiOperator "
     "ToYoctoOperator ToYottaOperator ToZebiOperator ToZeptoOperator ToZettaOperator YobiOperator "
     "YoctoOperator YottaOperator ZebiOperator ZeptoOperator ZettaOperator"},
    {"RandomOperator", 0, "RandomFloatingOperator RandomIntegerOperator"},
};

TEST(OperatorCatalogue, EveryClassHasItsBaseAndArgumentCount)
{
    std::map<std::string, ClassFacts> expected;
    for (const ExpectedGroup& group : expectedGroups) {
        std::istringstream names(group.classes);
        for (std::string name; names >> name;)
            EXPECT_TRUE(expected.emplace(name, ClassFacts{group.base, group.argumentCount}).second) << name;
    }
    ASSERT_EQ(expected.size(), 279u);
    EXPECT_EQ(builtCatalogue(), expected);
}

TEST(OperatorCatalogue, DepthChecksOfTheCountedStackOperators)
{
    CalculatorState state;
    state.stack() = {std::make_shared<engine::Integer>(1), std::make_shared<engine::Integer>(1)};
    EXPECT_FALSE(engine::PickOperator().hasEnoughArguments(state));
    EXPECT_EQ(state.errorCode(), "FEW_ARG");
    state.setErrorCode("NO_ERROR");
    EXPECT_TRUE(engine::DupnOperator().hasEnoughArguments(state));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    state.stack().clear();
    EXPECT_TRUE(engine::StackDepthOperator().hasEnoughArguments(state));
    EXPECT_TRUE(engine::RandomIntegerOperator().hasEnoughArguments(state));
    EXPECT_FALSE(engine::KiloOperator().hasEnoughArguments(state));
}

}  // namespace
