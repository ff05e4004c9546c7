/*
 * Switches the flash object on and off, and resizes a floating object each frame by its distance
 * to a target.
 */
#include "ui/DamagePopup.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DamagePopup)
void DamagePopup::Reflect(engine::TypeBuilder<DamagePopup>& r) {
    PEL_FIELD(r, anim);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, AE_Hide);
}

void DamagePopup::Show() {
    // Switched on before Play, so the popup is already active when the state starts; AE_Hide
    // switches it off again.
    gameObject()->SetActive(true);
    if (engine::Animator* a = anim.get())
        a->Play("Flash");
}

void DamagePopup::AE_Hide() {
    gameObject()->SetActive(false);
}

PEL_REGISTER_COMPONENT(PopupScaler)
void PopupScaler::Reflect(engine::TypeBuilder<PopupScaler>& r) {
    PEL_FIELD(r, min_scale);
    PEL_FIELD(r, max_scale);
    PEL_FIELD(r, max_range_sqr).AtLeast(0);
    PEL_FIELD(r, target);
    PEL_FIELD(r, one);
}

void PopupScaler::Update() {
    engine::Transform* t = target.get();
    // The range is a divisor below, so zero must not get past here.
    if (t == nullptr || max_range_sqr <= 0.0f)
        return;
    float d_sqr = (transform()->position() - t->position()).sqrMagnitude();
    d_sqr = std::clamp(d_sqr, 0.0f, max_range_sqr);
    // With the default fields a distance of 50 gives 1 + 2500 / 10000 * 4 = 2; from 100 on, the
    // clamp keeps the scale at 5.
    transform()->localScale = one * (min_scale + d_sqr / max_range_sqr * (max_scale - min_scale));
}

PEL_REGISTER_COMPONENT(InfoWindow)
void InfoWindow::Reflect(engine::TypeBuilder<InfoWindow>&) {}

}  // namespace pelagic
