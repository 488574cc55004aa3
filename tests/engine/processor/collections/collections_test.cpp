/*
 * Tests how GeneralProcessor's add, sub, mul and div treat rows, columns and matrices, using the
 * ProcessorTest fixture's processor p and its element builders. Results are compared as describe
 * strings, and failures by exception type, code and context. The contexts show where each check
 * happens: add and sub report from addSet and subSet, and mul reports from mulSet or innerProduct.
 * Further cases cover shapes that do not fit, tuples of an unknown orientation, overflow under a
 * trap, element failures passed on unchanged, and a 200000-element collection.
 */
#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using Collections = ProcessorTest;

TEST_F(Collections, SumsAndDifferencesAreElementWise)
{
    EXPECT_EQ(describe(p.add(column(integers({1, 2})), column(integers({3, 4})))), "Row[Integer 4, Integer 6]");
    EXPECT_EQ(describe(p.add(row(integers({1, 2})), column(integers({3, 4})))), "Row[Integer 4, Integer 6]");
    // The subtraction is element by element: 1 - 3 = -2 and 2 - 5 = -3. Whole Rational sums such
    // as 1/2 + 1/2 and 1/3 + 2/3 come back as Integers.
    EXPECT_EQ(describe(p.sub(column(integers({1, 2})), column(integers({3, 5})))), "Row[Integer -2, Integer -3]");
    EXPECT_EQ(describe(p.add(row({rational(1, 2), rational(1, 3)}), row({rational(1, 2), rational(2, 3)}))),
              "Row[Integer 1, Integer 1]");
    EXPECT_EQ(describe(p.sub(integerMatrix({{5, 6}, {7, 8}}), integerMatrix({{1, 2}, {3, 4}}))),
              "Matrix[Integer 4, Integer 4; Integer 4, Integer 4]");
    EXPECT_EQ(describe(p.addSet(integerMatrix({{1}}), integerMatrix({{2}}))), "Matrix[Integer 3]");
}

TEST_F(Collections, SumsNeedTwoCollectionsOfOneShape)
{
    const char* add = "engine::GeneralProcessor::addSet";
    const char* sub = "engine::GeneralProcessor::subSet";
    // Tuples of different lengths give InvalidValue BAD_TSIZ, and matrices that differ in rows or
    // columns give BAD_MSIZ. A scalar beside a tuple, or a row beside a matrix, gives BadArgument
    // BAD_TYPE. All of these carry the addSet or subSet context, even though add or sub was the
    // call made.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            p.add(row(integers({1, 2})), row(integers({1, 2, 3})));
        },
        "BAD_TSIZ", add));
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            p.sub(integerMatrix({{1, 2}, {3, 4}}), integerMatrix({{1, 2, 3}, {4, 5, 6}}));
        },
        "BAD_MSIZ", sub));
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            p.add(integerMatrix({{1, 2}}), integerMatrix({{1, 2}, {3, 4}}));
        },
        "BAD_MSIZ", add));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(integer(1), row(integers({1}))); }, "BAD_TYPE", add));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(row(integers({1})), integer(1)); }, "BAD_TYPE", add));
    EXPECT_TRUE(
        throwsExactly<engine::BadArgument>([&] { p.sub(row(integers({1})), integerMatrix({{1}})); }, "BAD_TYPE", sub));
    EXPECT_TRUE(
        throwsExactly<engine::BadArgument>([&] { p.sub(integerMatrix({{1}}), row(integers({1}))); }, "BAD_TYPE", sub));
}

TEST_F(Collections, ProductsOfTuples)
{
    // A row times a column is their inner product, 1*3 + 2*4 = 11. A column times a row is the
    // outer matrix, whose entry (i, j) is column[i] * row[j].
    EXPECT_EQ(describe(p.mul(row(integers({1, 2})), column(integers({3, 4})))), "Integer 11");
    EXPECT_EQ(describe(p.mul(column(integers({1, 2})), row(integers({3, 4})))),
              "Matrix[Integer 3, Integer 4; Integer 6, Integer 8]");
    // No size check for a column times a row.
    EXPECT_EQ(describe(p.mul(column(integers({1, 2, 3})), row(integers({1, 2})))),
              "Matrix[Integer 1, Integer 2; Integer 2, Integer 4; Integer 3, Integer 6]");
    const char* context = "engine::GeneralProcessor::mulSet";
    // Two rows or two columns are refused by mulSet. A row times a shorter column gets past mulSet
    // and is refused by innerProduct with BAD_TSIZ.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.mul(row(integers({1, 2})), row(integers({3, 4})));
        },
        "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.mul(column(integers({1, 2})), column(integers({3, 4})));
        },
        "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.mul(row(integers({1, 2})), column(integers({3})));
        },
        "BAD_TSIZ", "engine::GeneralProcessor::innerProduct"));
}

