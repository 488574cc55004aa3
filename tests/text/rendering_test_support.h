/*
 * Provides table-driven rendering checks: expectTexts runs a list of RenderCase entries, and small
 * factories build the Configure callbacks that set an engine's floating, rational, radix and Euler
 * settings before drawing. Each factory captures its arguments by value, so the returned callback
 * can be stored in a case and run later. both chains two callbacks into one.
 */
#pragma once

// Element-to-text cases under display settings, for the string-engine tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/exception_expectations.h"
#include "text/string_engine.h"

namespace tarvik_test {

using Configure = std::function<void(engine::StringEngine&)>;

// One element, the settings it is drawn under (defaults when empty), the angle
// mode and the expected text.
struct RenderCase {
    const char* label;
    ElementPtr element;
    std::string text;
    Configure configure = {};
    int32_t angleMode = AngleMode::Degree;
};

inline void expectTexts(const std::vector<RenderCase>& cases)
{
    // A new engine per case keeps the settings of one case from leaking into the next, and an
    // empty configure leaves the defaults.
    for (const auto& c : cases) {
        engine::StringEngine engine;
        if (c.configure) c.configure(engine);
        EXPECT_EQ(engine.elementToString(c.angleMode, c.element), c.text) << c.label;
    }
}

// The floating mode with its digit count.
inline Configure floatingMode(int32_t mode, int32_t digits)
{
    return [=](engine::StringEngine& engine) {
        FloatingDisplay& display = engine.floatingDisplay();
        display.setMode(mode);
        // Any mode other than Std, Fix or Sci, unknown codes included, stores its count as the
        // engineering digits.
        switch (mode) {
            case FloatingMode::Std: display.setStandardDigits(digits); break;
            case FloatingMode::Fix: display.setFixedDigits(digits); break;
            case FloatingMode::Sci: display.setScientificDigits(digits); break;
            default: display.setEngineeringDigits(digits); break;
        }
    };
}

inline Configure rationals(int32_t display, int32_t style = FractionStyle::Provisional)
{
    return [=](engine::StringEngine& engine) {
        engine.setRationalDisplay(display);
        engine.setFractionStyle(style);
    };
}

inline Configure radix(int32_t code)
{
    return [=](engine::StringEngine& engine) { engine.setRadix(code); };
}

inline Configure euler(bool piRadian = false)
{
    return [=](engine::StringEngine& engine) {
        engine.setEuler(true);
        engine.setPiRadian(piRadian);
    };
}

inline Configure both(const Configure& first, const Configure& second)
{
    // first runs before second, so where both touch the same setting the second wins.
    return [=](engine::StringEngine& engine) {
        first(engine);
        second(engine);
    };
}

}  // namespace tarvik_test
