/*
 * Keeps the physical and mathematical constants as one compile-time array of rows and derives
 * everything else from it. Each row gives an ID, one or two keywords, a literal value and a
 * description. keywordCount, keywordRows and keywordNames flatten the keywords at compile time,
 * and keywordOrder orders their places. The two lazy tables get only builder functions, which turn
 * the rows into the keyword-to-ID and ID-to-value vectors. constantKeywords and constantCount
 * answer from the compile-time arrays without calling either builder.
 */
#include "tables/constants.h"

#include <array>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using tables::exact;
using tables::floating;

// One constant; a row written with a one-element keyword list leaves the second pointer null by
// aggregate initialisation.
struct ConstantRow {
    int32_t id;
    std::array<const char*, 2> keywords;  // the second is null when there is only one
    // Turned into an element by tables::makeElement only inside buildConstants.
    tables::ElementLiteral value;
    const char* description;
};

// CODATA 2014 figures with the exact values of that time; 0x507 is in litres
// per mole and 0x702 in GeV.
constexpr ConstantRow constantRows[] = {
    {0x101, {"pi"}, floating(3.141592653589793), "PI"},
    {0x102, {"e"}, floating(2.718281828459045), "Napier's constant"},
    {0x103, {"eg"}, floating(0.5772156649015329), "Euler-Mascheroni constant"},
    {0x201, {"light", "c0"}, exact(299792458), "Speed of light in vacum"},
    {0x202, {"magnetic", "mu0"}, floating(1.2566370614359173e-6), "Magnetic constant"},
    {0x203, {"electric", "eps0"}, floating(8.854187817620389e-12), "Electric constant"},
    {0x204, {"impedance", "z0"}, floating(376.73031346177066), "Characteristic impedance of vacum"},
    {0x205, {"gravitation", "newtonian"}, floating(6.67408e-11), "Gravitation constant"},
    {0x206, {"planck", "h"}, floating(6.62607004e-34), "Planck constant"},
    {0x207, {"rplanck", "hbar"}, floating(1.0545718e-34), "Reduced Planck constant"},
    {0x301, {"echarge", "evolt"}, floating(1.6021766208e-19), "Elementary charge"},
    {0x302, {"q.flux"}, floating(2.067833831e-15), "Magnetic flux quantum"},
    {0x303, {"q.conduct"}, floating(7.748091731e-5), "Conductance quantum"},
    {0x304, {"q.resist"}, floating(12906.4037278), "Resistance quantum"},
    {0x305, {"josephson"}, floating(4.835978525e14), "Josephson constant"},
    {0x306, {"klitzing"}, floating(25812.8074555), "von Klitzing constant"},
    {0x307, {"b.magneton"}, floating(9.274009994e-24), "Bohr magneton"},
    {0x308, {"n.magneton"}, floating(5.050783699e-27), "Nuclear magneton"},
    {0x401, {"fstruct"}, floating(0.0072973525664), "Fine-structure constant"},
    {0x402, {"rydberg"}, floating(10973731.568508), "Rydberg constant"},
    {0x403, {"b.radius"}, floating(5.2917721067e-11), "Bohr radius"},
    {0x404, {"hartree"}, floating(4.35974465e-18), "Hartree energy"},
    {0x405, {"e.mass"}, floating(9.10938356e-31), "Mass of electron"},
    {0x406, {"e.compton"}, floating(2.4263102367e-12), "Compton wavelength of electron"},
    {0x407, {"e.radius"}, floating(2.8179403227e-15), "Classical electron radius"},
    {0x408, {"e.magnetic"}, floating(-9.28476462e-24), "Magnetic moment of electron"},
    {0x409, {"e.gyro"}, floating(1.760859644e11), "Gyromagnetic ratio of electron"},
    {0x40A, {"p.mass"}, floating(1.672621898e-27), "Mass of proton"},
    {0x40B, {"p.compton"}, floating(1.32140985396e-15), "Compton wavelength of proton"},
    {0x40C, {"p.magnetic"}, floating(1.4106067873e-26), "Magnetic moment of proton"},
    {0x40D, {"p.gyro"}, floating(2.6752219e8), "Gyromagnetic ratio of proton"},
    {0x40E, {"n.mass"}, floating(1.674927471e-27), "Mass of neutron"},
    {0x40F, {"n.compton"}, floating(1.31959090481e-15), "Compton wavelength of neutron"},
    {0x410, {"n.magnetic"}, floating(-9.662365e-27), "Magnetic moment of neutron"},
    {0x411, {"n.gyro"}, floating(1.83247172e8), "Gyromagnetic ratio of neutron"},
    {0x412, {"mu.mass"}, floating(1.883531594e-28), "Mass of muon"},
    {0x413, {"mu.magnetic"}, floating(-4.49044826e-26), "Magnetic moment of muon"},
    {0x414, {"tau.mass"}, floating(3.16747e-27), "Mass of tauon"},
    {0x501, {"boltzmann"}, floating(1.38064852e-23), "Boltzmann constant"},
    {0x502, {"avogadro"}, floating(6.022140857e23), "Avogadro constant"},
    {0x503, {"dalton"}, floating(1.66053904e-27), "Atomic Mass Constant"},
    {0x504, {"faraday"}, floating(96485.33289), "Faraday constant"},
    {0x505, {"gas"}, floating(8.3144598), "Molar gas constant"},
    {0x506, {"molv"}, floating(0.022413962), "Molar volume"},
    {0x507, {"molvl"}, floating(22.413962), "Molar volume in litter"},
    {0x508, {"loschmidt"}, floating(2.6867811e25), "Loschmidt's constant"},
    {0x509, {"stefan"}, floating(5.670367e-8), "Stefan-Boltzmann constant"},
    {0x50A, {"f.rad"}, floating(3.74177179e-16), "First radiation constant"},
    {0x50B, {"s.rad"}, floating(0.0143877736), "Second radiation constant"},
    {0x601, {"gravity"}, exact(196133, 20000), "Standard gravity"},
    {0x602, {"atm"}, exact(101325), "Standard atmosphere"},
    {0x603, {"zerod"}, exact(5463, 20), "Zero degrees Celsius in Kelvin"},
    {0x701, {"pl.mass"}, floating(2.17647e-8), "Planck mass"},
    {0x702, {"pl.energy"}, floating(1.22091e19), "Planck energy"},
    {0x703, {"pl.temp"}, floating(1.416808e32), "Planck temperature"},
    {0x704, {"pl.length"}, floating(1.616229e-35), "Planck length"},
    {0x705, {"pl.time"}, floating(5.39116e-44), "Planck time"},
    {0x801, {"astro"}, exact(INT64_C(149597870700)), "Astronomical unit"},
    {0x802, {"parsec"}, floating(3.085677581e16), "Parsec"},
    {0x803, {"lyear"}, exact(INT64_C(9460730472580800)), "Light year"},
};

