/*
 * Checks that an engine::Integer built from 5 returns 5 from getValue.
 */
#include <gtest/gtest.h>

#include "engine/elements/element.h"

TEST(Smoke, IntegerHoldsItsValue) { EXPECT_EQ(engine::Integer(5).getValue(), 5); }
