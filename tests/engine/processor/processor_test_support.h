#pragma once

// The processor tests: each with a processor of its own, and the shared
// builders, descriptions and exception checks.

#include <gtest/gtest.h>

#include "engine/processor/general_processor.h"
#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/exception_expectations.h"

namespace tarvik_test {

// A test with a processor of its own, so that its flag word starts empty.
class ProcessorTest : public ::testing::Test {
protected:
    engine::GeneralProcessor p;
};

}  // namespace tarvik_test
