/*
 * Checks five code-to-text tables, each reached through a function that returns a CodeTextTable:
 * operation titles, error messages, calculation errors, info messages and type names. The tests
 * fix each table's size, keep codes disjoint across tables with NO_ERROR in none, and limit codes
 * and texts to a short, printable form. They also match the exact texts of chosen operation
 * titles. For the four message tables, a full copy typed in this file must equal the table in both
 * directions. Every look-up is an exact string match.
 */
#include "tables/status_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pairs a table with a name, so that failure messages say which table a code came from.
struct NamedTable {
    const char* name;
    const CodeTextTable* table;
};

// Calls the five table functions while this file's statics are initialised, before any test runs.
// Holding addresses means the tests read the tables those functions return, not copies of them.
const std::vector<NamedTable> allTables = {
    {"operationTitles", &operationTitles()},
    {"errorMessages", &errorMessages()},
    {"calcErrorMessages", &calcErrorMessages()},
    {"infoMessages", &infoMessages()},
    {"typeNames", &typeNames()},
};

TEST(StatusTexts, TablesHaveTheirSizes)
{
    // operationTitles has no full copy here, so this count is what catches a title being added or
    // lost. The cases in TextsAreExact check only a selection of its texts.
    EXPECT_EQ(operationTitles().size(), 352u);
    EXPECT_EQ(errorMessages().size(), 41u);
    EXPECT_EQ(calcErrorMessages().size(), 4u);
    EXPECT_EQ(infoMessages().size(), 10u);
    EXPECT_EQ(typeNames().size(), 14u);
}

TEST(StatusTexts, NoCodeStandsInTwoTablesAndSuccessInNone)
{
    // With j starting above i, each of the 10 pairs among the 5 tables is checked once.
    for (size_t i = 0; i < allTables.size(); ++i) {
        // The NO_ERROR code must not appear in any table.
        EXPECT_EQ(allTables[i].table->count("NO_ERROR"), 0u) << allTables[i].name;
        for (size_t j = i + 1; j < allTables.size(); ++j) {
            for (const auto& [code, text] : *allTables[i].table)
                EXPECT_EQ(allTables[j].table->count(code), 0u)
                    << code << " in " << allTables[i].name << " and " << allTables[j].name;
        }
    }
}

TEST(StatusTexts, CodesAreShortUpperCaseWordsAndTextsFitTheMessageLine)
{
    for (const NamedTable& named : allTables) {
        for (const auto& [code, text] : *named.table) {
            // Codes are at most 8 bytes; TOO_LRGE and OP_PGVRW use all 8.
            EXPECT_LE(code.size(), 8u) << code;
            for (char c : code) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << code;
            // Texts are at most 43 bytes; "COMBINATIONS C(y, x) (binomial coefficient)" is exactly
            // 43.
            EXPECT_LE(text.size(), 43u) << code;
            // Only printable ASCII, space through tilde, is allowed. A tab, a newline or any byte
            // above 127 fails, whether char is signed or not.
            for (char c : text) EXPECT_TRUE(c >= ' ' && c <= '~') << code;
        }
    }
}

// One checked text: the table to search, the code to look up, and the exact text it must map to.
struct ExpectedText {
    const CodeTextTable* table;
    const char* code;
    const char* text;
};

