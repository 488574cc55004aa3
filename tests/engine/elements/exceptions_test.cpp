/*
 * Checks the engine's exceptions: what() returns the code and getContext returns the context
 * passed in, BadArgument catches InvalidValue and BadScalar while TechnicalError is caught only as
 * TarvikException, and BadScalar is not an InvalidValue.
 */
#include "engine/elements/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(EngineExceptions, CodeIsWhatAndContextNamesTheThrower)
{
    static const char* const code = "BAD_TYPE";
    static const char* const context = "engine::GeneralProcessor::addBinary";
    try {
        throw BadArgument(code, context);
    } catch (const TarvikException& e) {
        // Static texts: the copy made by the throw keeps the same pointers.
        EXPECT_EQ(e.what(), code);
        EXPECT_EQ(e.getContext(), context);
    }
}

TEST(EngineExceptions, BadArgumentCatchesItsSubclassesButNotTechnicalError)
{
    enum class CaughtAs { BadArgument, TarvikException };
    struct Case {
        const char* name;
        void (*raise)();
        CaughtAs expected;
    };
    // The BadArgument handler comes first, so any subclass lands there before the TarvikException
    // handler can see it; each case records which handler it must reach.
    const std::vector<Case> cases = {
        {"BadArgument", [] { throw BadArgument("BAD_TYPE", "context"); }, CaughtAs::BadArgument},
        {"InvalidValue", [] { throw InvalidValue("DIV_ZERO", "context"); }, CaughtAs::BadArgument},
        {"BadScalar", [] { throw BadScalar("CPX_OFF", "context"); }, CaughtAs::BadArgument},
        {"TechnicalError", [] { throw TechnicalError("NULLPTR", "context"); }, CaughtAs::TarvikException},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            // Reached only if raise returns without throwing.
            ADD_FAILURE() << "nothing thrown";
        } catch (const BadArgument&) {
            EXPECT_EQ(c.expected, CaughtAs::BadArgument);
        } catch (const TarvikException&) {
            EXPECT_EQ(c.expected, CaughtAs::TarvikException);
        }
    }
}

TEST(EngineExceptions, InvalidValueAndBadScalarAreDistinct)
{
    EXPECT_THROW(throw InvalidValue("TOO_LRGE", "context"), InvalidValue);
    EXPECT_THROW(throw BadScalar("CPX_OFF", "context"), BadScalar);
    // The InvalidValue handler comes first, so landing in the BadScalar handler shows BadScalar
    // does not derive from InvalidValue.
    try {
        throw BadScalar("CPX_OFF", "context");
    } catch (const InvalidValue&) {
        ADD_FAILURE() << "a BadScalar is not an InvalidValue";
    } catch (const BadScalar& e) {
        EXPECT_STREQ(e.what(), "CPX_OFF");
    }
}
