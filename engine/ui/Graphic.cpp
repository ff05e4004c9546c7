/*
 * Reflects the tint and pointer switch and leaves the hit test to the laid-out element; subclasses
 * may override IsHit.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PEL_REGISTER_COMPONENT(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& r) {
    PEL_FIELD(r, color);
    PEL_FIELD(r, raycastTarget);
}

// A pure virtual destructor still needs this body, because derived destructors call it.
Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::IsHit(const UiElement& element, Vector2 screen) const {
    return element.ContainsScreenPoint(screen);
}

}  // namespace engine
