/*
 * Checks how pointer, key and touch changes made between frames turn into the per-frame state that
 * Input reports. Tests feed changes through InputFeed, call Step to run a frame, then read edges,
 * held state, phases and positions. Mouse button 0 is shared by the pointer and the fingers, so
 * two tests follow it frame by frame as a short string built by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "tests/testkit/GameTest.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

class PointerState : public engine::testing::GameTest {
protected:
    // "D" down this frame, "H" held, "U" up this frame, for mouse button 0.
    static std::string Button0() {
        std::string s;
        if (Input::GetMouseButtonDown(0))
            s += "D";
        if (Input::GetMouseButton(0))
            s += "H";
        if (Input::GetMouseButtonUp(0))
            s += "U";
        return s;
    }
    // Same letters in the same order as Button0, so that mouse and key can be held against the
    // same expected list.
    static std::string KeyState(Key k) {
        std::string s;
        if (Input::GetKeyDown(k))
            s += "D";
        if (Input::GetKey(k))
            s += "H";
        if (Input::GetKeyUp(k))
            s += "U";
        return s;
    }
};

TEST_F(PointerState, EdgesLastOneFrameAndHeldLastsTheWhilePressed) {
    std::vector<std::string> mouse, key;
    // Step comes first, so each entry records the state that the changes fed since the last frame
    // led to.
    auto frame = [&] {
        Step();
        mouse.push_back(Button0());
        key.push_back(KeyState(Key::Space));
    };
    InputFeed::SetPointer({10, 20}, true);
    InputFeed::SetKey(Key::Space, true);
    frame();
    frame();
    InputFeed::SetPointer({30, 40}, false);
    InputFeed::SetKey(Key::Space, false);
    frame();
    frame();
    // Down and up between two frames: both edges in one frame, not held.
    InputFeed::SetPointer({30, 40}, true);
    InputFeed::SetPointer({30, 40}, false);
    InputFeed::SetKey(Key::Space, true);
    InputFeed::SetKey(Key::Space, false);
    frame();
    EXPECT_EQ(mouse, (std::vector<std::string>{"DH", "H", "U", "", "DU"}));
    EXPECT_EQ(key, (std::vector<std::string>{"DH", "H", "U", "", "DU"}));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
}

TEST_F(PointerState, FingersReportTheirPhasesAndStandInForTheMouse) {
    struct Frame {
        std::vector<TouchPhase> phases;
        std::string button0;
    };
    // Button 0 follows the fingers as a group: it goes down with the first, stays held in frame 3
    // while finger 8 still rests, and goes up when the last one lifts.
    std::vector<Frame> frames;
    auto frame = [&] {
        Step();
        Frame f;
        for (int i = 0; i < Input::touchCount(); ++i)
            f.phases.push_back(Input::GetTouch(i).phase);
        f.button0 = Button0();
        frames.push_back(f);
    };
    using P = TouchPhase;
    InputFeed::SetTouch(3, {100, 100}, true);
    frame();  // 0: first finger down
    frame();  // 1: resting
    InputFeed::SetTouch(3, {110, 100}, true);
    InputFeed::SetTouch(8, {500, 500}, true);
    frame();  // 2: first moves, a second lands
    InputFeed::SetTouch(3, {110, 100}, false);
    frame();  // 3: the first lifts
    InputFeed::SetTouch(8, {500, 500}, false);
    frame();  // 4: the last lifts
    frame();  // 5: nothing
    // A touch has one phase per frame, so Began and Ended need two frames here, unlike the mouse
    // and key, whose two edges share one ("DU").
    InputFeed::SetTouch(1, {7, 7}, true);
    InputFeed::SetTouch(1, {7, 7}, false);
    frame();  // 6: a tap between two frames...
    frame();  // 7: ...still shows both phases
    const std::vector<Frame> expected = {
        {{P::Began}, "DH"},          {{P::Stationary}, "H"},
        {{P::Moved, P::Began}, "H"}, {{P::Ended, P::Stationary}, "H"},
        {{P::Ended}, "U"},           {{}, ""},
        {{P::Began}, "DH"},          {{P::Ended}, "U"},
    };
    // Stop on a length mismatch, since the loop indexes both lists.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_EQ(frames[i].phases, expected[i].phases);
        EXPECT_EQ(frames[i].button0, expected[i].button0);
    }
}

TEST_F(PointerState, AFingerCarriesItsIdPositionAndMovement) {
    InputFeed::SetTouch(4, {100, 200}, true);
    Step();
    InputFeed::SetTouch(4, {130, 180}, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    const engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 4);
    EXPECT_EQ(t.position, Vector2(130, 180));
    // Movement since the previous frame: 130 - 100 = 30 and 180 - 200 = -20.
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 180)) << "the first finger is the pointer";
}

TEST_F(PointerState, ReleasingEverythingLiftsKeysButtonsAndFingers) {
    InputFeed::SetPointer({5, 5}, true);
    InputFeed::SetKey(Key::A, true);
    InputFeed::SetTouch(0, {1, 1}, true);
    InputFeed::SetControllerAxis(engine::ControllerAxis::LeftX, 1);
    Step();
    InputFeed::ReleaseAll();
    Step();
    // The pointer and a finger both held button 0; one release of everything brings it up in the
    // next frame.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    Step();
    // A lifted finger is still listed for the frame in which it ends, so the count is checked one
    // Step later.
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
