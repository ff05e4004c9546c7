// Routes the pointer to the UI at the start of each frame, right after input is latched. It
// replays the frame's pointer samples in order, each pointer (the mouse, every finger) on its own:
//   - a press hits the topmost visible graphic with raycastTarget under the pointer; pointer-down
//     goes to the first object from there up through the parents that handles it, and that object
//     (or, if none handles down, the first that handles click) becomes the pressed one;
//   - a move while held is a drag, sent to the first object up from the press that handles it;
//   - a release sends pointer-up to the pressed object, and a click when the release is over the
//     same click handler that was under the press.
// Every live component of the chosen object that implements the interface is called. Objects
// destroyed or switched off meanwhile are skipped.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    // The object of the topmost graphic under `screen` that catches the pointer, or null.
    static GameObject* RaycastTopmost(Vector2 screen);
    // Every such object under `screen`, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screen);
    // A visible graphic that catches the pointer lies under the pointer (the mouse for -1, else
    // that finger).
    static bool IsPointerOverGameObject(int pointer_id = -1);
    // The screen centre of the element at `object`, or nothing if it is not under a Canvas.
    static bool ScreenCenterOf(const GameObject& object, Vector2* screen);
    // A tap at the centre of `object` would land on it or on something below it, not on a
    // graphic over it (a shade behind a modal window, another canvas).
    static bool TapReaches(const GameObject& object);

    // The presses released in this frame, each with the object whose graphic took it (null when
    // it landed on no graphic). A game object that polls for releases (the tutorial's "tap
    // anywhere") reads here which of them were meant for something drawn over it.
    struct Release {
        int pointerId = 0;
        bool hitGraphic = false;  // the press landed on a graphic that catches the pointer
        Handle<GameObject> on;    // that graphic's object (null once destroyed)
    };
    static const std::vector<Release>& ReleasesThisFrame();

    // Forgets pressed and dragged objects (scene unloads, tests).
    static void Reset();
};

}  // namespace engine
