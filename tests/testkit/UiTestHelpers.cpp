/*
 * Turns pointer actions into InputFeed reports. The Pointer functions only report and leave the
 * stepping to the caller, while TapAt, Tap and DragTo also step frames, so the scene has reacted
 * when they return. The button state in held carries over between calls until a release or
 * ResetUiInput.
 */
#include "tests/testkit/UiTestHelpers.h"

#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/EventSystem.h"

namespace engine::testing {
namespace {
Vector2 last_position;
bool held = false;

void StepFrame(float dt) {
    FrameLoop::Step(dt, dt);
}
}  // namespace

Vector2 ScreenCenter(const std::string& path) {
    GameObject* go = Scene::Get().FindPath(path);
    Vector2 at;
    if (go == nullptr) {
        ADD_FAILURE() << "no object at " << path;
    } else if (!EventSystem::ScreenCenterOf(*go, &at)) {
        ADD_FAILURE() << path << " is not under a Canvas";
    }
    return at;
}

void PointerDown(Vector2 at) {
    last_position = at;
    held = true;
    InputFeed::SetPointer(at, true);
}

void PointerMove(Vector2 at) {
    last_position = at;
    InputFeed::SetPointer(at, held);
}

void PointerUp(Vector2 at) {
    last_position = at;
    held = false;
    InputFeed::SetPointer(at, false);
}

void TapAt(Vector2 at, float dt) {
    PointerDown(at);
    // The press needs a frame of its own, since a report takes effect at the next frame's start.
    StepFrame(dt);
    PointerUp(at);
    StepFrame(dt);
}

bool Tap(const std::string& path, float dt) {
    GameObject* go = Scene::Get().FindPath(path);
    Vector2 at;
    if (go == nullptr || !EventSystem::ScreenCenterOf(*go, &at)) {
        ADD_FAILURE() << "no UI element at " << path;
        // Returns before any frame is stepped.
        return false;
    }
    TapAt(at, dt);
    return true;
}

void DragTo(Vector2 from, Vector2 to, int steps, float dt) {
    PointerDown(from);
    StepFrame(dt);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps the pointer stops at 0.25, 0.5, 0.75 and exactly 1 of the way.
        PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
        StepFrame(dt);
    }
}

void SetAxis(const std::string& name, float value) {
    Input::SetAxisOverride(name, value);
}

void ResetUiInput() {
    Input::Reset();
    Screen::Reset();
    // Global, so a scale set by one test would resize the next one's canvases.
    Canvas::uiScale = 1.0f;
    EventSystem::Reset();
    last_position = {};
    held = false;
}

}  // namespace engine::testing
