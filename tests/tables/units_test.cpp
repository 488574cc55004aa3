/*
 * Checks the unit table and unit conversion. The expectedUnits list drives the record test. Each
 * unit id carries its dimension in the 0xF00 bits and an ordinal in the low bits. Every record's
 * name, factor, offset and typed symbols must match the list, and the symbol map must hold nothing
 * the list lacks. Further tests check that ordinals run without gaps in each dimension, that
 * symbols stay lower case, and that unitName falls back to one shared "UNKNOWN" string. The
 * conversion tests treat a false return from convertUnit as success and check exact arithmetic,
 * overflow to Floating, untouched results on failure and exceptions passing through; elements are
 * compared by their describe text.
 */
#include "tables/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"
#include "support/element_builders.h"
#include "support/element_description.h"

namespace {

using engine::ElementPtr;
using tarvik_test::describe;
using tarvik_test::floating;
using tarvik_test::integer;
using tarvik_test::rational;

// One expected record: the display name, every symbol that must map to the id, and the factor and
// offset measured against the dimension's first unit, whose factor is 1. In the conversion cases
// below, a value v goes to the first unit as (v − offset) × factor and comes back as base / factor
// + offset. For example, 100 degc gives 100 + 5463/20 = 7463/20 kelvin, and 7463/20 × 9/5 −
// 45967/100 = 212 degf.
struct ExpectedUnit {
    uint32_t id;
    std::string name;
    std::vector<std::string> symbols;
    ElementPtr factor;
    // Only the Celsius and Fahrenheit rows set an offset; every other unit converts by its factor
    // alone.
    ElementPtr offset = integer(0);
};

// Factors are exact Integers or Rationals except the four electron-volt rows, which are Floating.
// Each of the dimensions 0x200, 0x400, 0x600 and 0x800 holds the reciprocals of the dimension
// before it, so /ft is 1250/381 where ft is 381/1250. Square and cubic units are powers of the
// length factor, as ft2 = (381/1250)² = 145161/1562500. Numbers beyond the 32-bit int range are
// written with INT64_C. Names and symbols can differ, as "L" is typed "l" and "N" is typed
// "newton".
const std::vector<ExpectedUnit> expectedUnits = {
    {0x101, "m", {"m"}, integer(1)},
    {0x102, "km", {"km"}, integer(1000)},
    {0x103, "cm", {"cm"}, rational(1, 100)},
    {0x104, "mm", {"mm"}, rational(1, 1000)},
    {0x105, "nmi", {"nmi"}, integer(1852)},
    {0x106, "yd", {"yd"}, rational(1143, 1250)},
    {0x107, "ft", {"ft"}, rational(381, 1250)},
    {0x108, "in", {"in"}, rational(127, 5000)},
    {0x109, "mi", {"mi"}, rational(201168, 125)},
    {0x10A, "fath", {"fath"}, rational(1143, 625)},
    {0x10B, "shaku", {"shaku"}, rational(10, 33)},
    {0x10C, "sun", {"sun"}, rational(1, 33)},
    {0x10D, "ken", {"ken"}, rational(20, 11)},
    {0x10E, "jou", {"jou"}, rational(100, 33)},
    {0x10F, "chou", {"chou"}, rational(1200, 11)},
    {0x110, "ri", {"ri"}, rational(43200, 11)},
    {0x111, "pc", {"pc"}, rational(127, 30000)},
    {0x112, "pt", {"pt"}, rational(127, 360000)},
    {0x201, "/m", {"/m"}, integer(1)},
    {0x202, "/km", {"/km"}, rational(1, 1000)},
    {0x203, "/cm", {"/cm"}, integer(100)},
    {0x204, "/mm", {"/mm"}, integer(1000)},
    {0x205, "/nmi", {"/nmi"}, rational(1, 1852)},
    {0x206, "/yard", {"/yd"}, rational(1250, 1143)},
    {0x207, "/feet", {"/ft"}, rational(1250, 381)},
    {0x208, "/inch", {"/in"}, rational(5000, 127)},
    {0x209, "/mile", {"/mi"}, rational(125, 201168)},
    {0x20A, "/fath", {"/fath"}, rational(625, 1143)},
    {0x20B, "/shaku", {"/shaku"}, rational(33, 10)},
    {0x20C, "/sun", {"/sun"}, integer(33)},
    {0x20D, "/ken", {"/ken"}, rational(11, 20)},
    {0x20E, "/jou", {"/jou"}, rational(33, 100)},
    {0x20F, "/chou", {"/chou"}, rational(11, 1200)},
    {0x210, "/ri", {"/ri"}, rational(11, 43200)},
    {0x211, "/pc", {"/pc"}, rational(30000, 127)},
    {0x212, "/pt", {"/pt"}, rational(360000, 127)},
    {0x301, "m2", {"m2"}, integer(1)},
    {0x302, "km2", {"km2"}, integer(1000000)},
    {0x303, "cm2", {"cm2"}, rational(1, 10000)},
    {0x304, "mm2", {"mm2"}, rational(1, 1000000)},
    {0x305, "are", {"are"}, integer(100)},
    {0x306, "ha", {"ha"}, integer(10000)},
    {0x307, "acre", {"acre"}, rational(316160658, 78125)},
    {0x308, "yd2", {"yd2"}, rational(1306449, 1562500)},
    {0x309, "ft2", {"ft2"}, rational(145161, 1562500)},
    {0x30A, "in2", {"in2"}, rational(16129, 25000000)},
    {0x30B, "mi2", {"mi2"}, rational(INT64_C(40468564224), 15625)},
    {0x30C, "tsubo", {"tsubo"}, rational(400, 121)},
    {0x30D, "isse", {"isse"}, rational(12000, 121)},
    {0x30E, "ittan", {"ittan"}, rational(120000, 121)},
    {0x30F, "choubu", {"choubu"}, rational(1200000, 121)},
    {0x401, "/m2", {"/m2"}, integer(1)},
    {0x402, "/km2", {"/km2"}, rational(1, 1000000)},
    {0x403, "/cm2", {"/cm2"}, integer(10000)},
    {0x404, "/mm2", {"/mm2"}, integer(1000000)},
    {0x405, "/are", {"/are"}, rational(1, 100)},
    {0x406, "/ha", {"/ha"}, rational(1, 10000)},
    {0x407, "/acre", {"/acre"}, rational(78125, 316160658)},
    {0x408, "/yd2", {"/yd2"}, rational(1562500, 1306449)},
    {0x409, "/ft2", {"/ft2"}, rational(1562500, 145161)},
    {0x40A, "/in2", {"/in2"}, rational(25000000, 16129)},
    {0x40B, "/mi2", {"/mi2"}, rational(15625, INT64_C(40468564224))},
    {0x40C, "/tsubo", {"/tsubo"}, rational(121, 400)},
    {0x40D, "/isse", {"/isse"}, rational(121, 12000)},
    {0x40E, "/ittan", {"/ittan"}, rational(121, 120000)},
    {0x40F, "/choubu", {"/choubu"}, rational(121, 1200000)},
    {0x501, "m3", {"m3"}, integer(1)},
    {0x502, "km3", {"km3"}, integer(1000000000)},
    {0x503, "cm3", {"cm3"}, rational(1, 1000000)},
    {0x504, "mm3", {"mm3"}, rational(1, 1000000000)},
    {0x505, "L", {"l"}, rational(1, 1000)},
    {0x506, "dL", {"dl"}, rational(1, 10000)},
    {0x507, "kL", {"kl"}, integer(1)},
    {0x508, "mL", {"ml"}, rational(1, 1000000)},
    {0x509, "yd3", {"yd3"}, rational(1493271207, 1953125000)},
    {0x50A, "ft3", {"ft3"}, rational(55306341, 1953125000)},
    {0x50B, "in3", {"in3"}, rational(2048383, INT64_C(125000000000))},
    {0x50C, "mi3", {"mi3"}, rational(INT64_C(8140980127813632), 1953125)},
    {0x50D, "gal(Imp)", {"img"}, rational(454609, 100000000)},
    {0x50E, "gal(US)", {"usg"}, rational(473176473, INT64_C(125000000000))},
    {0x50F, "gou", {"gou"}, rational(2401, 13310000)},
    {0x510, "shou", {"shou"}, rational(2401, 1331000)},
    {0x511, "itto", {"itto"}, rational(2401, 133100)},
    {0x512, "koku", {"koku"}, rational(2401, 13310)},
    {0x601, "/m3", {"/m3"}, integer(1)},
    {0x602, "/km3", {"/km3"}, rational(1, 1000000000)},
    {0x603, "/cm3", {"/cm3"}, integer(1000000)},
    {0x604, "/mm3", {"/mm3"}, integer(1000000000)},
    {0x605, "/L", {"/l"}, integer(1000)},
    {0x606, "/dL", {"/dl"}, integer(10000)},
    {0x607, "/kL", {"/kl"}, integer(1)},
    {0x608, "/mL", {"/ml"}, integer(1000000)},
    {0x609, "/yd3", {"/yd3"}, rational(1953125000, 1493271207)},
    {0x60A, "/ft3", {"/ft3"}, rational(1953125000, 55306341)},
    {0x60B, "/in3", {"/in3"}, rational(INT64_C(125000000000), 2048383)},
    {0x60C, "/mi3", {"/mi3"}, rational(1953125, INT64_C(8140980127813632))},
    {0x60D, "/gal(Imp)", {"/img"}, rational(100000000, 454609)},
    {0x60E, "/gal(US)", {"/usg"}, rational(INT64_C(125000000000), 473176473)},
    {0x60F, "/gou", {"/gou"}, rational(13310000, 2401)},
    {0x610, "/shou", {"/shou"}, rational(1331000, 2401)},
    {0x611, "/itto", {"/itto"}, rational(133100, 2401)},
    {0x612, "/koku", {"/koku"}, rational(13310, 2401)},
    {0x701, "sec", {"sec", "s"}, integer(1)},
    {0x702, "min", {"min"}, integer(60)},
    {0x703, "hour", {"hour", "h"}, integer(3600)},
    {0x704, "day", {"day", "d"}, integer(86400)},
    {0x705, "week", {"week", "wk"}, integer(604800)},
    {0x706, "year", {"year", "yr"}, integer(31536000)},
    {0x707, "year.G", {"gyear"}, integer(31556952)},
    {0x708, "year.J", {"jyear"}, integer(31557600)},
    {0x801, "/sec", {"/sec", "/s"}, integer(1)},
    {0x802, "/min", {"/min"}, rational(1, 60)},
    {0x803, "/hour", {"/hour", "/h"}, rational(1, 3600)},
    {0x804, "/day", {"/day", "/d"}, rational(1, 86400)},
    {0x805, "/week", {"/week", "/wk"}, rational(1, 604800)},
    {0x806, "/year", {"/year", "/yr"}, rational(1, 31536000)},
    {0x807, "/year.G", {"/gyear"}, rational(1, 31556952)},
    {0x808, "/year.J", {"/jyear"}, rational(1, 31557600)},
    {0x901, "kg", {"kg"}, integer(1)},
    {0x902, "gram", {"g"}, rational(1, 1000)},
    {0x903, "mg", {"mg"}, rational(1, 1000000)},
    {0x904, "ton", {"ton"}, integer(1000)},
    {0x905, "long ton", {"lton"}, rational(317514659, 312500)},
    {0x906, "short ton", {"ston"}, rational(45359237, 50000)},
    {0x907, "oz", {"oz"}, rational(45359237, 1600000000)},
    {0x908, "lb", {"lb"}, rational(45359237, 100000000)},
    {0x909, "kan", {"kan"}, rational(15, 4)},
    {0x90A, "ryou", {"ryou"}, rational(3, 80)},
    {0x90B, "momme", {"momme"}, rational(3, 800)},
    {0x90C, "kin", {"kin"}, rational(3, 5)},
    {0xA01, "m/s", {"m/s"}, integer(1)},
    {0xA02, "m/min", {"m/min"}, rational(1, 60)},
    {0xA03, "km/s", {"km/s"}, integer(1000)},
    {0xA04, "km/h", {"km/h", "kph"}, rational(5, 18)},
    {0xA05, "ips", {"ips"}, rational(127, 5000)},
    {0xA06, "fps", {"fps"}, rational(381, 1250)},
    {0xA07, "mph", {"mph"}, rational(1397, 3125)},
    {0xA08, "kn", {"kn", "kt"}, rational(463, 900)},
    {0xB01, "m/s2", {"m/s2"}, integer(1)},
    {0xB02, "km/h/s", {"km/h/s", "kph/s"}, rational(5, 18)},
    {0xB03, "Gal", {"gal"}, rational(1, 100)},
    {0xB04, "ips2", {"ips2"}, rational(127, 5000)},
    {0xB05, "fps2", {"fps2"}, rational(381, 1250)},
    {0xB06, "mph/s", {"mph/s"}, rational(1397, 3125)},
    {0xB07, "kn/s", {"kn/s", "kt/s"}, rational(463, 900)},
    {0xC01, "N", {"newton"}, integer(1)},
    {0xC02, "dyn", {"dyn"}, rational(1, 100000)},
    {0xC03, "kgf", {"kgf"}, rational(196133, 20000)},
    {0xC04, "gf", {"gf"}, rational(196133, 20000000)},
    {0xD01, "Pa", {"pa"}, integer(1)},
    {0xD02, "hPa", {"hpa"}, integer(100)},
    {0xD03, "kPa", {"kpa"}, integer(1000)},
    {0xD04, "MPa", {"mpa"}, integer(1000000)},
    {0xD05, "bar", {"bar"}, integer(100000)},
    {0xD06, "mmHg", {"mmhg"}, rational(20265, 152)},
    {0xD07, "inHg", {"inhg"}, rational(21164929, 6250)},
    {0xE01, "J", {"j"}, integer(1)},
    {0xE02, "kJ", {"kj"}, integer(1000)},
    {0xE03, "MJ", {"mj"}, integer(1000000)},
    {0xE04, "eV", {"ev"}, floating(1.6021766208e-19)},
    {0xE05, "keV", {"kev"}, floating(1.6021766208e-16)},
    {0xE06, "MeV", {"mev"}, floating(1.6021766208e-13)},
    {0xE07, "GeV", {"gev"}, floating(1.6021766208e-10)},
    {0xE08, "cal", {"cal"}, rational(523, 125)},
    {0xE09, "kcal", {"kcal"}, integer(4184)},
    {0xE0A, "ton of TNT", {"ttnt"}, integer(INT64_C(4184000000))},
    {0xE0B, "kWh", {"kwh"}, integer(3600000)},
    {0xE0C, "Btu", {"btu"}, rational(52753, 50)},
    {0xF01, "Kelvin", {"kel"}, integer(1)},
    {0xF02, "Celsius", {"degc"}, integer(1), rational(-5463, 20)},
    {0xF03, "Rankine", {"degr"}, rational(5, 9)},
    {0xF04, "Fahrenheit", {"degf"}, rational(5, 9), rational(-45967, 100)},
};

TEST(Units, EveryRecordHasItsNameDimensionFactorOffsetAndSymbols)
{
    EXPECT_EQ(units().size(), 172u);
    EXPECT_EQ(unitCount(), 172u);
    // The map holds 172 records but 186 symbols, because fourteen units carry a second symbol,
    // such as "s" for sec or "kph" for km/h.
    EXPECT_EQ(unitIds().size(), 186u);
    std::set<std::string> listedSymbols;
    for (const ExpectedUnit& expected : expectedUnits) {
        // SCOPED_TRACE tags each failure with the unit id in hex, matching how the list writes it.
        SCOPED_TRACE(testing::Message() << "unit 0x" << std::hex << expected.id);
        const auto record = units().find(expected.id);
        // ASSERT ends the test at a missing record, since the dereference of end() below would be
        // undefined.
        ASSERT_NE(record, units().end());
        EXPECT_EQ(record->second.name, expected.name);
        // The dimension is the id with its ordinal masked off: 0xA04 (km/h) has dimension 0xA00.
        EXPECT_EQ(record->second.dimension, expected.id & 0xF00u);
        EXPECT_EQ(describe(record->second.factor), describe(expected.factor));
        EXPECT_EQ(describe(record->second.offset), describe(expected.offset));
        for (const std::string& symbol : expected.symbols) {
            listedSymbols.insert(symbol);
            const auto id = unitIds().find(symbol);
            ASSERT_NE(id, unitIds().end()) << symbol;
            // The symbol map stores signed 32-bit ids, so the expected id is cast before
            // comparing.
            EXPECT_EQ(id->second, static_cast<int32_t>(expected.id)) << symbol;
        }
    }
    // Every listed symbol was found above, so equal counts mean the map holds no symbol that the
    // list leaves out.
    EXPECT_EQ(listedSymbols.size(), unitIds().size());
}

TEST(Units, OrdinalsRunWithoutGapsInEveryDimension)
{
    // Ordinal counts per dimension. Their sum, 172, must equal the record count, so no record lies
    // outside these ranges.
    const std::vector<std::pair<uint32_t, uint32_t>> dimensionSizes = {
        {0x100, 18}, {0x200, 18}, {0x300, 15}, {0x400, 15}, {0x500, 18}, {0x600, 18}, {0x700, 8}, {0x800, 8},
        {0x900, 12}, {0xA00, 8},  {0xB00, 7},  {0xC00, 4},  {0xD00, 7},  {0xE00, 12}, {0xF00, 4}};
    uint64_t total = 0;
    for (const auto& [dimension, size] : dimensionSizes) {
        // Ordinals start at 1 and run up to the size. The bare dimension value (ordinal 0) and the
        // value just past the last ordinal must both be absent.
        for (uint32_t ordinal = 1; ordinal <= size; ++ordinal) EXPECT_EQ(units().count(dimension + ordinal), 1u);
        EXPECT_EQ(units().count(dimension), 0u);
        EXPECT_EQ(units().count(dimension + size + 1), 0u);
        total += size;
    }
    EXPECT_EQ(total, units().size());
    // Spot checks outside every range: id 0, one past length's 18 ordinals, one past 0xB00's 7,
    // one past 0xF00's 4, and 0x1000 beyond the last dimension.
    for (const uint32_t absent : {0x0u, 0x113u, 0xB08u, 0xF05u, 0x1000u}) EXPECT_EQ(units().count(absent), 0u);
}

// A copied record shares its factor and offset elements, so each shared_ptr use count rises by
// one, but it owns its own name string.
TEST(Units, CopiedRecordSharesItsElements)
{
    // Celsius is one of the two records with an offset of its own, so both pointers are checked on
    // a real element.
    const UnitRecord& original = units().at(0xF02);
    const long factorUses = original.factor.use_count();
    const long offsetUses = original.offset.use_count();
    const UnitRecord copy = original;
    EXPECT_EQ(copy.factor.get(), original.factor.get());
    EXPECT_EQ(copy.offset.get(), original.offset.get());
    EXPECT_EQ(original.factor.use_count(), factorUses + 1);
    EXPECT_EQ(original.offset.use_count(), offsetUses + 1);
    EXPECT_EQ(copy.name, "Celsius");
    // A std::string copy is a separate object, so its buffer address differs even though the text
    // is the same.
    EXPECT_NE(copy.name.data(), original.name.data());
}

// Symbols use only lower-case ASCII letters, the digits 2 and 3, and '/'. The longest is the
// seven-character "/choubu".
TEST(UnitIds, SymbolsAreLowerCaseAndAtMostSevenCharacters)
{
    std::set<int32_t> ids;
    std::string longest;
    for (const auto& [symbol, id] : unitIds()) {
        ids.insert(id);
        if (symbol.size() > longest.size()) longest = symbol;
        for (const char c : symbol) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '2' || c == '3' || c == '/') << symbol;
    }
    // 172 distinct ids across all symbols means every unit can be reached by at least one symbol.
    EXPECT_EQ(ids.size(), 172u);
    EXPECT_EQ(longest, "/choubu");
    // "gal" is the acceleration unit Gal, not a gallon; the gallons are typed "img" and "usg".
    EXPECT_EQ(unitIds().at("gal"), 0xB03);
    // Typed words are lower-cased by the console; the table itself has no upper case.
    for (const char* word : {"KM", "Km", "MPa", "L", "eV", "gal(US)"}) EXPECT_EQ(unitIds().count(word), 0u) << word;
}

