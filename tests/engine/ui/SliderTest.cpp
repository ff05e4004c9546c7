/*
 * Drives a Slider through simulated pointer input and direct calls, then reads back its value, the
 * rects it moves and the event it raises. Each test starts from the same freshly loaded scene,
 * where the slider stands at 0.5 and reports changes to a CallProbe on a separate object through
 * the scene's method binding. Pointer calls are followed by a Step before anything is checked,
 * while SetValue is checked straight after the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiProbes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::Slider;
using engine::Vector2;
using namespace engine::testing;
using ui_probes::CallProbe;

// A 400x40 slider across the middle of the screen (x 760..1160); its handle slides in an area
// inset 10 units at each end (x 770..1150), its fill in the whole slider.
constexpr const char* kScene = R"({"objects": [
  {"name": "Listener", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dive", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"},
      {"type": "Slider", "value": 0.5, "fillRect": {"ref": "Canvas/Dive/Fill"},
       "handleRect": {"ref": "Canvas/Dive/Area/Handle"},
       "onValueChanged": [{"target": {"ref": "Listener"}, "method": "TakeFloat"}]}],
     "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
      {"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [-20, 0]}],
       "children": [{"name": "Handle", "components": [
         {"type": "RectTransform", "sizeDelta": [20, 40]}, {"type": "Image"}]}]}]}
  ]}
]})";

class SliderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(kScene);
        // One step with the scene in place before a test sends its first pointer event or reads a
        // rect.
        Step();
    }
    Slider* slider() { return Get<Slider>("Canvas/Dive"); }
    CallProbe* listener() { return Get<CallProbe>("Listener"); }
};

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheHandleArea) {
    // The area is 380 units wide from x 770, so a quarter is 770 + 95 = 865; measured over the
    // whole slider (760..1160) the same point would give 0.2625 and fail.
    PointerDown({865, 540});  // a quarter along the handle's area
    Step();
    EXPECT_NEAR(slider()->value, 0.25f, 1e-4f);
    EXPECT_NEAR(listener()->last_float, 0.25f, 1e-4f) << "the event passes the new value";
    PointerMove({1055, 560});  // three quarters; up and down does not matter
    Step();
    EXPECT_NEAR(slider()->value, 0.75f, 1e-4f);
    // The drag goes on outside the slider's rect: the pointer still steers it, and the value stops
    // at the maximum.
    PointerMove({1900, 540});  // past the end
    Step();
    EXPECT_FLOAT_EQ(slider()->value, 1.0f);
    PointerUp({1900, 540});
    Step();
    EXPECT_FLOAT_EQ(slider()->value, 1.0f) << "releasing keeps the value";

    // The fill reaches the value and the handle sits on it.
    auto* fill = Get<engine::RectTransform>("Canvas/Dive/Fill");
    auto* handle = Get<engine::RectTransform>("Canvas/Dive/Area/Handle");
    // No Step follows, so the fill and the handle must be moved within the call itself.
    slider()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
    // The handle's centre lands on the same x 865 that set 0.25 by a press, so pointer to value
    // and value to position agree.
    EXPECT_NEAR(handle->screenRect().center().x, 865.0f, 1e-3f);
}

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    const Case cases[] = {
        {0, 1, false, 1.7f, 1.0f}, {0, 1, false, -3.0f, 0.0f},  {-1, 1, false, 0.3f, 0.3f},
        {0, 10, true, 2.6f, 3.0f}, {0, 10, true, 99.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << c.set);
        slider()->minValue = c.min;
        slider()->maxValue = c.max;
        slider()->wholeNumbers = c.whole;
        // The midpoint (0.5, 0 or 5 here) differs from every expected result, so the SetValue
        // below is a real change in each row.
        slider()->SetValueWithoutNotify((c.min + c.max) / 2);
        // A value outside every range in the table, so a listener that was not called can be told
        // from one that was.
        listener()->last_float = -100;
        slider()->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider()->value, c.expected);
        // The listener gets the value after clamping and rounding: setting 2.6 with whole numbers
        // passes 3, not 2.6.
        EXPECT_FLOAT_EQ(listener()->last_float, c.expected);
        listener()->last_float = -100;
        slider()->SetValue(c.set);
        EXPECT_FLOAT_EQ(listener()->last_float, -100) << "the same value again raises nothing";
    }
    // The probe still holds -100 from the last row, so any notification from this call would show.
    slider()->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(listener()->last_float, -100);
}

TEST_F(SliderTest, ANonInteractableSliderDoesNotMove) {
    slider()->interactable = false;
    PointerDown({865, 540});
    Step();
    PointerMove({1055, 540});
    Step();
    // Still the value the scene gave it: neither the press nor the drag got through.
    EXPECT_FLOAT_EQ(slider()->value, 0.5f);
}

TEST_F(SliderTest, AVerticalSliderRunsBottomToTop) {
    slider()->direction = engine::SliderDirection::BottomToTop;
    // Both rects are turned upright before the press, as the scene lays them out sideways. The
    // area keeps its 10 unit inset, now at the top and bottom.
    Get<engine::RectTransform>("Canvas/Dive")->sizeDelta = {40, 400};
    Get<engine::RectTransform>("Canvas/Dive/Area")->sizeDelta = {0, -20};
    // The area is 380 units high from y 350, and 350 + 285 = 635.
    PointerDown({960, 635});  // three quarters of the way up the area (y 350..730)
    Step();
    EXPECT_NEAR(slider()->value, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/Dive/Fill")->anchorMax.y, 0.75f);
}

}  // namespace
