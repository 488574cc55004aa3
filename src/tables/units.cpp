/*
 * Holds the unit list and converts a value between two units of one dimension. Each row of
 * unitRows gives an id whose bits above the low byte name its dimension, plus a display name, one
 * or two input symbols, and a factor and offset literal. Two lazy tables are built from the rows.
 * One is keyed by id and holds the record with new factor and offset elements; the other is keyed
 * by symbol and gives the id. units and unitIds expose them, unitCount counts ids without building
 * anything, and convertUnit reads the id table to rescale and shift a value.
 */
#include "tables/units.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/processor/general_processor.h"
#include "tables/table_literal.h"

namespace {

using tables::exact;
using tables::floating;

// One unit as written in the list. A row that names no offset gets exact(0), so only rows with a
// second literal shift the value.
struct UnitRow {
    // The bits above the low byte are the dimension, shared by every unit of that dimension; the
    // low byte tells those units apart.
    uint32_t id;
    const char* name;
    std::array<const char*, 2> symbols;  // the second is null when there is only one
    // convertUnit divides the source factor by the target factor, so only factor ratios within one
    // dimension matter.
    tables::ElementLiteral factor;
    // Subtracted before the factors are applied and added after, in convertUnit.
    tables::ElementLiteral offset = exact(0);
};

// The eV factors are the elementary charge and its multiples, each written as
// its own literal so that every one is the double nearest to its decimal.
constexpr UnitRow unitRows[] = {
    {0x101, "m", {"m"}, exact(1)},
    {0x102, "km", {"km"}, exact(1000)},
    {0x103, "cm", {"cm"}, exact(1, 100)},
    {0x104, "mm", {"mm"}, exact(1, 1000)},
    {0x105, "nmi", {"nmi"}, exact(1852)},
    {0x106, "yd", {"yd"}, exact(1143, 1250)},
    {0x107, "ft", {"ft"}, exact(381, 1250)},
    {0x108, "in", {"in"}, exact(127, 5000)},
    {0x109, "mi", {"mi"}, exact(201168, 125)},
    {0x10A, "fath", {"fath"}, exact(1143, 625)},
    {0x10B, "shaku", {"shaku"}, exact(10, 33)},
    {0x10C, "sun", {"sun"}, exact(1, 33)},
    {0x10D, "ken", {"ken"}, exact(20, 11)},
    {0x10E, "jou", {"jou"}, exact(100, 33)},
    {0x10F, "chou", {"chou"}, exact(1200, 11)},
    {0x110, "ri", {"ri"}, exact(43200, 11)},
    {0x111, "pc", {"pc"}, exact(127, 30000)},
    {0x112, "pt", {"pt"}, exact(127, 360000)},
    {0x201, "/m", {"/m"}, exact(1)},
    {0x202, "/km", {"/km"}, exact(1, 1000)},
    {0x203, "/cm", {"/cm"}, exact(100)},
    {0x204, "/mm", {"/mm"}, exact(1000)},
    {0x205, "/nmi", {"/nmi"}, exact(1, 1852)},
    {0x206, "/yard", {"/yd"}, exact(1250, 1143)},
    {0x207, "/feet", {"/ft"}, exact(1250, 381)},
    {0x208, "/inch", {"/in"}, exact(5000, 127)},
    {0x209, "/mile", {"/mi"}, exact(125, 201168)},
    {0x20A, "/fath", {"/fath"}, exact(625, 1143)},
    {0x20B, "/shaku", {"/shaku"}, exact(33, 10)},
    {0x20C, "/sun", {"/sun"}, exact(33)},
    {0x20D, "/ken", {"/ken"}, exact(11, 20)},
    {0x20E, "/jou", {"/jou"}, exact(33, 100)},
    {0x20F, "/chou", {"/chou"}, exact(11, 1200)},
    {0x210, "/ri", {"/ri"}, exact(11, 43200)},
    {0x211, "/pc", {"/pc"}, exact(30000, 127)},
    {0x212, "/pt", {"/pt"}, exact(360000, 127)},
    {0x301, "m2", {"m2"}, exact(1)},
    {0x302, "km2", {"km2"}, exact(1000000)},
    {0x303, "cm2", {"cm2"}, exact(1, 10000)},
    {0x304, "mm2", {"mm2"}, exact(1, 1000000)},
    {0x305, "are", {"are"}, exact(100)},
    {0x306, "ha", {"ha"}, exact(10000)},
    {0x307, "acre", {"acre"}, exact(316160658, 78125)},
    {0x308, "yd2", {"yd2"}, exact(1306449, 1562500)},
    {0x309, "ft2", {"ft2"}, exact(145161, 1562500)},
    {0x30A, "in2", {"in2"}, exact(16129, 25000000)},
    {0x30B, "mi2", {"mi2"}, exact(INT64_C(40468564224), 15625)},
    {0x30C, "tsubo", {"tsubo"}, exact(400, 121)},
    {0x30D, "isse", {"isse"}, exact(12000, 121)},
    {0x30E, "ittan", {"ittan"}, exact(120000, 121)},
    {0x30F, "choubu", {"choubu"}, exact(1200000, 121)},
    {0x401, "/m2", {"/m2"}, exact(1)},
    {0x402, "/km2", {"/km2"}, exact(1, 1000000)},
    {0x403, "/cm2", {"/cm2"}, exact(10000)},
    {0x404, "/mm2", {"/mm2"}, exact(1000000)},
    {0x405, "/are", {"/are"}, exact(1, 100)},
    {0x406, "/ha", {"/ha"}, exact(1, 10000)},
    {0x407, "/acre", {"/acre"}, exact(78125, 316160658)},
    {0x408, "/yd2", {"/yd2"}, exact(1562500, 1306449)},
    {0x409, "/ft2", {"/ft2"}, exact(1562500, 145161)},
    {0x40A, "/in2", {"/in2"}, exact(25000000, 16129)},
    {0x40B, "/mi2", {"/mi2"}, exact(15625, INT64_C(40468564224))},
    {0x40C, "/tsubo", {"/tsubo"}, exact(121, 400)},
    {0x40D, "/isse", {"/isse"}, exact(121, 12000)},
    {0x40E, "/ittan", {"/ittan"}, exact(121, 120000)},
    {0x40F, "/choubu", {"/choubu"}, exact(121, 1200000)},
    {0x501, "m3", {"m3"}, exact(1)},
    {0x502, "km3", {"km3"}, exact(1000000000)},
    {0x503, "cm3", {"cm3"}, exact(1, 1000000)},
    {0x504, "mm3", {"mm3"}, exact(1, 1000000000)},
    {0x505, "L", {"l"}, exact(1, 1000)},
    {0x506, "dL", {"dl"}, exact(1, 10000)},
    {0x507, "kL", {"kl"}, exact(1)},
    {0x508, "mL", {"ml"}, exact(1, 1000000)},
    {0x509, "yd3", {"yd3"}, exact(1493271207, 1953125000)},
    {0x50A, "ft3", {"ft3"}, exact(55306341, 1953125000)},
    {0x50B, "in3", {"in3"}, exact(2048383, INT64_C(125000000000))},
    {0x50C, "mi3", {"mi3"}, exact(INT64_C(8140980127813632), 1953125)},
    {0x50D, "gal(Imp)", {"img"}, exact(454609, 100000000)},
    {0x50E, "gal(US)", {"usg"}, exact(473176473, INT64_C(125000000000))},
    {0x50F, "gou", {"gou"}, exact(2401, 13310000)},
    {0x510, "shou", {"shou"}, exact(2401, 1331000)},
    {0x511, "itto", {"itto"}, exact(2401, 133100)},
    {0x512, "koku", {"koku"}, exact(2401, 13310)},
    {0x601, "/m3", {"/m3"}, exact(1)},
    {0x602, "/km3", {"/km3"}, exact(1, 1000000000)},
    {0x603, "/cm3", {"/cm3"}, exact(1000000)},
    {0x604, "/mm3", {"/mm3"}, exact(1000000000)},
    {0x605, "/L", {"/l"}, exact(1000)},
    {0x606, "/dL", {"/dl"}, exact(10000)},
    {0x607, "/kL", {"/kl"}, exact(1)},
    {0x608, "/mL", {"/ml"}, exact(1000000)},
    {0x609, "/yd3", {"/yd3"}, exact(1953125000, 1493271207)},
    {0x60A, "/ft3", {"/ft3"}, exact(1953125000, 55306341)},
    {0x60B, "/in3", {"/in3"}, exact(INT64_C(125000000000), 2048383)},
    {0x60C, "/mi3", {"/mi3"}, exact(1953125, INT64_C(8140980127813632))},
    {0x60D, "/gal(Imp)", {"/img"}, exact(100000000, 454609)},
    {0x60E, "/gal(US)", {"/usg"}, exact(INT64_C(125000000000), 473176473)},
    {0x60F, "/gou", {"/gou"}, exact(13310000, 2401)},
    {0x610, "/shou", {"/shou"}, exact(1331000, 2401)},
    {0x611, "/itto", {"/itto"}, exact(133100, 2401)},
    {0x612, "/koku", {"/koku"}, exact(13310, 2401)},
    {0x701, "sec", {"sec", "s"}, exact(1)},
    {0x702, "min", {"min"}, exact(60)},
    {0x703, "hour", {"hour", "h"}, exact(3600)},
    {0x704, "day", {"day", "d"}, exact(86400)},
    {0x705, "week", {"week", "wk"}, exact(604800)},
    {0x706, "year", {"year", "yr"}, exact(31536000)},
    {0x707, "year.G", {"gyear"}, exact(31556952)},
    {0x708, "year.J", {"jyear"}, exact(31557600)},
    {0x801, "/sec", {"/sec", "/s"}, exact(1)},
    {0x802, "/min", {"/min"}, exact(1, 60)},
    {0x803, "/hour", {"/hour", "/h"}, exact(1, 3600)},
    {0x804, "/day", {"/day", "/d"}, exact(1, 86400)},
    {0x805, "/week", {"/week", "/wk"}, exact(1, 604800)},
    {0x806, "/year", {"/year", "/yr"}, exact(1, 31536000)},
    {0x807, "/year.G", {"/gyear"}, exact(1, 31556952)},
    {0x808, "/year.J", {"/jyear"}, exact(1, 31557600)},
    {0x901, "kg", {"kg"}, exact(1)},
    {0x902, "gram", {"g"}, exact(1, 1000)},
    {0x903, "mg", {"mg"}, exact(1, 1000000)},
    {0x904, "ton", {"ton"}, exact(1000)},
    {0x905, "long ton", {"lton"}, exact(317514659, 312500)},
    {0x906, "short ton", {"ston"}, exact(45359237, 50000)},
    {0x907, "oz", {"oz"}, exact(45359237, 1600000000)},
    {0x908, "lb", {"lb"}, exact(45359237, 100000000)},
    {0x909, "kan", {"kan"}, exact(15, 4)},
    {0x90A, "ryou", {"ryou"}, exact(3, 80)},
    {0x90B, "momme", {"momme"}, exact(3, 800)},
    {0x90C, "kin", {"kin"}, exact(3, 5)},
    {0xA01, "m/s", {"m/s"}, exact(1)},
    {0xA02, "m/min", {"m/min"}, exact(1, 60)},
    {0xA03, "km/s", {"km/s"}, exact(1000)},
    {0xA04, "km/h", {"km/h", "kph"}, exact(5, 18)},
    {0xA05, "ips", {"ips"}, exact(127, 5000)},
    {0xA06, "fps", {"fps"}, exact(381, 1250)},
    {0xA07, "mph", {"mph"}, exact(1397, 3125)},
    {0xA08, "kn", {"kn", "kt"}, exact(463, 900)},
    {0xB01, "m/s2", {"m/s2"}, exact(1)},
    {0xB02, "km/h/s", {"km/h/s", "kph/s"}, exact(5, 18)},
    {0xB03, "Gal", {"gal"}, exact(1, 100)},
    {0xB04, "ips2", {"ips2"}, exact(127, 5000)},
    {0xB05, "fps2", {"fps2"}, exact(381, 1250)},
    {0xB06, "mph/s", {"mph/s"}, exact(1397, 3125)},
    {0xB07, "kn/s", {"kn/s", "kt/s"}, exact(463, 900)},
    {0xC01, "N", {"newton"}, exact(1)},
    {0xC02, "dyn", {"dyn"}, exact(1, 100000)},
    {0xC03, "kgf", {"kgf"}, exact(196133, 20000)},
    {0xC04, "gf", {"gf"}, exact(196133, 20000000)},
    {0xD01, "Pa", {"pa"}, exact(1)},
    {0xD02, "hPa", {"hpa"}, exact(100)},
    {0xD03, "kPa", {"kpa"}, exact(1000)},
    {0xD04, "MPa", {"mpa"}, exact(1000000)},
    {0xD05, "bar", {"bar"}, exact(100000)},
    {0xD06, "mmHg", {"mmhg"}, exact(101325, 760)},
    {0xD07, "inHg", {"inhg"}, exact(21164929, 6250)},
    {0xE01, "J", {"j"}, exact(1)},
    {0xE02, "kJ", {"kj"}, exact(1000)},
    {0xE03, "MJ", {"mj"}, exact(1000000)},
    {0xE04, "eV", {"ev"}, floating(1.6021766208e-19)},
    {0xE05, "keV", {"kev"}, floating(1.6021766208e-16)},
    {0xE06, "MeV", {"mev"}, floating(1.6021766208e-13)},
    {0xE07, "GeV", {"gev"}, floating(1.6021766208e-10)},
    {0xE08, "cal", {"cal"}, exact(523, 125)},
    {0xE09, "kcal", {"kcal"}, exact(4184)},
    {0xE0A, "ton of TNT", {"ttnt"}, exact(INT64_C(4184000000))},
    {0xE0B, "kWh", {"kwh"}, exact(3600000)},
    {0xE0C, "Btu", {"btu"}, exact(52753, 50)},
    {0xF01, "Kelvin", {"kel"}, exact(1)},
    {0xF02, "Celsius", {"degc"}, exact(1), exact(-5463, 20)},
    {0xF03, "Rankine", {"degr"}, exact(5, 9)},
    {0xF04, "Fahrenheit", {"degf"}, exact(5, 9), exact(-45967, 100)},
};

// Clears the low eight bits, so 0x10A becomes 0x100 and 0x20A becomes 0x200; ids from those two
// groups count as different dimensions and never convert into each other.
constexpr uint32_t dimensionOf(const uint32_t& unit) { return unit & ~UINT32_C(0xFF); }

// One entry per row, keyed by id. The rows are listed in strictly ascending id order, hex 0x90C
// before 0xA01 included, so LazyTable takes the vector without sorting.
std::vector<std::pair<uint32_t, UnitRecord>> buildUnits()
{
    std::vector<std::pair<uint32_t, UnitRecord>> entries;
    entries.reserve(std::size(unitRows));
    for (const UnitRow& row : unitRows) {
        entries.emplace_back(row.id, UnitRecord{row.name, dimensionOf(row.id), tables::makeElement(row.factor),
                                                tables::makeElement(row.offset)});
    }
    return entries;
}

// One entry per non-null symbol, so a two-symbol row gives two keys, for example "sec" and "s"
// both give 0x701. The symbols are not in key order, so LazyTable sorts them on first read and
// keeps the first row of any repeated symbol.
std::vector<std::pair<std::string, int32_t>> buildUnitIds()
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const UnitRow& row : unitRows) {
        for (const char* symbol : row.symbols) {
            // Skips the null second slot of one-symbol rows. The cast keeps every id unchanged,
            // since all ids are below 0x1000.
            if (symbol != nullptr) entries.emplace_back(symbol, static_cast<int32_t>(row.id));
        }
    }
    return entries;
}

