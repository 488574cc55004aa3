/*
 * Checks reportAndRethrow. It runs the given callable and, for an engine::TechnicalError or a
 * std::exception, writes its text to the given stream (a TechnicalError adds a "From:" line),
 * reads one key of input and throws the same exception on. Other exceptions and normal returns
 * pass with nothing written or read.
 */
#include "console/fault_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "console/session_test_support.h"

namespace {

using tarvik_test::StreamCapture;

TEST(FaultReport, ReportAndRethrowShowsEngineAndStandardFaultsBeforeThrowingThemOn)
{
    StreamCapture streams("abc");
    std::ostringstream shown;
    EXPECT_THROW(
        reportAndRethrow(shown, [] { throw engine::TechnicalError("NULLPTR", "engine::StringEngine::typeName"); }),
        engine::TechnicalError);
    EXPECT_THROW(reportAndRethrow(shown, [] { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_EQ(shown.str(), "NULLPTR\nFrom: engine::StringEngine::typeName\nbroken\n");
    EXPECT_EQ(streams.out(), "");
    EXPECT_EQ(streams.unread(), "c");  // one key for each
}

TEST(FaultReport, ReportAndRethrowLetsOtherExceptionsPassUnseen)
{
    StreamCapture streams("abc");
    std::ostringstream shown;
    // An int is no std::exception, so nothing is shown and no key is read.
    EXPECT_THROW(reportAndRethrow(shown, [] { throw 42; }), int);
    bool ran = false;
    reportAndRethrow(shown, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown.str(), "");
    EXPECT_EQ(streams.unread(), "abc");
}

}  // namespace
