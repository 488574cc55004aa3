/*
 * Checks the constant tables, where constants maps an integer id to a pair of a value element and
 * a description, and constantIds maps each lower-case keyword to one such id. Each row of
 * expectedConstants is looked up by id, and its element is compared through its describe() text,
 * so both the element type and the value must match. Each of the row's keywords is then followed
 * back to that id. Set-size checks show that neither map holds anything the list leaves out, and
 * that every entry can be reached by some keyword.
 */
#include "tables/constants.h"
#include "support/element_builders.h"
#include "support/element_description.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using tarvik_test::describe;
using tarvik_test::floating;
using tarvik_test::integer;
using tarvik_test::rational;

// One expected row: the id that keys constants, every keyword that must lead to it, the element
// built with the support builders, and the exact description text.
struct ExpectedConstant {
    int32_t id;
    std::vector<std::string> keywords;
    engine::ElementPtr value;
    std::string description;
};

// The builder chosen for each row is checked too, because describe() shows the type. Speed of
// light must be an Integer, and standard gravity a Rational, 196133/20000 = 9.80665, rather than a
// Floating. Likewise zerod is 5463/20 = 273.15.
const std::vector<ExpectedConstant> expectedConstants = {
    {0x101, {"pi"}, floating(3.141592653589793), "PI"},
    {0x102, {"e"}, floating(2.718281828459045), "Napier's constant"},
    {0x103, {"eg"}, floating(0.5772156649015329), "Euler-Mascheroni constant"},
    {0x201, {"light", "c0"}, integer(299792458), "Speed of light in vacum"},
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
    {0x601, {"gravity"}, rational(196133, 20000), "Standard gravity"},
    {0x602, {"atm"}, integer(101325), "Standard atmosphere"},
    {0x603, {"zerod"}, rational(5463, 20), "Zero degrees Celsius in Kelvin"},
    {0x701, {"pl.mass"}, floating(2.17647e-8), "Planck mass"},
    {0x702, {"pl.energy"}, floating(1.22091e19), "Planck energy"},
    {0x703, {"pl.temp"}, floating(1.416808e32), "Planck temperature"},
    {0x704, {"pl.length"}, floating(1.616229e-35), "Planck length"},
    {0x705, {"pl.time"}, floating(5.39116e-44), "Planck time"},
    {0x801, {"astro"}, integer(INT64_C(149597870700)), "Astronomical unit"},
    {0x802, {"parsec"}, floating(3.085677581e16), "Parsec"},
    {0x803, {"lyear"}, integer(INT64_C(9460730472580800)), "Light year"},
};

TEST(Constants, CountsOneEntryPerIdAndOneKeyPerKeyword)
{
    // The tables hold 60 entries and 68 keywords: eight rows have two keywords (0x201 to 0x207 and
    // 0x301), adding one key each, so 60 + 8 = 68. constantCount() must agree with the map's size.
    EXPECT_EQ(constants.size(), 60u);
    EXPECT_EQ(constantIds.size(), 68u);
    EXPECT_EQ(constantCount(), 60u);
}

TEST(Constants, EveryEntryHasItsKeywordsValueTypeAndDescription)
{
    std::set<std::string> listedKeywords;
    for (const ExpectedConstant& expected : expectedConstants) {
        // Tags every failure below with the id in hex, so a mismatch names the row as it is
        // written in the list.
        SCOPED_TRACE(testing::Message() << "constant 0x" << std::hex << expected.id);
        const auto entry = constants.find(expected.id);
        // Uses ASSERT rather than EXPECT because the lines below dereference entry, which would be
        // undefined at end().
        ASSERT_NE(entry, constants.end());
        EXPECT_EQ(describe(entry->second.first), describe(expected.value));
        EXPECT_EQ(entry->second.second, expected.description);
        for (const std::string& keyword : expected.keywords) {
            listedKeywords.insert(keyword);
            const auto id = constantIds.find(keyword);
            ASSERT_NE(id, constantIds.end()) << keyword;
            EXPECT_EQ(id->second, expected.id) << keyword;
        }
    }
    // Each listed keyword was found in constantIds above, so equal sizes mean constantIds holds no
    // keyword that the list lacks.
    EXPECT_EQ(listedKeywords.size(), constantIds.size());
}

TEST(Constants, EveryKeywordReachesAnEntryAndEveryEntryHasAKeyword)
{
    std::set<int32_t> reached;
    for (const auto& [keyword, id] : constantIds) {
        // A count of one for every keyword means no keyword points at an id missing from
        // constants.
        EXPECT_EQ(constants.count(id), 1u) << keyword;
        reached.insert(id);
        for (const char c : keyword) {
            // The cast to unsigned char keeps islower and isdigit defined for bytes above 127. Any
            // other byte, such as an upper-case letter or a space, fails the keyword.
            const bool allowed =
                std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '.';
            EXPECT_TRUE(allowed) << keyword;
        }
    }
    // With the per-keyword check above, equal sizes mean every id in constants is reached by at
    // least one keyword.
    EXPECT_EQ(reached.size(), constants.size());
}

TEST(Constants, KeywordsOfOneIdShareTheTableElement)
{
    // Comparing raw pointers shows that light and c0 reach one entry, not two entries that merely
    // hold equal values.
    const auto& light = constants.at(constantIds.at("light")).first;
    EXPECT_EQ(light.get(), constants.at(constantIds.at("c0")).first.get());
    // describe() gives the type name followed by the value, shown here for an Integer.
    EXPECT_EQ(describe(light), "Integer 299792458");
    EXPECT_EQ(constants.at(constantIds.at("h")).second, "Planck constant");
    EXPECT_EQ(constants.at(constantIds.at("planck")).second, "Planck constant");
}

TEST(Constants, UpperCaseWordsAreNotKeys)
{
    // The literal parser lower-cases a word before the look-up.
    for (const char* word : {"PI", "Pi", "E", "H", "LIGHT"}) EXPECT_EQ(constantIds.count(word), 0u) << word;
}

}  // namespace