TEST(StatusTexts, TextsAreExact)
{
    // For operationTitles these cases are the only text checks. The message-table rows repeat part
    // of the full copies in statusTables below.
    const std::vector<ExpectedText> cases = {
        // listed operation titles
        {&operationTitles(), "CF_NOP", "TARVIK Config"},
        {&operationTitles(), "INIT", "Welcome to TARVIK!"},
        {&operationTitles(), "ERROR", "OPERATIONAL ERROR"},
        {&operationTitles(), "H_NOP", "Engineering Stack Calculator VORNIX"},
        {&operationTitles(), "H_REC", "UNIT CONVERSION (REDO)"},
        {&operationTitles(), "D_ENG", "SET ENGINEERING DIGITS"},
        {&operationTitles(), "M_PROV", "PROVISIONAL FRACTION display"},
        {&operationTitles(), "M_AGRA", "GRADE angle mode"},
        {&operationTitles(), "M_POFF", "PI-RADIAN ARGUMENT display disabled"},
        {&operationTitles(), "M_TSHT", "SHORT TYPE display enabled"},
        {&operationTitles(), "M_AOFF", "APPROX display disabled"},
        {&operationTitles(), "M_UDEC", "UNSIGNED display"},
        {&operationTitles(), "M_QWD", "QWORD SIZE mode"},
        {&operationTitles(), "HS_REDO", "REDO"},
        {&operationTitles(), "RP_PRV", "PREVIOUS PAGE of REGISTERS"},
        {&operationTitles(), "PUSH_N", "PUSH"},
        {&operationTitles(), "PUSH_B", "PUSH"},
        {&operationTitles(), "PUSH_S", "PUSH"},
        {&operationTitles(), "PUSH_C", "PUSH Math/Scientific Constant"},
        {&operationTitles(), "PUSH_E", "PUSH Engineering Constant"},
        {&operationTitles(), "R_STO", "STORE to selected register"},
        {&operationTitles(), "R_LD", "LOAD from selected register"},
        {&operationTitles(), "R_DEL", "DELETE selected register"},
        {&operationTitles(), "R_INC", "INCREMENT selected register"},
        {&operationTitles(), "R_DEC", "DECREMENT selected register"},
        {&operationTitles(), "R_ADD", "Register ADDITION"},
        {&operationTitles(), "R_SUB", "Register SUBTRACTION"},
        {&operationTitles(), "R_MUL", "Register MULTIPLICATION"},
        {&operationTitles(), "R_DIV", "Register DIVISION"},
        {&operationTitles(), "OP_AC", "ALL CLEAR"},
        {&operationTitles(), "OP_SC", "STACK CLEAR"},
        {&operationTitles(), "OP_NDPN", "DUPLICATE LAST N-1 TIMES and PUSH N"},
        {&operationTitles(), "OP_SUB", "SUBTRACT Y-X"},
        {&operationTitles(), "OP_COMB", "COMBINATIONS C(y, x) (binomial coefficient)"},
        {&operationTitles(), "OP_LOGB", "LOGARITHM of X to base Y"},
        {&operationTitles(), "OP_ATH", "Inverse Hyperbolic TANGENT"},
        {&operationTitles(), "OP_REIM", "REAL and IMAGINARY"},
        {&operationTitles(), "OP_TDMS", "DECIMAL Deg to Deg/Min/Sec"},
        {&operationTitles(), "OP_TEQM", "JOULE to Earthquake MAGNITUDE"},
        {&operationTitles(), "OP_MGETC", "GET COLUMN FROM MATRIX"},
        {&operationTitles(), "OP_FRND", "RANDOM FLOATING"},
        {&operationTitles(), "OP_NAND", "Bitwise NAND ~(Y&X)"},
        {&operationTitles(), "OP_ROL", "ROATTE LEFT"},
        {&operationTitles(), "OP_ROR", "ROTATE RIGHT"},
        {&operationTitles(), "OP_AXOR", "ALL XOR"},
        // prefix operators
        {&operationTitles(), "OP_KILO", "MULTIPLY by Kilo: 1.0E+03"},
        {&operationTitles(), "OP_TKIBI", "DIVIDE by Kibi: 1024^1"},
        {&operationTitles(), "OP_YOCT", "MULTIPLY by Yocto: 1.0E-24"},
        {&operationTitles(), "OP_TYOCT", "DIVIDE by Yocto: 1.0E-24"},
        {&operationTitles(), "OP_MICR", "MULTIPLY by Micro: 1.0E-06"},
        {&operationTitles(), "OP_EXA", "MULTIPLY by Exa: 1.0E+18"},
        {&operationTitles(), "OP_TEXA", "DIVIDE by Exa: 1.0E+18"},
        {&operationTitles(), "OP_TZETT", "DIVIDE by Zetta: 1.0E+21"},
        {&operationTitles(), "OP_YOBI", "MULTIPLY by Yobi: 1024^8"},
        // casts
        {&operationTitles(), "OP_CSWD", "CAST into Word (Sign Extend)"},
        {&operationTitles(), "OP_CINT", "CAST into Integer"},
        {&operationTitles(), "OP_CSQW", "CAST into Qword (Sign Extend)"},
        {&operationTitles(), "OP_CBYT", "CAST into Byte"},
        // time units
        {&operationTitles(), "OP_STOM", "SECONDS to MINUTES"},
        {&operationTitles(), "OP_WTOD", "WEEKS to DAYS"},
        {&operationTitles(), "OP_HTOS", "HOURS to SECONDS"},
        {&operationTitles(), "OP_DTOW", "DAYS to WEEKS"},
        // angle-unit conversions
        {&operationTitles(), "OP_DTOR", "DEGREE to RADIAN"},
        {&operationTitles(), "OP_GTOD", "GRADE to DEGREE"},
        {&operationTitles(), "OP_RTOG", "RADIAN to GRADE"},
        // operations in three angle units
        {&operationTitles(), "OP_ASIND", "ARCSINE (Degree)"},
        {&operationTitles(), "OP_MKER", "MAKE COMPLEX from POLAR (Radian)"},
        {&operationTitles(), "OP_MAG", "MAGNITUDE and ARGUMENT (Grade)"},
        {&operationTitles(), "OP_CAGD", "COMPLEMENTARY ANGLE (Degree)"},
        {&operationTitles(), "OP_SAGG", "SUPPLEMENTARY ANGLE (Grade)"},
        {&operationTitles(), "OP_TANR", "TANGENT (Radian)"},
        // statistics
        {&operationTitles(), "OP_PGVRW", "Partial GEOMETRIC AVERAGE without Drop"},
        {&operationTitles(), "OP_SUM", "SUM OF SEQUENCE"},
        {&operationTitles(), "OP_PHVR", "Partial HARMONIC AVERAGE"},
        {&operationTitles(), "OP_AVRW", "ARITHMETIC AVERAGE without Drop"},
        // message tables
        {&errorMessages(), "EMP_IN", "Empty input"},
        {&errorMessages(), "NOT_NUM", "Not a positive number!"},
        {&errorMessages(), "SV_ERR", "FAILED to SAVE config"},
        {&errorMessages(), "KW_ERR", "Unsupported operation or notation"},
        {&errorMessages(), "UNSUP", "Unsupported in current version"},
        {&errorMessages(), "S_EMPTY", "Stack is empty"},
        {&errorMessages(), "TOO_LRGE", "Too large to operate"},
        {&errorMessages(), "ZPOWN", "Negative-th power of zero"},
        {&errorMessages(), "LOG_ZERO", "Logarithm of zero"},
        {&errorMessages(), "SR_EMPTY", "Stack and registers are empty"},
        {&errorMessages(), "REG_ND", "Selected register is empty"},
        {&errorMessages(), "STK_WAIT", "Waiting for input"},
        {&errorMessages(), "BAD_STR", "Bad string"},
        {&errorMessages(), "CNV_ERR", "Invalid conversion"},
        {&calcErrorMessages(), "ERR_CALC", "Error calculation"},
        {&calcErrorMessages(), "FLT_OF", "Floating overflow"},
        {&calcErrorMessages(), "RAT_OF", "Rational overflow"},
        {&calcErrorMessages(), "INT_OF", "Integer overflow"},
        {&infoMessages(), "CNFM", "Confirm: yes/no"},
        {&infoMessages(), "WAIT_INT", "Input a positive integer"},
        {&infoMessages(), "S_NRM", "Setting completed"},
        {&infoMessages(), "LOADED", "Loading completed"},
        {&infoMessages(), "UNIT", "Input unit"},
        {&typeNames(), "DEC", "Decimal"},
        {&typeNames(), "IEXP", "Imaginary Exponential"},
        {&typeNames(), "UDEC", "Unsigned"},
        {&typeNames(), "ZOCT", "Zero-start octal"},
        {&typeNames(), "HEX", "Hexadecimal"},
    };
    for (const ExpectedText& expected : cases) {
        const auto found = expected.table->find(expected.code);
        // Uses ASSERT because found is dereferenced on the next line.
        ASSERT_NE(found, expected.table->end()) << expected.code;
        EXPECT_EQ(found->second, expected.text) << expected.code;
    }
}

