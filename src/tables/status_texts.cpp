/*
 * Builds the tables of code-to-text pairs used for the message line, each a std::map filled once
 * on its first request through a function-local static. The error, calculation-notice, information
 * and type-name tables each come straight from one constexpr list. The operation-title table joins
 * its listed rows with families generated from short code pieces: prefix multiply and divide
 * operations, casts, time and angle conversions, angle functions in three units, and statistics in
 * four forms. All rows are first gathered in a vector and then handed to the map, which orders
 * them by code. Callers receive a const reference to a table that lives until the program ends.
 */
#include "tables/status_texts.h"

#include <span>
#include <utility>
#include <vector>

#include "tables/prefix_tables.h"

namespace {

// One listed row: the code that keys its table and the text stored for it. Both point at string
// literals and are copied into std::string when the rows are gathered.
struct CodeText {
    const char* code;
    const char* text;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

// Confirmation and progress texts, served by infoMessages.
constexpr CodeText infoRows[] = {
    {"CNFM", "Confirm: yes/no"},     {"WAIT_INT", "Input a positive integer"},
    {"S_MIN", "Minimum value set"},  {"S_MAX", "Maximum value set"},
    {"S_NRM", "Setting completed"},  {"DONE", "Done"},
    {"CNCL", "Cancelled"},           {"SAVED", "Saving completed"},
    {"LOADED", "Loading completed"}, {"UNIT", "Input unit"},
};

// Overflow and calculation-failure notices, served by calcErrorMessages; keeping them apart from
// errorRows means the table that holds a code tells its kind.
constexpr CodeText calcErrorRows[] = {
    {"ERR_CALC", "Error calculation"},
    {"FLT_OF", "Floating overflow"},
    {"RAT_OF", "Rational overflow"},
    {"INT_OF", "Integer overflow"},
};

// Input, stack, register, history and argument errors, served by errorMessages.
constexpr CodeText errorRows[] = {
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
};

// Short type codes mapped to full names, served by typeNames.
constexpr CodeText typeNameRows[] = {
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
};

// Operation codes written out one by one; the families that follow a naming rule
// are generated below.
constexpr CodeText listedOperationRows[] = {
    // Configuration mode
    {"CF_NOP", "TARVIK Config"},
    {"CF_HIST", "Set history size"},
    {"CF_WIDT", "Set display width"},
    {"CF_LINE", "Set display lines"},
    {"CF_SAVE", "Save config"},
    {"CF_LOAD", "Load config"},
    {"CF_REST", "Reset config"},
    // Start and rejected input
    {"INIT", "Welcome to TARVIK!"},
    {"ERROR", "OPERATIONAL ERROR"},
    // Console commands
    {"H_NOP", "Engineering Stack Calculator VORNIX"},
    {"H_JSON", "JSON output"},
    {"H_REST", "RESET ALL"},
    {"H_CONV", "UNIT CONVERSION"},
    {"H_REC", "UNIT CONVERSION (REDO)"},
    {"H_MACRO", "RUN MACRO"},
    // Digit counts
    {"D_STD", "SET STANDARD DIGITS"},
    {"D_FIX", "SET FIXED DIGITS"},
    {"D_SCI", "SET SCIENTIFIC DIGITS"},
    {"D_ENG", "SET ENGINEERING DIGITS"},
    // Rational display
    {"M_AD", "AUTO DECIMAL display"},
    {"M_FD", "FORCE DECIMAL display"},
    {"M_FF", "FORCE FRACTIONAL display"},
    {"M_PROV", "PROVISIONAL FRACTION display"},
    {"M_MIX", "MIXED FRACTION display"},
    // Angle mode
    {"M_ADEG", "DEGREE angle mode"},
    {"M_ARAD", "RADIAN angle mode"},
    {"M_AGRA", "GRADE angle mode"},
    // Floating display
    {"M_FSTD", "STANDARD decimal display"},
    {"M_FFIX", "FIXED decimal display"},
    {"M_FSCI", "SCIENTIFIC decimal display"},
    {"M_FENG", "ENGINEERING decimal display"},
    // Display switches
    {"M_ROFF", "REGISTER display disabled"},
    {"M_RON", "REGISTER display enabled"},
    {"M_AOFF", "APPROX display disabled"},
    {"M_AON", "APPROX display enabled"},
    {"M_EOFF", "EULER display disabled"},
    {"M_EON", "EULER display enabled"},
    {"M_POFF", "PI-RADIAN ARGUMENT display disabled"},
    {"M_PON", "PI-RADIAN ARGUMENT display enabled"},
    {"M_TOFF", "TYPE display disabled"},
    {"M_TLNG", "TYPE display enabled"},
    {"M_TSHT", "SHORT TYPE display enabled"},
    // Base of binary words
    {"M_BIN", "BINARY display"},
    {"M_OCT", "OCTAL display"},
    {"M_DEC", "SIGNED display"},
    {"M_UDEC", "UNSIGNED display"},
    {"M_HEX", "HEXADECIMAL display"},
    // Word size
    {"M_BYT", "BYTE SIZE mode"},
    {"M_WRD", "WORD SIZE mode"},
    {"M_DWD", "DWORD SIZE mode"},
    {"M_QWD", "QWORD SIZE mode"},
    // History
    {"HS_UNDO", "UNDO"},
    {"HS_REDO", "REDO"},
    // Paging
    {"SP_NXT", "NEXT PAGE of STACK"},
    {"SP_PRV", "PREVIOUS PAGE of STACK"},
    {"SP_FST", "FIRST PAGE of STACK"},
    {"RP_NXT", "NEXT PAGE of REGISTERS"},
    {"RP_PRV", "PREVIOUS PAGE of REGISTERS"},
    {"RP_FST", "FIRST PAGE of REGISTERS"},
    // Pushed literals
    {"PUSH_N", "PUSH"},
    {"PUSH_B", "PUSH"},
    {"PUSH_S", "PUSH"},
    {"PUSH_C", "PUSH Math/Scientific Constant"},
    {"PUSH_E", "PUSH Engineering Constant"},
    // Register commands
    {"R_STO", "STORE to selected register"},
    {"R_LD", "LOAD from selected register"},
    {"R_DEL", "DELETE selected register"},
    {"R_INC", "INCREMENT selected register"},
    {"R_DEC", "DECREMENT selected register"},
    {"R_ADD", "Register ADDITION"},
    {"R_SUB", "Register SUBTRACTION"},
    {"R_MUL", "Register MULTIPLICATION"},
    {"R_DIV", "Register DIVISION"},
    // Clearing
    {"OP_AC", "ALL CLEAR"},
    {"OP_SC", "STACK CLEAR"},
    {"OP_RC", "REGISTER CLEAR"},
    // Stack manipulation
    {"OP_DUP", "DUPLICATE"},
    {"OP_SWAP", "SWAP Y with X"},
    {"OP_OVER", "OVER"},
    {"OP_DROP", "DROP"},
    {"OP_SROT", "ROTATE"},
    {"OP_SURT", "UNROTATE"},
    {"OP_ROLL", "ROLL"},
    {"OP_ROLD", "ROLL.D"},
    {"OP_PICK", "PICK"},
    {"OP_UPIK", "UNPICK"},
    {"OP_DPTH", "NUMBER of STACK ITEMS"},
    {"OP_DUP2", "DUPLICATE LAST 2 ITEMS"},
    {"OP_DUPN", "DUPLICATE LAST N ITEMS"},
    {"OP_DRP2", "DROP 2 ITEMS"},
    {"OP_DRP3", "DROP 3 ITEMS"},
    {"OP_DRPN", "DROP N ITEMS"},
    {"OP_DDUP", "DUPLICATE TWICE"},
    {"OP_NIP", "NIP"},
    {"OP_NIPN", "NIP N-th ITEM"},
    {"OP_NDPN", "DUPLICATE LAST N-1 TIMES and PUSH N"},
    // Arithmetic and integer functions
    {"OP_INC", "INCREMENT X++"},
    {"OP_DEC", "DECREMENT X--"},
    {"OP_ADD", "ADD Y+X"},
    {"OP_SUB", "SUBTRACT Y-X"},
    {"OP_MUL", "MULTIPLY Y*X"},
    {"OP_DIV", "DIVIDE Y/X"},
    {"OP_MOD", "MODULO Y mod X"},
    {"OP_QREM", "QUOTIENT and REMAINDER"},
    {"OP_NEG", "NEGATE +/-"},
    {"OP_INV", "INVERT"},
    {"OP_ABS", "ABSOLUTE VALUE"},
    {"OP_HYPT", "HYPOTENUSE"},
    {"OP_RAT", "RATIO"},
    {"OP_FLR", "FLOOR"},
    {"OP_CEIL", "CEILING"},
    {"OP_ROND", "ROUND"},
    {"OP_GCD", "GREATEST COMMON DIVISOR"},
    {"OP_LCM", "LEAST COMMON MULTIPLE"},
    {"OP_FACT", "FACTORIAL X!"},
    {"OP_PERM", "PERMUTATIONS P(y, x)"},
    {"OP_COMB", "COMBINATIONS C(y, x) (binomial coefficient)"},
    // Powers, roots and logarithms
    {"OP_SQ", "SQUARE"},
    {"OP_SQRT", "SQUARE ROOT"},
    {"OP_CBRT", "CUBIC ROOT"},
    {"OP_POW", "POWER Y^X"},
    {"OP_NRT", "N-th ROOT"},
    {"OP_EXP", "NATURAL EXPONENT"},
    {"OP_BPOW", "POWER of TWO"},
    {"OP_TPOW", "POWER of TEN"},
    {"OP_LOGB", "LOGARITHM of X to base Y"},
    {"OP_LOGE", "NATURAL LOGARITHM"},
    {"OP_LOG", "COMMON LOGARITHM"},
    {"OP_BLOG", "BINARY LOGARITHM"},
    // Hyperbolic and special functions
    {"OP_SINH", "Hyperbolic SINE"},
    {"OP_COSH", "Hyperbolic COSINE"},
    {"OP_TANH", "Hyperbolic TANGENT"},
    {"OP_ASH", "Inverse Hyperbolic SINE"},
    {"OP_ACH", "Inverse Hyperbolic COSINE"},
    {"OP_ATH", "Inverse Hyperbolic TANGENT"},
    {"OP_BETA", "BETA FUNCTION"},
    {"OP_GAM", "GAMMA FUNCTION"},
    {"OP_LGAM", "LOGARITHM of GAMMA FUNCTION"},
    {"OP_ERF", "ERROR FUNCTION"},
    {"OP_ERFC", "COMPLEMENTARY ERROR FUNCTION"},
    // Complex numbers
    {"OP_MCMP", "MAKE COMPLEX from RECTANGULAR"},
    {"OP_RE", "REAL PART"},
    {"OP_IM", "IMAGINARY PART"},
    {"OP_CONJ", "COMPLEX CONJUGATION"},
    {"OP_REIM", "REAL and IMAGINARY"},
    // Applied formulas and machine constants
    {"OP_TDMS", "DECIMAL Deg to Deg/Min/Sec"},
    {"OP_DMST", "Deg/Min/Sec to DECIMAL Deg"},
    {"OP_PERC", "X PERCENT of Y"},
    {"OP_DPRC", "DELTA PERCENT between Y and X"},
    {"OP_INTAX", "INCLUDE TAX"},
    {"OP_EXTAX", "EXCLUDE TAX"},
    {"OP_RDX", "RADIX of FLOATING"},
    {"OP_EPS", "MACHINE EPSILON"},
    {"OP_TPIX", "MULTIPLY by 2 PI"},
    {"OP_DTPI", "DIVIDE by 2 PI"},
    {"OP_PARA", "PARALLEL"},
    {"OP_TODB", "TO DECIBEL"},
    {"OP_DBTO", "DECIBEL TO REAL"},
    {"OP_TEQM", "JOULE to Earthquake MAGNITUDE"},
    {"OP_EQMT", "Earthquake MAGNITUDE to JOULE"},
    {"OP_DCM", "DISCOMFORT INDEX"},
    {"OP_BMI", "BODY MASS INDEX"},
    // Tuples and matrices
    {"OP_MRT", "MAKE ROW TUPLE"},
    {"OP_MCT", "MAKE COLUMN TUPLE"},
    {"OP_MRUT", "MAKE ROW UNIT TUPLE"},
    {"OP_MCUT", "MAKE COLUMN UNIT TUPLE"},
    {"OP_CRAV", "CRAVE UP"},
    {"OP_TGET", "GET ELEMENT FROM TUPLE"},
    {"OP_MMAT", "MAKE MATRIX"},
    {"OP_UMAT", "MAKE UNIT MATRIX"},
    {"OP_MGET", "GET ELEMENT FROM MATRIX"},
    {"OP_MGETR", "GET ROW FROM MATRIX"},
    {"OP_MGETC", "GET COLUMN FROM MATRIX"},
    {"OP_IPRD", "INNER PRODUCT"},
    {"OP_OPRD", "OUTER PRODUCT"},
    {"OP_NORM", "EUCLID NORM"},
    {"OP_NSQ", "EUCLID NORM SQUARED"},
    {"OP_LPN", "Lp-NORM"},
    {"OP_MAXN", "MAX NORM"},
    {"OP_DET", "DETERMINANT"},
    {"OP_TRP", "TRANSPOSE"},
    {"OP_HTRP", "HERMITIAN TRANSPOSE"},
    {"OP_TRC", "TRACE"},
    // Random numbers
    {"OP_RAND", "RANDOM INTEGER"},
    {"OP_FRND", "RANDOM FLOATING"},
    // Bitwise, shift and rotate
    {"OP_NOT", "Bitwise NOT ~X"},
    {"OP_AND", "Bitwise AND Y&X"},
    {"OP_OR", "Bitwise OR Y|X"},
    {"OP_XOR", "Bitwise XOR Y^X"},
    {"OP_NAND", "Bitwise NAND ~(Y&X)"},
    {"OP_NOR", "Bitwise NOR ~(Y|X)"},
    {"OP_SHL", "SHIFT LEFT"},
    {"OP_SHR", "SHIFT LOGICAL RIGHT"},
    {"OP_SAR", "SHIFT ARITHMETIC RIGHT"},
    {"OP_SHLC", "SHIFT LEFT (N times)"},
    {"OP_SHRC", "SHIFT LOGICAL RIGHT (N times)"},
    {"OP_SARC", "SHIFT ARITHMETIC RIGHT (N times)"},
    {"OP_SBL", "SHIFT BYTE LEFT"},
    {"OP_SBR", "SHIFT BYTE RIGHT"},
    {"OP_SNL", "SHIFT NIBBLE LEFT"},
    {"OP_SNR", "SHIFT NIBBLE RIGHT"},
    {"OP_ROL", "ROATTE LEFT"},  // sic
    {"OP_ROR", "ROTATE RIGHT"},
    {"OP_AAND", "ALL AND"},
    {"OP_AOR", "ALL OR"},
    {"OP_AXOR", "ALL XOR"},
};

// A code piece and the word it stands for in a title.
struct Piece {
    // Stem joined into a generated operation code, such as "INT" in "OP_CINT".
    const char* code;
    // Text of that stem as it appears inside the generated title.
    const char* word;
};

// Cast targets, one "OP_C" row each; for example, "SWD" yields "OP_CSWD" titled "CAST into Word
// (Sign Extend)".
constexpr Piece castTargets[] = {
    {"INT", "Integer"},
    {"FLT", "Floating"},
    {"RAT", "Rational"},
    {"BOL", "Boolean"},
    {"BYT", "Byte"},
    {"WRD", "Word"},
    {"DWD", "Dword"},
    {"QWD", "Qword"},
    {"SWD", "Word (Sign Extend)"},
    {"SDW", "Dword (Sign Extend)"},
    {"SQW", "Qword (Sign Extend)"},
};

// Time units for addConversions. Five units give 5 × 4 = 20 ordered pairs, such as "OP_HTOD"
// titled "HOURS to DAYS".
constexpr Piece timeUnits[] = {
    {"S", "SECONDS"}, {"M", "MINUTES"}, {"H", "HOURS"}, {"D", "DAYS"}, {"W", "WEEKS"},
};

// Angle units for addConversions, worded in upper case. Three units give 3 × 2 = 6 rows, for
// example "OP_RTOD" titled "RADIAN to DEGREE".
constexpr Piece angleConversionUnits[] = {
    {"R", "RADIAN"},
    {"D", "DEGREE"},
    {"G", "GRADE"},
};

// The same codes as angleConversionUnits in mixed case. They are used only by addAngleOperations,
// where the word ends the title in parentheses.
constexpr Piece angleUnits[] = {
    {"R", "Radian"},
    {"D", "Degree"},
    {"G", "Grade"},
};

// Each stem is crossed with all three angleUnits, giving 11 × 3 = 33 rows with the unit code
// appended last; for example, "ATAN" and "D" give "OP_ATAND" titled "ARCTANGENT (Degree)".
constexpr Piece angleOperationStems[] = {
    {"SIN", "SINE"},
    {"COS", "COSINE"},
    {"TAN", "TANGENT"},
    {"ASIN", "ARCSINE"},
    {"ACOS", "ARCCOSINE"},
    {"ATAN", "ARCTANGENT"},
    {"CAG", "COMPLEMENTARY ANGLE"},
    {"SAG", "SUPPLEMENTARY ANGLE"},
    {"ARG", "COMPLEX ARGUMENT"},
    {"MKE", "MAKE COMPLEX from POLAR"},
    {"MA", "MAGNITUDE and ARGUMENT"},
};

// Statistic stems, each expanded into four rows by addStatistics, 5 × 4 = 20 codes in all.
constexpr Piece statisticsStems[] = {
    {"SUM", "SUM OF SEQUENCE"},   {"PRD", "PRODUCT OF SEQUENCE"}, {"AVR", "ARITHMETIC AVERAGE"},
    {"GVR", "GEOMETRIC AVERAGE"}, {"HVR", "HARMONIC AVERAGE"},
};

// Appends each listed pair in list order and does not check for codes already present in rows.
void addListed(Rows& rows, std::span<const CodeText> listed)
{
    for (const CodeText& row : listed) rows.emplace_back(row.code, row.text);
}

// Two rows per prefix, one multiplying and one dividing, so the 28 definitions give 56 rows. The
// dividing code is the multiplying one with "T" inserted after "OP_", and both titles reuse
// prefixTitle.
void addPrefixOperations(Rows& rows)
{
    for (const PrefixDefinition& prefix : prefixDefinitions) {
        // Copied into std::string so that "OP_" + stem concatenates; two const char* cannot be
        // added.
        const std::string stem = prefix.codeStem;
        const std::string title = prefixTitle(prefix);
        rows.emplace_back("OP_" + stem, "MULTIPLY by " + title);
        rows.emplace_back("OP_T" + stem, "DIVIDE by " + title);
    }
}

// One row per cast target, 11 rows from castTargets.
void addCasts(Rows& rows)
{
    // std::string on the left turns each + into concatenation rather than pointer arithmetic.
    for (const Piece& target : castTargets)
        rows.emplace_back(std::string("OP_C") + target.code, std::string("CAST into ") + target.word);
}

// "OP_" + from + "TO" + to for every ordered pair of two different units.
void addConversions(Rows& rows, std::span<const Piece> units)
{
    // Every ordered pair of distinct units, so n units give n × (n − 1) rows and both directions
    // of each pair appear.
    for (const Piece& from : units) {
        for (const Piece& to : units) {
            // Comparing addresses rather than codes skips only an entry paired with itself.
            if (&from == &to) continue;
            // From "S" to "M" this yields "OP_STOM" titled "SECONDS to MINUTES".
            rows.emplace_back(std::string("OP_") + from.code + "TO" + to.code,
                              std::string(from.word) + " to " + to.word);
        }
    }
}

void addAngleOperations(Rows& rows)
{
    // Stems outer and units inner, so the vector holds a function's three rows together; the map
    // reorders them by code anyway.
    for (const Piece& stem : angleOperationStems) {
        for (const Piece& unit : angleUnits)
            rows.emplace_back(std::string("OP_") + stem.code + unit.code,
                              std::string(stem.word) + " (" + unit.word + ")");
    }
}

// Each statistic comes whole or partial, with or without dropping its operands.
void addStatistics(Rows& rows)
{
    // For "SUM" the four rows are "OP_SUM", "OP_PSUM", "OP_SUMW" and "OP_PSUMW". Their titles are
    // "SUM OF SEQUENCE", "Partial SUM OF SEQUENCE", "SUM OF SEQUENCE without Drop" and "Partial
    // SUM OF SEQUENCE without Drop".
    for (const Piece& stem : statisticsStems) {
        // Both pieces become std::string first so that every + below joins strings.
        const std::string code = stem.code;
        const std::string title = stem.word;
        rows.emplace_back("OP_" + code, title);
        rows.emplace_back("OP_P" + code, "Partial " + title);
        rows.emplace_back("OP_" + code + "W", title + " without Drop");
        rows.emplace_back("OP_P" + code + "W", "Partial " + title + " without Drop");
    }
}

// Table of one listed array: the rows are gathered in a vector and the map's range constructor
// orders them by code.
CodeTextTable buildTable(std::span<const CodeText> listed)
{
    Rows rows;
    addListed(rows, listed);
    return {rows.begin(), rows.end()};
}

// The table of one list of rows, built on its first use.
template <const auto& listed>
const CodeTextTable& listedTable()
{
    // Each array bound to listed makes its own instantiation and so its own static. A table is
    // built on the first call for its array and shared by every later call. Function-local static
    // initialisation runs once, even if two first calls meet.
    static const CodeTextTable table = buildTable(listed);
    return table;
}

// Every operation row is gathered into one vector before the map is made, so the map is filled by
// a single range construction. The order of the add calls does not decide the table's order, which
// is by code.
CodeTextTable buildOperationTitles()
{
    Rows rows;
    addListed(rows, listedOperationRows);
    addPrefixOperations(rows);
    addCasts(rows);
    addConversions(rows, timeUnits);
    addConversions(rows, angleConversionUnits);
    addAngleOperations(rows);
    addStatistics(rows);
    return {rows.begin(), rows.end()};
}

}  // namespace

// Built on the first call and kept until exit, so the returned reference stays valid for the whole
// run.
const CodeTextTable& operationTitles()
{
    static const CodeTextTable table = buildOperationTitles();
    return table;
}

// Each of these four reads its own listedTable instantiation, so requesting one table builds none
// of the others.
const CodeTextTable& errorMessages() { return listedTable<errorRows>(); }

const CodeTextTable& calcErrorMessages() { return listedTable<calcErrorRows>(); }

const CodeTextTable& infoMessages() { return listedTable<infoRows>(); }

const CodeTextTable& typeNames() { return listedTable<typeNameRows>(); }