TEST_F(Collections, ProductsWithScalars)
{
    // A scalar on either side scales each element. Division by a scalar keeps whole quotients as
    // Integers, so 4/2 gives 2 while 1/2 stays Rational. A scalar divided by a tuple is refused by
    // divSet.
    EXPECT_EQ(describe(p.mul(integer(2), column(integers({1, 2})))), "Column[Integer 2, Integer 4]");
    EXPECT_EQ(describe(p.mul(row(integers({1, 2})), rational(1, 2))), "Row[Rational 1/2, Integer 1]");
    EXPECT_EQ(describe(p.mul(integerMatrix({{1, 2}}), integer(3))), "Matrix[Integer 3, Integer 6]");
    EXPECT_EQ(describe(p.mul(complex(0, 1), integerMatrix({{1}, {2}}))),
              "Matrix[Complex(Integer 0, Integer 1); Complex(Integer 0, Integer 2)]");
    EXPECT_EQ(describe(p.div(row(integers({2, 4})), integer(2))), "Row[Integer 1, Integer 2]");
    EXPECT_EQ(describe(p.div(column(integers({1, 4})), integer(2))), "Column[Rational 1/2, Integer 2]");
    EXPECT_EQ(describe(p.div(integerMatrix({{3, 6}}), integer(3))), "Matrix[Integer 1, Integer 2]");
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.div(integer(1), row(integers({1, 2})));
        },
        "BAD_TYPE", "engine::GeneralProcessor::divSet"));
    // A zero divisor is refused by the scalar division before any collection form.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.div(row(integers({1})), integer(0)); }, "DIV_ZERO",
                                                    "engine::GeneralProcessor::divScalar"));
}

TEST_F(Collections, ProductsWithMatrices)
{
    // Matrix products use the row-by-column rule, so the first entry is 1*5 + 2*7 = 19. A matrix
    // times a column gives a Column and a row times a matrix gives a Row. A one-column matrix
    // times a row, or a column times a one-row matrix, gives a Matrix.
    EXPECT_EQ(describe(p.mul(integerMatrix({{1, 2}, {3, 4}}), integerMatrix({{5, 6}, {7, 8}}))),
              "Matrix[Integer 19, Integer 22; Integer 43, Integer 50]");
    EXPECT_EQ(describe(p.mul(integerMatrix({{1, 2, 3}, {4, 5, 6}}), column(integers({1, 0, 2})))),
              "Column[Integer 7, Integer 16]");
    EXPECT_EQ(describe(p.mul(integerMatrix({{1}, {2}, {3}}), row(integers({1, 2, 3, 4})))),
              "Matrix[Integer 1, Integer 2, Integer 3, Integer 4; Integer 2, Integer 4, Integer 6, Integer 8; "
              "Integer 3, Integer 6, Integer 9, Integer 12]");
    EXPECT_EQ(describe(p.mul(row(integers({1, 2})), integerMatrix({{1, 2, 3}, {4, 5, 6}}))),
              "Row[Integer 9, Integer 12, Integer 15]");
    EXPECT_EQ(describe(p.mul(column(integers({1, 2})), integerMatrix({{3, 4}}))),
              "Matrix[Integer 3, Integer 4; Integer 6, Integer 8]");
    EXPECT_EQ(describe(p.mul(integerMatrix({{1, 2}, {3, 4}}), integerMatrix({{1}, {1}}))),
              "Matrix[Integer 3; Integer 7]");
}

