// The dive slider: pushed up the whale rises, pushed down it dives, released it springs back to
// the centre. Its value runs -1..1 over the slider's raw 0..1 with the centre at 0.5.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Slider;
}

namespace pelagic {

class HeigthSlider final : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
    PEL_COMPONENT(HeigthSlider)
public:
    engine::Handle<engine::Slider> slider;  // raw value 0..1, centre 0.5; scene-set
    bool interracting{};                    // the pointer is down on the slider

    // (raw - 0.5) x 2, in -1..1; 0 without a slider.
    float value() const;
    // raw = clamp(v x 0.5 + 0.5, 0, 1).
    void value(float v);
    bool Interracting() const { return interracting; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};

}  // namespace pelagic
