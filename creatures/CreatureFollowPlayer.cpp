/*
 * Start looks up the whale's transform once and keeps it in target; each physics step then turns
 * the object toward it and, if it is out of range, moves it forward.
 */
#include "creatures/CreatureFollowPlayer.h"

#include "core/Sea.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(CreatureFollowPlayer)
void CreatureFollowPlayer::Reflect(engine::TypeBuilder<CreatureFollowPlayer>& r) {
    PEL_FIELD(r, move_speed);
    PEL_FIELD(r, follow_range_sqr).AtLeast(0);
    PEL_FIELD(r, rotation_speed);
}

// If there is no whale yet, target stays empty and FixedUpdate does nothing, since no code here
// looks again.
void CreatureFollowPlayer::Start() {
    if (IWhale* whale = Sea::whale.get())
        target = whale->transform();
    engine::Transform* whale = target.get();
    if (!whale)
        return;
    // The limit is on squared distance: with follow_range_sqr 100 the jump happens beyond about
    // 22.4 units, not 50.
    engine::Transform* t = transform();
    // A creature left far behind (say, after a load) starts next to the whale.
    if ((t->position() - whale->position()).sqrMagnitude() > 5.0f * follow_range_sqr)
        t->SetPosition(whale->position() + engine::Vector3::right * 5.0f);
}

void CreatureFollowPlayer::FixedUpdate() {
    engine::Transform* whale = target.get();
    if (!whale)
        return;
    engine::Transform* t = transform();
    const float dt = engine::Time::fixedDeltaTime;
    const engine::Vector3 to_whale = whale->position() - t->position();
    const float d2 = to_whale.sqrMagnitude();
    // At zero distance there is no direction to look in, so the rotation is kept.
    if (d2 > 0.0f) {
        target_rotation = engine::Quaternion::LookRotation(to_whale);
        t->SetRotation(
            engine::Quaternion::Slerp(t->rotation(), target_rotation, dt * rotation_speed));
    }
    if (d2 > follow_range_sqr)
        t->SetPosition(t->position() + t->forward() * (move_speed * dt));
}

}  // namespace pelagic
