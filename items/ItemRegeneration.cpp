/*
 * Remembers the object's starting pose and runs an endless timed check that puts it back once it
 * has moved and the whale is far off. The reset also clears the knocked flag on ItemInfo, if
 * present.
 */
#include "items/ItemRegeneration.h"

#include <limits>

#include "core/Sea.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "items/ItemInfo.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ItemRegeneration)
void ItemRegeneration::Reflect(engine::TypeBuilder<ItemRegeneration>& r) {
    PEL_FIELD(r, timeForRegeneration);
    PEL_FIELD(r, regenerateIfPlayerFarThen).AtLeast(0);
    PEL_METHOD(r, RegenerateItem);
}

void ItemRegeneration::Start() {
    start_position_ = transform()->position();
    start_rotation_ = transform()->rotation();
    PEL_START_ROUTINE(cr_Regenerate);
}

engine::Routine ItemRegeneration::cr_Regenerate() {
    while (true) {
        // The wait comes first, so with 240 seconds nothing is checked until four minutes after
        // the start.
        co_await engine::WaitForSeconds{timeForRegeneration};
        // Only position counts as moved, not rotation alone. The distance is measured from where
        // the object lies now, not from its starting place.
        if (transform()->position() != start_position_ &&
            DistanceToPlayer() > regenerateIfPlayerFarThen) {
            RegenerateItem();
        }
    }
}

void ItemRegeneration::RegenerateItem() {
    // Without its body the object no longer moves under physics from the restored pose.
    if (engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>())
        engine::Scene::Get().Destroy(body);
    transform()->SetPositionAndRotation(start_position_, start_rotation_);
    if (ItemInfo* info = gameObject()->GetComponent<ItemInfo>())
        info->itemHitted = false;
}

float ItemRegeneration::DistanceToPlayer() const {
    const IWhale* whale = Sea::whale.get();
    if (whale == nullptr)
        return std::numeric_limits<float>::infinity();
    return (transform()->position() - whale->position()).magnitude();
}

}  // namespace pelagic