TEST_F(Collections, ShapesThatDoNotFit)
{
    const char* context = "engine::GeneralProcessor::mulSet";
    const ElementPtr twoByThree = integerMatrix({{1, 2, 3}, {4, 5, 6}});
    // In each case the inner dimensions do not match; the 2x3 matrix needs a 3-element column or 3
    // rows on its right. All cases expect BadArgument BAD_MSIZ from mulSet, and the loop index in
    // the message tells them apart.
    const std::vector<std::function<void()>> cases = {
        [&] {
            p.mul(twoByThree, column(integers({1, 2})));
        },
        [&] {
            p.mul(twoByThree, row(integers({1, 2, 3})));
        },
        [&] { p.mul(twoByThree, twoByThree); },
        [&] {
            p.mul(column(integers({1, 2})), twoByThree);
        },
        [&] {
            p.mul(row(integers({1, 2, 3})), twoByThree);
        },
        // A sum over an empty inner dimension has no first term.
        [&] { p.mul(row({}), matrix({})); },
        [&] {
            p.mul(matrix({{}, {}}), matrix({}));
        },
        [&] {
            p.mul(matrix({{}, {}}), column({}));
        },
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(throwsExactly<engine::BadArgument>(cases[i], "BAD_MSIZ", context)) << "case " << i;
}

TEST_F(Collections, OrientationsOtherThanRowAndColumnAreInternalFaults)
{
    // Orientation 2 is neither row nor column, so mulSet raises TechnicalError "Unexpected tuple
    // type" whenever it has to choose a tuple-by-tuple or matrix-by-tuple form.
    const ElementPtr odd = std::make_shared<engine::ETuple>(integers({1, 2}), 2);
    const char* context = "engine::GeneralProcessor::mulSet";
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] {
            p.mul(odd, row(integers({1, 2})));
        },
        "Unexpected tuple type", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] {
            p.mul(column(integers({1, 2})), odd);
        },
        "Unexpected tuple type", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] {
            p.mul(integerMatrix({{1, 2}}), odd);
        },
        "Unexpected tuple type", context));
    // A tuple times a scalar never looks at the orientation.
    const ElementPtr scaled = p.mul(odd, integer(2));
    EXPECT_EQ(engine::as<engine::ETuple>(scaled).getOrientation(), 2);
}

TEST_F(Collections, OverflowInATrappedBranchIsTooLarge)
{
    const ElementPtr big = row({floating(1e200), floating(1e200)});
    const ElementPtr bigColumn = column({floating(1e200), floating(1e200)});
    const ElementPtr bigMatrix = matrix({{floating(1e200), floating(1e200)}, {floating(1), floating(1)}});
    // Each call overflows the double range, for example 1.7e308 + 1.7e308. The overflow is
    // reported as InvalidValue TOO_LRGE in the context of the method running the loop:
    // innerProduct for a row times a column, and the set method otherwise. clearFlags keeps one
    // case's flags from carrying into the next.
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { p.add(row({floating(1.7e308)}), row({floating(1.7e308)})); }, "engine::GeneralProcessor::addSet"},
        {[&] { p.sub(matrix({{floating(-1.7e308)}}), matrix({{floating(1.7e308)}})); },
         "engine::GeneralProcessor::subSet"},
        {[&] { p.div(big, floating(1e-200)); }, "engine::GeneralProcessor::divSet"},
        {[&] { p.mul(big, floating(1e200)); }, "engine::GeneralProcessor::mulSet"},
        {[&] { p.mul(floating(1e200), bigMatrix); }, "engine::GeneralProcessor::mulSet"},
        {[&] { p.mul(bigMatrix, bigMatrix); }, "engine::GeneralProcessor::mulSet"},
        {[&] { p.mul(bigMatrix, bigColumn); }, "engine::GeneralProcessor::mulSet"},
        {[&] { p.mul(big, bigMatrix); }, "engine::GeneralProcessor::mulSet"},
        {[&] { p.mul(big, bigColumn); }, "engine::GeneralProcessor::innerProduct"},
    };
    for (const auto& [call, context] : cases) {
        p.clearFlags();
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>(call, "TOO_LRGE", context)) << context;
        EXPECT_EQ(p.getTrapMask(), 0) << context;
    }
}

TEST_F(Collections, ColumnTimesRowRunsWithoutATrap)
{
    const ElementPtr big = floating(0x1p1000);
    // A column times a row runs without the trap: 2^1000 * 2^1000 becomes EInfinity +1 with FLT_OF
    // raised rather than throwing, while 1 * 2^1000 keeps its value.
    const ElementPtr product = p.mul(column({big, integer(1)}), row({big, integer(0)}));
    EXPECT_EQ(describe(product), "Matrix[EInfinity +1, Integer 0; " + describe(big) + ", Integer 0]");
    EXPECT_TRUE(p.hasFlag(engine::FLT_OF));
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(Collections, ElementFailuresPassOnUnchanged)
{
    // When the per-element operation refuses an element, its own exception passes out unchanged,
    // from mulBinary for a Boolean times 2 and from addBinary for an Integer plus a string, and
    // the trap mask stays empty.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mul(row({boolean(true)}), integer(2)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulBinary"));
    EXPECT_EQ(p.getTrapMask(), 0);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(row(integers({1})), row({string("a")})); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::addBinary"));
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(Collections, LargeCollectionsAreHandledByLoops)
{
    const uint64_t size = 200000;
    engine::ElementVector ones(size, integer(1));
    const ElementPtr doubled = p.mul(row(ones), integer(2));
    ASSERT_EQ(engine::as<engine::ETuple>(doubled).getSize(), size);
    // The doubled row times a column of ones adds 200000 twos, giving 400000.
    EXPECT_EQ(describe(p.mul(doubled, column(ones))), "Integer 400000");
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
