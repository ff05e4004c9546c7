/*
 * Shoves tagged objects that enter the trigger, at a speed taken from the whale's. FixedUpdate
 * measures how fast the whale's body really moved, WhaleSpeed weighs that against the body's own
 * velocity, and OnTriggerEnter uses the result. Only an object's first knock is scored and
 * sounded.
 */
#include "creatures/Destroyer.h"

#include <algorithm>
#include <cstdint>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "items/ItemBehavoiur.h"
#include "items/ItemInfo.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Destroyer)
void Destroyer::Reflect(engine::TypeBuilder<Destroyer>& r) {
    PEL_FIELD(r, playerRigidbody);
    PEL_FIELD(r, pushPower);
    PEL_FIELD(r, drag);
}

void Destroyer::Start() {
    audioSource = GetComponent<engine::AudioSource>();
}

// How far the whale's body went between two physics steps, as a speed.
void Destroyer::FixedUpdate() {
    const engine::Rigidbody* whale = playerRigidbody.get();
    if (whale == nullptr)
        return;
    const engine::Vector3 at = whale->transform()->position();
    // The first step has no earlier position to compare with, so it gives 0. After that, 0.2 units
    // in a 0.02 s step gives 10 units/s.
    moved_speed_ =
        has_whale_at_ ? (at - whale_at_).magnitude() / engine::Time::fixedDeltaTime : 0.0f;
    whale_at_ = at;
    has_whale_at_ = true;
}

float Destroyer::WhaleSpeed() const {
    const engine::Rigidbody* whale = playerRigidbody.get();
    if (whale == nullptr)
        return 0.0f;
    return std::max(whale->velocity.magnitude(), moved_speed_);
}

void Destroyer::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->gameObject()->CompareTag(kDynamicTag))
        return;
    engine::GameObject* obj = other->gameObject();

    engine::Rigidbody* body = obj->GetComponent<engine::Rigidbody>();
    if (body == nullptr)
        body = obj->AddComponent<engine::Rigidbody>();
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    // Taking the larger value keeps an object's own stronger drag, and repeated knocks don't add
    // up.
    body->drag = std::max(body->drag, drag);
    const float whale_speed = WhaleSpeed();
    const engine::Vector3 away =
        (obj->transform()->position() - transform()->position()).normalized();
    // Replaces the old velocity instead of adding to it: pushPower 2 at whale speed 10 sends the
    // object off at 20 units/s.
    body->velocity = away * (pushPower * whale_speed);

    // The shove is already done, so objects without ItemInfo, or already scored, still move.
    ItemInfo* info = obj->GetComponent<ItemInfo>();
    if (info == nullptr || info->itemHitted)
        return;
    // Set before the broadcast, so a knock raised while listeners run can't score the object
    // twice.
    info->itemHitted = true;
    Messenger<int32_t>::Broadcast(GameEvents::ITEM_HITTED, info->scores,
                                  MessengerMode::DONT_REQUIRE_LISTENER);
    if (engine::AudioSource* source = audioSource.get())
        source->Play();
    if (ItemBehavoiur* quest_item = obj->GetComponent<ItemBehavoiur>())
        quest_item->ItemHitted();
}

}  // namespace pelagic
