/*
 * Checks which handlers hear a press, drag, release and click, and in what order. Probes append
 * each call with its label and position or movement to a shared log, and the tests compare the
 * whole log, so an extra or misplaced call fails too. Input is fed first and delivered on the next
 * Step. An element that takes a press keeps that pointer until release, and a click follows only
 * if the release is over the same element and it is still active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/runner/ScriptHooks.h"
#include "tests/engine/ui/UiProbes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::InputFeed;
using engine::Vector2;
using namespace engine::testing;
using ui_probes::Log;
using Calls = std::vector<std::string>;

// Two cells side by side, each an object with a PointerProbe whose only hit graphic is a child
// image (as an inventory cell's icon is). Cell A at screen x 760..960, B at 960..1160 (y 440..640).
// B carries two probes; the second starts disabled.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [
      {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [200, 200]},
      {"type": "PointerProbe", "label": "a"}],
     "children": [{"name": "Icon", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image"}]}]},
    {"name": "B", "components": [
      {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "PointerProbe", "label": "b1"},
      {"type": "PointerProbe", "label": "b2", "enabled": false}]}
  ]}
]})";

// Cell centres in screen pixels: the canvas origin is at (960, 540), so offsets of -100 and 100
// give x 860 and 1060.
constexpr Vector2 kA{860, 540};
constexpr Vector2 kB{1060, 540};

class PointerEvents : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The log is shared between tests, and entries left by an earlier one would break the
        // exact comparisons.
        Log().clear();
        LoadScene(kScene);
        Step();
    }
};

TEST_F(PointerEvents, DownAndUpReachTheHandlerAboveTheHitGraphic) {
    // The hit graphic is A's child Icon, which has no probe, so the event has to climb to the
    // parent.
    PointerDown(kA);
    Step();
    EXPECT_EQ(Log(), (Calls{"a.down@860,540"}));
    PointerUp(kA);
    Step();
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "a.up@860,540", "a.click@860,540"}));
}

TEST_F(PointerEvents, UpGoesToThePressedElementWhereverThePointerIsReleased) {
    PointerDown(kA);
    Step();
    PointerMove(kB);
    Step();
    PointerUp(kB);
    Step();
    // The drag carries the movement since the last position, 1060 - 860 = 200, while the up
    // carries the absolute position.
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "a.drag200,0", "a.up@1060,540"}))
        << "no click: released over another element; B hears nothing";
}

TEST_F(PointerEvents, DragReportsEachMoveWhileHeld) {
    // Two steps split (40, -20) into two moves of (20, -10). The release at (900, 520) is still
    // inside A, so having dragged does not prevent the click.
    DragTo(kA, kA + Vector2(40, -20), 2);
    PointerUp(kA + Vector2(40, -20));
    Step();
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "a.drag20,-10", "a.drag20,-10", "a.up@900,520",
                            "a.click@900,520"}));
    // Moving without a press is nobody's business.
    Log().clear();
    PointerMove(kB);
    Step();
    EXPECT_TRUE(Log().empty());
}

TEST_F(PointerEvents, EveryLiveHandlerOnTheObjectHearsIt) {
    TapAt(kB);
    EXPECT_EQ(Log(), (Calls{"b1.down@1060,540", "b1.up@1060,540", "b1.click@1060,540"}));
    Log().clear();
    // Relies on b2 being the last component of B in the scene; one added after it would be enabled
    // instead.
    Find("Canvas/B")->components().back()->SetEnabled(true);
    TapAt(kB);
    // Handlers run in component order, and both hear one event before the next event starts.
    EXPECT_EQ(Log(), (Calls{"b1.down@1060,540", "b2.down@1060,540", "b1.up@1060,540",
                            "b2.up@1060,540", "b1.click@1060,540", "b2.click@1060,540"}));
}

TEST_F(PointerEvents, APressAndReleaseFedBetweenTwoFramesStillClick) {
    // Both changes arrive before one Step. Looking only at the final state would show a pointer
    // that was never down, so the press must be kept and delivered first.
    InputFeed::SetPointer(kA, true);
    InputFeed::SetPointer(kA, false);
    Step();
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "a.up@860,540", "a.click@860,540"}));
}

TEST_F(PointerEvents, FingersAreRoutedEachOnItsOwn) {
    InputFeed::SetTouch(0, kA, true);
    Step();
    InputFeed::SetTouch(1, kB, true);
    Step();
    // Finger 0 moves and finger 1 lifts in the same frame; the log expects them in that order, and
    // A's press outlives B's whole tap.
    InputFeed::SetTouch(0, kA + Vector2(10, 0), true);
    InputFeed::SetTouch(1, kB, false);
    Step();
    InputFeed::SetTouch(0, kA + Vector2(10, 0), false);
    Step();
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "b1.down@1060,540", "a.drag10,0", "b1.up@1060,540",
                            "b1.click@1060,540", "a.up@870,540", "a.click@870,540"}));
}

TEST_F(PointerEvents, AnElementSwitchedOffOnReleaseIsNotClicked) {
    // The probe switches its object off while handling the up, so the click has to be decided
    // after the up handlers have run.
    Find("Canvas/A")->GetComponent<ui_probes::PointerProbe>()->deactivate_on_up = true;
    TapAt(kA);
    EXPECT_EQ(Log(), (Calls{"a.down@860,540", "a.up@860,540"}));
}

TEST_F(PointerEvents, ScriptsPressControlsByPath) {
    ASSERT_TRUE(engine::ScriptHooks::pointer) << "the UI installs the script hook at start-up";
    // The hook aims at the centre of the named element and returns whether it could. Press and
    // release both wait for the Step, as other fed input does, and an unknown path returns false.
    EXPECT_TRUE(engine::ScriptHooks::pointer("Canvas/B", true));
    EXPECT_TRUE(engine::ScriptHooks::pointer("Canvas/B", false));
    Step();
    EXPECT_EQ(Log(), (Calls{"b1.down@1060,540", "b1.up@1060,540", "b1.click@1060,540"}));
    EXPECT_FALSE(engine::ScriptHooks::pointer("Canvas/Nothing", true));
}

}  // namespace