// Constant-initialised holding only the builder; each table is built on the first call that reads
// it.
constinit const tables::LazyTable<uint32_t, UnitRecord> unitTable(buildUnits);
constinit const tables::LazyTable<std::string, int32_t> unitIdTable(buildUnitIds);

}  // namespace

const tables::LazyTable<uint32_t, UnitRecord>& units() { return unitTable; }

const tables::LazyTable<std::string, int32_t>& unitIds() { return unitIdTable; }

// Counted by the compiler over the ids. The ids are strictly ascending and so distinct, which
// makes the count equal the number of rows and the size units() has once built.
std::size_t unitCount()
{
    static constexpr std::size_t count =
        tables::distinctKeyCount<std::size(unitRows)>([](const std::size_t& place) { return unitRows[place].id; });
    return count;
}

// Returns a reference either to the record's name or to one static "UNKNOWN" string. The call
// builds the id table if nothing has read it yet.
const std::string& unitName(const uint32_t& unit)
{
    static const std::string unknown("UNKNOWN");
    const auto found = units().find(unit);
    return found == units().end() ? unknown : found->second.name;
}

// Returns true on failure and false on success. result is written only on success and otherwise
// keeps what it held.
bool convertUnit(engine::ElementPtr& result, const engine::ElementPtr& value, const uint32_t& fromUnit,
                 const uint32_t& toUnit)
{
    // Checked from the ids alone, so a cross-dimension request such as 0x101 to 0x201 fails
    // without building the table.
    if (dimensionOf(fromUnit) != dimensionOf(toUnit)) return true;
    // An id with a valid dimension but no row, such as 0x1FF, fails here.
    const auto from = units().find(fromUnit);
    if (from == units().end()) return true;
    const auto to = units().find(toUnit);
    if (to == units().end()) return true;

    // A null value fails before any arithmetic.
    if (!value) return true;

    // A processor of its own: the flags of the fallbacks stay here, and with a
    // trap mask of 0 no overflow can make the conversion fail. What fails is a
    // value that the arithmetic refuses; any other exception is no failed
    // conversion and passes on.
    engine::GeneralProcessor local;
    try {
        // t = (value − source offset) × (source factor ÷ target factor) + target offset. For 5000
        // from "m" (0x101) to "km" (0x102), the offsets are 0 and the ratio is 1/1000, giving 5.
        // For 212 from Fahrenheit (0xF04) to Celsius (0xF02): 212 + 45967/100 = 671.67, times 5/9
        // gives 373.15, and adding −5463/20 gives 100.
        engine::ElementPtr t = local.sub(value, from->second.offset);
        const engine::ElementPtr ratio = local.div(from->second.factor, to->second.factor);
        t = local.mul(t, ratio);
        t = local.add(t, to->second.offset);
        // Assigned only after every step has returned, so a BadArgument from any step leaves
        // result untouched.
        result = t;
    } catch (const engine::BadArgument&) {
        return true;
    }
    return false;
}
