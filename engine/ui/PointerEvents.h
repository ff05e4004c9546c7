// What a UI element can hear of a pointer. A component implements the interfaces it wants; the
// event system finds the first object, from the element under the pointer up through its
// parents, that has a live component implementing the interface, and calls every such component
// of that object (in component order).
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;       // screen pixels from the bottom-left corner
    Vector2 delta;          // since the previous report of this pointer
    Vector2 pressPosition;  // where it went down
    int pointerId = -1;     // -1 the mouse, else the finger's id
};

// The pointer went down on the element or a child of it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// The pointer that went down here was released, wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Pressed and released on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pointer that went down here moved while held.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
