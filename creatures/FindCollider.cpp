/*
 * Start gathers the transforms under the object, counts the colliders and looks for a mesh
 * renderer on each, and logs the name of each object that matches the chosen check. It changes
 * nothing in the scene.
 */
#include "creatures/FindCollider.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(FindCollider)
void FindCollider::Reflect(engine::TypeBuilder<FindCollider>& r) {
    PEL_FIELD(r, missingCollider);
    PEL_FIELD(r, doubleCollider);
    PEL_FIELD(r, colliderWithoutMesh);
}

void FindCollider::Start() {
    if (!missingCollider && !doubleCollider && !colliderWithoutMesh)
        return;
    // Switched-off parts of the model are checked too: they show up later in play.
    for (engine::Transform* t : gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
        engine::GameObject* obj = t->gameObject();
        // Both lookups cover this one object, so a mesh whose collider sits on a child object
        // still counts as having none.
        const size_t colliders = obj->GetComponents<engine::Collider>().size();
        const bool drawn = obj->GetComponent<engine::MeshRenderer>() != nullptr;
        bool report = false;
        if (missingCollider)
            report = colliders == 0 && drawn;
        else if (doubleCollider)
            report = colliders > 1;
        else
            report = colliders > 0 && !drawn;
        if (report)
            engine::Log::Debug("{}", obj->name);
    }
}

}  // namespace pelagic
