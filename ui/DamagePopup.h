// The red screen flash when the whale is hurt or thirsty: plays the animator's "Flash" state,
// whose clip ends with an event that hides it again.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace pelagic {

class DamagePopup final : public engine::Component {
    PEL_COMPONENT(DamagePopup)
public:
    engine::Handle<engine::Animator> anim;  // scene-set; has a state "Flash"

    void Show();
    void AE_Hide();  // animation event at the end of "Flash"
};

// Grows an object with the square of its distance to a target so floating texts stay readable.
class PopupScaler final : public engine::Component {
    PEL_COMPONENT(PopupScaler)
public:
    float min_scale = 1.0f;
    float max_scale = 5.0f;
    float max_range_sqr = 10000.0f;  // squared distance at which the scale reaches max_scale
    engine::Handle<engine::Transform> target;  // scene-set
    engine::Vector3 one{1, 1, 1};

protected:
    void Update() override;
};

// Marks a HUD window; no behaviour.
class InfoWindow final : public engine::Component {
    PEL_COMPONENT(InfoWindow)
};

}  // namespace pelagic
