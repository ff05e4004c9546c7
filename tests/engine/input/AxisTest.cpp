/*
 * Feeds stick, key and controller values into the input system and checks the axis values a game
 * would read back. Keys and controller positions go in through InputFeed and are read after a
 * Step, while some tests read stick values and overrides, set on Input itself, at once. GetAxisRaw
 * shows which source wins, GetAxis the eased value.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Log.h"
#include "engine/runner/ScriptHooks.h"
#include "tests/testkit/GameTest.h"

namespace {

using engine::ControllerAxis;
using engine::Input;
using engine::InputFeed;
using engine::Key;

class Axes : public engine::testing::GameTest {};

TEST_F(Axes, TheStrongestSourceWins) {
    struct Case {
        const char* what;
        float stick;
        Key key;  // Key::None for no key
        float controller;
        float raw;  // GetAxisRaw("Horizontal")
    };
    // The source furthest from 0 wins and keeps its sign; sources do not add up. Past the dead
    // zone the controller is rescaled, not passed through: -0.6 reads as -0.5, which fits a dead
    // zone of 0.2, (0.6 - 0.2) / 0.8 = 0.5.
    const Case cases[] = {
        {"nothing", 0, Key::None, 0, 0},
        {"the stick alone", 0.4f, Key::None, 0, 0.4f},
        {"a key beats a half stick", -0.5f, Key::D, 0, 1.0f},
        {"the arrow keys too", 0, Key::LeftArrow, 0, -1.0f},
        {"the controller beats a weaker stick", 0.3f, Key::None, -0.6f, -0.5f},
        {"a full stick ties with a key and keeps its value", -1.0f, Key::RightArrow, 0, -1.0f},
        {"inside the dead zone the controller reads 0", 0, Key::None, 0.15f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::SetStickAxis("Horizontal", c.stick);
        if (c.key != Key::None)
            InputFeed::SetKey(c.key, true);
        InputFeed::SetControllerAxis(ControllerAxis::LeftX, c.controller);
        Step();
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.raw, 1e-5f);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
        // Let the key go before the next case; the stick and controller need no reset because each
        // case sets them again.
        if (c.key != Key::None)
            InputFeed::SetKey(c.key, false);
    }
}

TEST_F(Axes, KeysEaseTheAxisAndSnapThroughZeroOnAReversal) {
    InputFeed::SetKey(Key::W, true);
    Step(6, 0.05f);  // 0.3 s at 3 units per second
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // Eight steps at 3 units per second would come to 1.2, so the axis has to stop at 1.
    Step(2, 0.05f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "never past the key's value";

    InputFeed::SetKey(Key::W, false);
    InputFeed::SetKey(Key::S, true);
    // One step moves 3 x 0.05 = 0.15; easing down from +1 without the snap would read 0.85.
    Step(1, 0.05f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.15f, 1e-4f) << "from 0, not from +1";

    InputFeed::SetKey(Key::S, false);
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(Axes, AnOverridePinsTheAxisUntilCleared) {
    Input::SetStickAxis("Horizontal", 0.9f);
    Input::SetAxisOverride("Horizontal", -0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
    Input::SetAxisOverride("Horizontal", 7);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped to -1..1";
    Input::ClearAxisOverride("Horizontal");
    // The stick value set before the override still stands underneath it.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.9f);

    ASSERT_TRUE(engine::ScriptHooks::setAxis) << "input installs the script hook at start-up";
    engine::ScriptHooks::setAxis("Vertical", 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
}

TEST_F(Axes, AnUnknownAxisReadsZeroAndWarnsOnce) {
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    Input::SetAxisOverride("Mouse X", 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "overrides need a known axis";
    // Four calls above named the unknown axis, yet one warning is expected; other log lines are
    // not counted.
    int warnings = 0;
    for (const auto& line : engine::Log::Lines()) {
        if (line.find("input axis \"Mouse X\" is not set up") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);

    // A stick may feed an axis of its own name, which is then known.
    Input::SetStickAxis("Camera", -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Camera"), -0.5f);
}

}  // namespace
