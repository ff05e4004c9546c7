/*
 * Listens to resourceWasTaken of the Res on its own object while enabled, and activates the target
 * when it is raised.
 */
#include "items/SetActiveOnResTaken.h"

#include "engine/scene/Reflection.h"
#include "items/Res.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetActiveOnResTaken)
void SetActiveOnResTaken::Reflect(engine::TypeBuilder<SetActiveOnResTaken>& r) {
    PEL_FIELD(r, objectToBeSetActive);
}

// The node is looked up again on each enable; without one, nothing is connected.
void SetActiveOnResTaken::OnEnable() {
    res_ = gameObject()->GetComponent<Res>();
    if (Res* res = res_.get())
        taken_ = res->resourceWasTaken.Connect(this, &SetActiveOnResTaken::OnResTaken);
}

void SetActiveOnResTaken::OnDisable() {
    taken_.Disconnect();
}

void SetActiveOnResTaken::OnResTaken() {
    if (engine::GameObject* obj = objectToBeSetActive.get())
        obj->SetActive(true);
}

}  // namespace pelagic
