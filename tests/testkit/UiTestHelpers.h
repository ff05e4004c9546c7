// Pressing UI controls and steering from tests the way a player does: pointer reports fed
// through InputFeed and frames stepped, so hit-testing, overlapping elements and interactable
// switches all take part. Screen points are pixels from the bottom-left corner.
#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace engine::testing {

// The centre of the element at `path` (inactive objects included); fails the test and returns
// (0, 0) when there is no such object under a Canvas.
Vector2 ScreenCenter(const std::string& path);

// Mouse reports; they take effect at the next frame's start.
void PointerDown(Vector2 at);
void PointerMove(Vector2 at);  // keeps the button as it is
void PointerUp(Vector2 at);

// Down, one frame, up, one frame.
void TapAt(Vector2 at, float dt = 1.0f / 60.0f);
// TapAt the element's centre; false (and a test failure) when the path names no UI element.
bool Tap(const std::string& path, float dt = 1.0f / 60.0f);
// Down at `from`, `steps` frames moving in a line to `to` (the pointer held), no release.
void DragTo(Vector2 from, Vector2 to, int steps = 4, float dt = 1.0f / 60.0f);

// Pins an input axis ("Horizontal", "Vertical") to `value` until cleared.
void SetAxis(const std::string& name, float value);

// Fresh input, screen size and pointer routing (GameTest's SetUp does this).
void ResetUiInput();

}  // namespace engine::testing