// unitName returns a reference. All unknown ids share one "UNKNOWN" string, and a known id gives
// the record's own name rather than a copy.
TEST(UnitName, GivesTheDisplayNameOrUnknown)
{
    EXPECT_EQ(unitName(0x101), "m");
    EXPECT_EQ(unitName(0xE0A), "ton of TNT");
    EXPECT_EQ(unitName(0xF02), "Celsius");
    for (const uint32_t absent : {0x0u, 0x113u, 0x1001u}) EXPECT_EQ(unitName(absent), "UNKNOWN");
    EXPECT_EQ(&unitName(0), &unitName(0x1001));
    EXPECT_EQ(&unitName(0x101), &units().at(0x101).name);
}

// Conversion

uint32_t unitOf(const char* symbol) { return static_cast<uint32_t>(unitIds().at(symbol)); }

// One conversion: a value in unit from, and the expected result in unit to, with both units given
// by symbol.
struct ConversionCase {
    ElementPtr value;
    const char* from;
    const char* to;
    ElementPtr result;
};

// Worked through the factors: 36 kph is 36 × 5/18 = 10 m/s, an Integer. 1 min is 60 s, which is 60
// / 3600 = 1/60 hour. 1/2 kg over the gram factor 1/1000 is 500, returned as an Integer, while
// Floating 0.5 stays Floating. A Floating factor makes the result Floating even within the same
// unit (5 ev to ev gives 5.0), yet 0 ev gives Integer 0 joules.
TEST(ConvertUnit, WorkedExamplesKeepExactValuesExact)
{
    const std::vector<ConversionCase> cases = {
        {integer(36), "kph", "m/s", integer(10)},
        {integer(1), "min", "hour", rational(1, 60)},
        {integer(1), "m", "km", rational(1, 1000)},
        {integer(100), "degc", "degf", integer(212)},
        {integer(-40), "degc", "degf", integer(-40)},
        {integer(100), "degc", "degc", integer(100)},
        {integer(0), "degc", "kel", rational(5463, 20)},
        {integer(1), "in", "ft", rational(1, 12)},
        {integer(5), "ev", "ev", floating(5.0)},
        {integer(0), "ev", "j", integer(0)},
        {integer(1), "ev", "j", floating(1.6021766208e-19)},
        {integer(1), "j", "ev", floating(1.0 / 1.6021766208e-19)},
        {integer(2), "gev", "gev", floating(2.0)},
        {rational(1, 2), "kg", "g", integer(500)},
        {floating(0.5), "kg", "g", floating(500.0)},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        ElementPtr result;
        // convertUnit returns false on success and true on failure, and it writes the result only
        // when it succeeds.
        ASSERT_FALSE(convertUnit(result, c.value, unitOf(c.from), unitOf(c.to)));
        EXPECT_EQ(describe(result), describe(c.result));
    }
}

