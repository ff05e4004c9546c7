#include "items/Res.h"

#include "core/IEnemy.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "items/ItemRespawn.h"

namespace pelagic {

namespace {

// Seconds between an exhausting ray harvest and the node's removal.
constexpr float kDeleteDelay = 0.1f;

}  // namespace

PEL_REGISTER_COMPONENT(Res)
void Res::Reflect(engine::TypeBuilder<Res>& r) {
    PEL_FIELD(r, resType);
    PEL_FIELD(r, amountMin).AtLeast(0);
    PEL_FIELD(r, amountMax).AtLeast(0);
    PEL_FIELD(r, useCountMax).AtLeast(0);
    PEL_FIELD(r, canUsing);
    PEL_METHOD(r, Delete);
}

void Res::Awake() {
    useCountToDestroy = useCountMax;
    resourceWasTaken.Subscribe(this, &Res::RemoveTaken);
}

void Res::RemoveTaken() {
    // A creature carrying a node leaves through its own death, so the population takes it away.
    if (auto* creature = gameObject()->GetComponent<IEnemy>()) {
        creature->Death();
        return;
    }
    // A pickup that a respawner brings back is only switched off: destroyed, it could not return.
    if (engine::Transform* parent = transform()->parent();
        parent != nullptr && parent->gameObject()->GetComponent<ItemRespawn>() != nullptr &&
        parent->childCount() > 0 && parent->GetChild(0) == transform()) {
        gameObject()->SetActive(false);
        return;
    }
    engine::Scene::Get().Destroy(gameObject());
}

void Res::Delete() {
    // A timed destroy, not an Invoke: the node is already disabled when an exhausting harvest
    // schedules it.
    engine::Transform* parent = transform()->parent();
    engine::Scene::Get().Destroy(parent != nullptr ? parent->gameObject() : gameObject(),
                                 kDeleteDelay);
}

}  // namespace pelagic
