/*
 * Drives an on-screen stick with fed pointer and touch input and reads the result where a game
 * would, from the Horizontal and Vertical axes, along with the knob's position. Fed input takes
 * effect on a Step, so the tests feed, step and then compare. An axis value is the pointer's
 * offset from the stick's centre divided by the radius, in canvas units, with its length limited
 * to 1.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::Vector2;
using namespace engine::testing;

// A 300x300 stick in the bottom-left corner, its centre 250 units in from each edge, reach 100,
// with a knob; a button-sized image to its right stands for the rest of the HUD.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [250, 250], "sizeDelta": [300, 300]},
      {"type": "Image"},
      {"type": "Joystick", "radius": 100, "knob": {"ref": "Canvas/Stick/Knob"}}],
     "children": [{"name": "Knob", "components": [
       {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-200, 200], "sizeDelta": [150, 150]},
      {"type": "Image"}, {"type": "Button"}]}
  ]}
]})";

// Serves as a screen position only while the canvas scale is 1; the test with a smaller window
// asks ScreenCenter instead.
constexpr Vector2 kCentre{250, 250};

class JoystickTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(kScene);
        Step();
    }
    Vector2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
    // Relative to the middle of the stick, so (0, 0) is the knob at rest.
    Vector2 Knob() { return Get<engine::RectTransform>("Canvas/Stick/Knob")->anchoredPosition; }
};

TEST_F(JoystickTest, ADragGivesTheAxesAndReleaseZeroesThem) {
    struct Case {
        const char* what;
        Vector2 to;
        Vector2 axes;
    };
    const Case cases[] = {
        {"half way right", kCentre + Vector2(50, 0), {0.5f, 0}},
        {"full forward", kCentre + Vector2(0, 100), {0, 1}},
        {"past the rim is clamped to the circle",
         kCentre + Vector2(-300, -300),
         {-0.70710678f, -0.70710678f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The press is off-centre on purpose: a drag from (10, 10) to (50, 0) must give 0.5, not
        // 0.4, as the offset counts from the stick's centre and not from the press. The offset
        // (-300, -300) keeps its direction but is cut to length 1, about -0.707 on each axis.
        DragTo(kCentre + Vector2(10, 10), c.to);
        EXPECT_NEAR(Axes().x, c.axes.x, 1e-4f);
        EXPECT_NEAR(Axes().y, c.axes.y, 1e-4f);
        EXPECT_NEAR(Knob().x, c.axes.x * 100, 1e-2f) << "the knob follows, up to the rim";
        EXPECT_NEAR(Knob().y, c.axes.y * 100, 1e-2f);
        PointerUp(c.to);
        Step();
        EXPECT_EQ(Axes(), Vector2(0, 0));
        EXPECT_EQ(Knob(), Vector2(0, 0));
    }
}

TEST_F(JoystickTest, APressInsideTheCircleMovesAtOnceOneOutsideDoesNothing) {
    // The offset (-30, 40) is 50 units long, inside the reach of 100, and gives (-0.3, 0.4)
    // without any move. In the second half, (140, 140) is within the 300x300 rectangle but about
    // 198 units out. The press alone decides: the later move to (0, 50) is inside the circle and
    // still has no effect.
    PointerDown(kCentre + Vector2(-30, 40));
    Step();
    EXPECT_NEAR(Axes().x, -0.3f, 1e-4f);
    EXPECT_NEAR(Axes().y, 0.4f, 1e-4f);
    PointerUp(kCentre);
    Step();

    // The rectangle's corner is outside the circle: no drag starts, later moves do nothing.
    DragTo(kCentre + Vector2(140, 140), kCentre + Vector2(0, 50));
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, OnlyTheFingerThatGrabbedTheStickMovesIt) {
    InputFeed::SetTouch(0, kCentre, true);
    Step();
    // Finger 0 moves in the same frame in which finger 1 goes down, so the stick has to tell them
    // apart by id. Its offset of 80 stays the expected 0.8 while finger 1 presses, moves and
    // lifts.
    InputFeed::SetTouch(0, kCentre + Vector2(0, 80), true);
    const Vector2 jump = ScreenCenter("Canvas/Jump");
    InputFeed::SetTouch(1, jump, true);  // the other thumb presses Jump
    Step();
    InputFeed::SetTouch(1, jump + Vector2(30, 0), true);
    Step();
    InputFeed::SetTouch(1, jump, false);
    Step();
    EXPECT_NEAR(Axes().y, 0.8f, 1e-4f) << "the second finger neither moved nor released it";
    InputFeed::SetTouch(0, kCentre + Vector2(0, 80), false);
    Step();
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, SwitchingTheStickOffMidDragZeroesTheAxes) {
    DragTo(kCentre, kCentre + Vector2(100, 0));
    ASSERT_FLOAT_EQ(Axes().x, 1.0f);
    Find("Canvas/Stick")->SetActive(false);
    // No Step comes before these checks: switching the object off must clear the axes and knob at
    // once, since no release will be fed.
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_EQ(Knob(), Vector2(0, 0));
}

TEST_F(JoystickTest, TheStickWorksInCanvasUnitsAtAnyWindowSize) {
    engine::Screen::width = 960;  // half the reference size: everything is drawn at half scale
    engine::Screen::height = 540;
    const Vector2 centre = ScreenCenter("Canvas/Stick");
    EXPECT_EQ(centre, Vector2(125, 125));
    // At scale 0.5 the 25 pixels become 50 units, and 50 / 100 is 0.5; without the conversion the
    // axis would read 0.25.
    DragTo(centre, centre + Vector2(25, 0));  // 25 pixels is 50 canvas units
    EXPECT_NEAR(Axes().x, 0.5f, 1e-4f);
}

}  // namespace
