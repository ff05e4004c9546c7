#include "player/HeigthSlider.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/ui/Slider.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(HeigthSlider)
void HeigthSlider::Reflect(engine::TypeBuilder<HeigthSlider>& r) {
    PEL_FIELD(r, slider);
    PEL_FIELD(r, interracting);
}

float HeigthSlider::value() const {
    const engine::Slider* s = slider.get();
    return s != nullptr ? (s->value - 0.5f) * 2.0f : 0.0f;
}

void HeigthSlider::value(float v) {
    if (engine::Slider* s = slider.get())
        s->SetValue(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f));
}

void HeigthSlider::OnPointerDown(const engine::PointerEventData&) {
    interracting = true;
}

// Springs back to the centre, so the whale stops rising or diving once let go.
void HeigthSlider::OnPointerUp(const engine::PointerEventData&) {
    interracting = false;
    value(0.0f);
}

}  // namespace pelagic
