/*
 * OnEnable turns the glow off and starts a routine that turns it on again after the wait; both go
 * through SetHalo.
 */
#include "creatures/HideHalo.h"

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(HideHalo)
void HideHalo::Reflect(engine::TypeBuilder<HideHalo>&) {}

void HideHalo::OnEnable() {
    SetHalo(false);
    PEL_START_ROUTINE(cr_ShowHalo);
}

engine::Routine HideHalo::cr_ShowHalo() {
    co_await engine::WaitForSeconds{kHideSeconds};
    SetHalo(true);
}

void HideHalo::SetHalo(bool on) {
    if (engine::Transform* halo = transform()->Find(kHaloName)) {
        halo->gameObject()->SetActive(on);
        return;
    }
    // Reached only when the child is not found; without a Light either, nothing changes.
    if (engine::Light* light = GetComponent<engine::Light>())
        light->SetEnabled(on);
}

}  // namespace pelagic