// Every status code with its text, typed from the published tables: a text
// changed in the program, or a code added or lost, differs from these. This
// is a second copy of the program's table on purpose: the texts are the
// system's own, shown to the user and read by scripts, and a test that read
// them from the program's table could not see one of them change.
struct StatusTable {
    // Name used in failure messages.
    const char* name;
    // The program's table, as returned by its function.
    const CodeTextTable* table;
    // The full table typed in this file, which the program's table must equal.
    CodeTextTable expected;
};

// operationTitles is not listed here, so only the four message tables are compared in full.
const std::vector<StatusTable> statusTables = {
    {"calcErrorMessages",
     &calcErrorMessages(),
     {
         {"ERR_CALC", "Error calculation"},
         {"FLT_OF", "Floating overflow"},
         {"RAT_OF", "Rational overflow"},
         {"INT_OF", "Integer overflow"},
     }},
    {"errorMessages",
     &errorMessages(),
     {
         {"EMP_IN", "Empty input"},
         {"ERR_IN", "Too large or small input"},
         {"NOT_NUM", "Not a positive number!"},
         {"SV_ERR", "FAILED to SAVE config"},
         {"LD_ERR", "FAILED to LOAD config"},
         {"KW_ERR", "Unsupported operation or notation"},
         {"UNSUP", "Unsupported in current version"},
         {"OUT_ERR", "Failed to output file"},
         {"S_FNL", "Final page of stack"},
         {"S_FST", "First page of stack"},
         {"R_FNL", "Final page of registers"},
         {"R_FST", "First page of registers"},
         {"H_EMP", "No history"},
         {"H_OLD", "No older history"},
         {"H_NEW", "Latest history"},
         {"H_OFF", "History is disabled"},
         {"BAD_TYPE", "Bad argument type"},
         {"BAD_VAL", "Invalid value"},
         {"BAD_RNG", "Invalid range"},
         {"MAX_INT", "Maximum integer"},
         {"MIN_INT", "Minimum integer"},
         {"TOO_LRGE", "Too large to operate"},
         {"DIV_ZERO", "Division by zero"},
         {"LOG_ZERO", "Logarithm of zero"},
         {"ZPOWZ", "Zero-th power of zero"},
         {"ZPOWN", "Negative-th power of zero"},
         {"DET_ZERO", "Determinant is zero"},
         {"BAD_ELM", "Bad element"},
         {"BAD_TSIZ", "Bad tuple size"},
         {"BAD_MSIZ", "Bad matrix size"},
         {"NOT_PINT", "Not a positive integer"},
         {"S_EMPTY", "Stack is empty"},
         {"SR_EMPTY", "Stack and registers are empty"},
         {"FEW_ARG", "Too few arguments"},
         {"R_EMPTY", "Registers are empty"},
         {"REG_ND", "Selected register is empty"},
         {"STK_WAIT", "Waiting for input"},
         {"BAD_CNT", "Bad argument count"},
         {"BAD_STR", "Bad string"},
         {"INV_IN", "Invalid input"},
         {"CNV_ERR", "Invalid conversion"},
     }},
    {"infoMessages",
     &infoMessages(),
     {
         {"CNFM", "Confirm: yes/no"},
         {"WAIT_INT", "Input a positive integer"},
         {"S_MIN", "Minimum value set"},
         {"S_MAX", "Maximum value set"},
         {"S_NRM", "Setting completed"},
         {"DONE", "Done"},
         {"CNCL", "Cancelled"},
         {"SAVED", "Saving completed"},
         {"LOADED", "Loading completed"},
         {"UNIT", "Input unit"},
     }},
    {"typeNames",
     &typeNames(),
     {
         {"STR", "String"},
         {"INT", "Integer"},
         {"DEC", "Decimal"},
         {"EXP", "Scientific"},
         {"IINT", "Imaginary Integer"},
         {"IDEC", "Imaginary Decimal"},
         {"IEXP", "Imaginary Exponential"},
         {"INF", "Infinity"},
         {"BOL", "Boolean"},
         {"UDEC", "Unsigned"},
         {"BIN", "Binary"},
         {"OCT", "Octal"},
         {"ZOCT", "Zero-start octal"},
         {"HEX", "Hexadecimal"},
     }},
};