// Each keyword with the ID it names, in the order of the rows.
struct KeywordRow {
    std::string_view keyword;
    int32_t id;
};

// Counted by the same null test keywordRows uses, so that array fits exactly: 60 rows, 8 of them
// with two keywords, give 68.
constexpr std::size_t keywordCount = [] {
    std::size_t count = 0;
    for (const ConstantRow& row : constantRows) count += row.keywords[1] == nullptr ? 1 : 2;
    return count;
}();

// Filled in row order, first keyword before second: row 0x201 gives light, then c0, both naming
// 0x201.
constexpr std::array<KeywordRow, keywordCount> keywordRows = [] {
    std::array<KeywordRow, keywordCount> all{};
    std::size_t next = 0;
    for (const ConstantRow& row : constantRows) {
        for (const char* keyword : row.keywords) {
            if (keyword != nullptr) all[next++] = {keyword, row.id};
        }
    }
    return all;
}();

// A second array of the bare views, because constantKeywords returns a contiguous span of
// string_view, which the KeywordRow structs cannot give.
constexpr std::array<std::string_view, keywordCount> keywordNames = [] {
    std::array<std::string_view, keywordCount> names{};
    for (std::size_t i = 0; i < keywordCount; ++i) names[i] = keywordRows[i].keyword;
    return names;
}();

// Places in keywordRows in the order tables::placesInKeyOrder gives for their keywords, computed
// during constant initialisation, so the ID vector is built in that order with no sort at run
// time.
constexpr auto keywordOrder =
    tables::placesInKeyOrder<keywordCount>([](const std::size_t& place) { return keywordRows[place].keyword; });

// Builder for constantIds: one pair per keyword, so each of the 8 IDs with two keywords appears
// twice.
std::vector<std::pair<std::string, int32_t>> buildConstantIds()
{
    std::vector<std::pair<std::string, int32_t>> ids;
    ids.reserve(keywordCount);
    // Each string_view is copied into a std::string that the vector owns.
    for (const std::size_t& place : keywordOrder) ids.emplace_back(keywordRows[place].keyword, keywordRows[place].id);
    return ids;
}

// Builder for constants: one pair per row, in row order, 60 in all.
std::vector<std::pair<int32_t, DescribedElement>> buildConstants()
{
    std::vector<std::pair<int32_t, DescribedElement>> values;
    values.reserve(std::size(constantRows));
    // piecewise_construct builds the DescribedElement in place from the element made of the row's
    // literal and from its description.
    for (const ConstantRow& row : constantRows)
        values.emplace_back(std::piecewise_construct, std::forward_as_tuple(row.id),
                            std::forward_as_tuple(tables::makeElement(row.value), row.description));
    return values;
}

}  // namespace

// Served from the compile-time array, so asking for the keywords calls neither builder; the span
// is in row order.
std::span<const std::string_view> constantKeywords() { return keywordNames; }

std::size_t constantCount()
{
    // Evaluated at compile time from the rows' IDs, so each call returns the same constant without
    // building the table.
    static constexpr std::size_t count = tables::distinctKeyCount<std::size(constantRows)>(
        [](const std::size_t& place) { return constantRows[place].id; });
    return count;
}

// constinit requires constant initialisation, so both tables are set up before any dynamic
// initialiser in the program runs and can be used from one.
constinit const tables::LazyTable<std::string, int32_t> constantIds{buildConstantIds};
constinit const tables::LazyTable<int32_t, DescribedElement> constants{buildConstants};
