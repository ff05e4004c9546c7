/*
 * Hides a used barrel and brings it back after a delay, with Use starting the routine that calls
 * Show on both sides of the wait.
 */
#include "items/water_barrel.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(water_barrel)
void water_barrel::Reflect(engine::TypeBuilder<water_barrel>& r) {
    PEL_FIELD(r, time).AtLeast(0);
    PEL_FIELD(r, enable);
    PEL_METHOD(r, Use);
}

void water_barrel::Use() {
    enable = false;
    PEL_START_ROUTINE(wait);
}

engine::Routine water_barrel::wait() {
    Show(false);
    co_await engine::WaitForSeconds{static_cast<float>(time)};
    Show(true);
}

// Only the mesh, collider and tag change; the object itself stays active while the routine waits.
void water_barrel::Show(bool shown) {
    if (auto* mesh = GetComponentInChildren<engine::MeshRenderer>(true))
        mesh->SetEnabled(shown);
    if (auto* collider = gameObject()->GetComponent<engine::Collider>())
        collider->SetEnabled(shown);
    gameObject()->tag = shown ? "water" : "Untagged";
}

}  // namespace pelagic
