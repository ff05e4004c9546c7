/*
 * Looks up the whale and the first child once at start, then periodically switches that child back
 * on when it is inactive and the whale is far enough away.
 */
#include "items/ItemRespawn.h"

#include "core/Sea.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ItemRespawn)
void ItemRespawn::Reflect(engine::TypeBuilder<ItemRespawn>& r) {
    PEL_FIELD(r, secondsToCheck);
    PEL_FIELD(r, distanceToRespawn).AtLeast(0);
}

void ItemRespawn::Start() {
    if (IWhale* whale = Sea::whale.get())
        player_ = whale->transform();
    if (transform()->childCount() > 0)
        child_ = transform()->GetChild(0)->gameObject();
    PEL_START_ROUTINE(TryRespawn);
}

engine::Routine ItemRespawn::TryRespawn() {
    while (true) {
        co_await engine::WaitForSeconds{secondsToCheck};
        // Handles are resolved again after each wait, since either object may have gone meanwhile.
        engine::GameObject* child = child_.get();
        const engine::Transform* whale = player_.get();
        if (child == nullptr || whale == nullptr || child->activeSelf())
            continue;
        const float distance = (child->transform()->position() - whale->position()).magnitude();
        // The comparison is strict: at a limit of 20, a whale exactly 20 units away still holds
        // the child back.
        if (distance > distanceToRespawn)
            child->SetActive(true);
    }
}

}  // namespace pelagic
