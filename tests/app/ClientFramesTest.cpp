// A recording's controller and fingers play back with no device plugged in and no window: the
// controller the session took is the one played with, and a finger lands on the recorded
// drawable's pixels.
#include <gtest/gtest.h>

#include "app/ClientFrames.h"
#include "app/InputBindings.h"
#include "engine/input/Input.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app {
namespace {

using engine::RecordedEvent;
using Type = engine::RecordedEvent::Type;

RecordedEvent Axis(int32_t controller, int32_t value) {
    RecordedEvent e;
    e.type = Type::ControllerAxis;
    e.a = controller;
    e.button = SDL_CONTROLLER_AXIS_LEFTX;
    e.b = value;
    return e;
}

RecordedEvent Of(Type type, int32_t a = 0) {
    RecordedEvent e;
    e.type = type;
    e.a = a;
    return e;
}

class ClientFramesReplay : public engine::testing::GameTest {};

TEST_F(ClientFramesReplay, TheSessionsControllerAndFingersPlayWithoutDeviceOrWindow) {
    LoadScene(R"({"objects": [{"name": "Rock"}]})");
    auto bindings = InputBindings::Load();
    ASSERT_TRUE(bindings.ok()) << bindings.error();
    ClientFrames frames(std::move(bindings.value()), {200, 100, 1});
    auto frame = [&](std::vector<RecordedEvent> events) {
        for (const RecordedEvent& e : events)
            frames.Replay(e);
        frames.EndFrame(1.0 / 60);
    };

    // {events of the frame, the stick's Horizontal after it}
    struct Step {
        const char* what;
        std::vector<RecordedEvent> events;
        float horizontal;
    } steps[] = {
        {"a controller the session never took", {Axis(5, 32767)}, 0},
        {"the session's controller", {Of(Type::ControllerAdopted, 5), Axis(5, 32767)}, 1},
        {"another one", {Axis(6, -32768)}, 1},
        {"unplugged", {Of(Type::ControllerRemoved, 5)}, 0},
    };
    for (const Step& s : steps) {
        frame(s.events);
        EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Horizontal"), s.horizontal) << s.what;
    }

    RecordedEvent finger;
    finger.type = Type::FingerDown;
    finger.id = 3;
    finger.x = 0.5f;
    finger.y = 0.25f;
    frame({finger});
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 100);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 75) << "y grows upward";
}

}  // namespace
}  // namespace pelagic_app