TEST(StatusTexts, EveryStatusCodeHasItsPublishedText)
{
    for (const StatusTable& status : statusTables) {
        for (const auto& [code, text] : status.expected) {
            const auto found = status.table->find(code);
            // First direction: every code in the copy is in the table, with the same text.
            ASSERT_NE(found, status.table->end()) << code << " missing from " << status.name;
            EXPECT_EQ(found->second, text) << code << " in " << status.name;
        }
        // Second direction: every code in the table is in the copy. With the loop above, this
        // shows the two tables are equal.
        for (const auto& [code, text] : *status.table)
            EXPECT_EQ(status.expected.count(code), 1u) << code << " in " << status.name << " is not published";
    }
}

TEST(StatusTexts, LookupsAreExactByteForByte)
{
    // Codes must match case exactly, so lower-case or mixed-case spellings miss.
    EXPECT_EQ(operationTitles().count("op_add"), 0u);
    EXPECT_EQ(errorMessages().count("Bad_Type"), 0u);
    EXPECT_EQ(typeNames().count("hex"), 0u);
    // Surrounding spaces are not trimmed.
    EXPECT_EQ(operationTitles().count("OP_ADD "), 0u);
    EXPECT_EQ(operationTitles().count("OP_CAG"), 0u);  // only the three unit forms exist
    // No conversion from a unit to the same unit exists as a code.
    EXPECT_EQ(operationTitles().count("OP_DTOD"), 0u);
}

}  // namespace
