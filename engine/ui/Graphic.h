// Base of everything the UI draws (Image, RawImage, Text): a tint and whether the element
// catches the pointer. Only graphics are hit by the pointer: an element without one lets the
// pointer through to what lies below.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct UiElement;

class Graphic : public Component {
    PEL_COMPONENT(Graphic)
public:
    Color color =
        Color::white;           // multiplies the drawn pixels; alpha 0 draws nothing but still hits
    bool raycastTarget = true;  // catches the pointer (Text starts with false)

    ~Graphic() override = 0;

    RectTransform* rectTransform() const;
    // True when the pointer at `screen` hits this graphic laid out as `element`.
    virtual bool IsHit(const UiElement& element, Vector2 screen) const;
};

}  // namespace engine