// 1e306 metres divided by the point factor 127/360000 is about 2.8e309, past the largest double,
// so the result is positive infinity.
TEST(ConvertUnit, FloatingOverflowGivesPositiveInfinity)
{
    ElementPtr result;
    ASSERT_FALSE(convertUnit(result, floating(1e306), unitOf("m"), unitOf("pt")));
    EXPECT_EQ(describe(result), "EInfinity +1");
}

// kInt64Max km times 1000 overflows the Integer range, so the result is the Floating product
// instead. The global processor has ERR_CALC set beforehand, and its flags must be the same
// afterwards: the conversion neither raises an overflow flag there nor clears the one already set.
TEST(ConvertUnit, ExactOverflowFallsBackToFloatingWithoutTouchingTheGlobalFlags)
{
    engine::GeneralProcessor& global = engine::GeneralProcessor::instance();
    global.clearFlags();
    global.setFlag(engine::ERR_CALC);
    const int32_t flagsBefore = global.getFlags();

    ElementPtr result;
    ASSERT_FALSE(convertUnit(result, integer(tarvik_test::kInt64Max), unitOf("km"), unitOf("m")));
    EXPECT_EQ(describe(result), describe(floating(9223372036854775807.0 * 1000.0)));
    EXPECT_EQ(global.getFlags(), flagsBefore);
    // Clears the flag again so it does not carry into later tests that use the same global
    // processor.
    global.clearFlags();
}

// Conversions that must fail: units of different dimensions (even length to inverse length), an id
// whose ordinal lies past the last, id 0, an empty pointer, and a String element.
TEST(ConvertUnit, FailureLeavesTheResultUnchanged)
{
    struct FailingCase {
        const char* what;
        ElementPtr value;
        uint32_t from;
        uint32_t to;
    };
    const std::vector<FailingCase> cases = {
        {"length to mass", integer(1), 0x101, 0x901},
        {"length to inverse length", integer(1), 0x101, 0x201},
        {"unit past the last ordinal", integer(1), 0x113, 0x101},
        {"target past the last ordinal", integer(1), 0x101, 0x113},
        {"no unit chosen", integer(1), 0x0, 0x101},
        {"empty value", ElementPtr(), 0x101, 0x102},
        {"value that is no number", tarvik_test::string("m"), 0x101, 0x102},
    };
    // The result starts as a shared sentinel. After each failure it must still point to that same
    // object, not to a copy and not be empty.
    const ElementPtr sentinel = integer(7);
    for (const FailingCase& c : cases) {
        ElementPtr result = sentinel;
        EXPECT_TRUE(convertUnit(result, c.value, c.from, c.to)) << c.what;
        EXPECT_EQ(result.get(), sentinel.get()) << c.what;
    }
}

// An element whose every question is an internal fault.
class FaultyElement final : public engine::Element {
public:
    // Every type query throws std::logic_error, standing for a fault inside the engine rather than
    // a bad input.
    int32_t type() const override { throw std::logic_error("internal fault"); }
    // Cloning gives another faulty element, so a copy made during conversion fails the same way.
    ElementPtr clone() const override { return std::make_shared<FaultyElement>(); }
};

// convertUnit lets the logic_error propagate instead of reporting it as a failed conversion, and
// the result stays empty.
TEST(ConvertUnit, AnInternalFaultIsNoFailedConversion)
{
    ElementPtr result;
    EXPECT_THROW(convertUnit(result, std::make_shared<FaultyElement>(), unitOf("m"), unitOf("km")), std::logic_error);
    EXPECT_FALSE(result);
}

}  // namespace
