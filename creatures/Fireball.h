// A thrown ball of fire: launched from its thrower straight at the point where its target stood,
// it never steers, burns out after its lifetime, stops at buildings and hurts the whale it was
// thrown at on contact. Dragons and wizards make one from a template for every throw.
#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace pelagic {

class Fireball final : public engine::Component {
    PEL_COMPONENT(Fireball)
public:
    // ---- Template-set ----
    engine::Vector3 start_local_pos;  // launch offset from the thrower, along the ball's own axes
    int32_t damage{};                 // health the whale loses on a hit
    float speed{};                    // units/s
    float TTL{};                      // s of flight before it burns out
    bool destroy = true;              // hiding destroys the object; otherwise it is parked
    int32_t House{};                  // physics layer mask of what stops the ball

    // ---- Run-time ----
    engine::Handle<engine::Transform> target;  // what it was thrown at
    float life_time{};                         // s since the throw

    // Launches this ball from `caster` toward where `targ` stands now.
    void Cast(engine::Transform* targ, engine::Transform* caster);
    // Ends the flight: destroys the object or parks it back at its start offset.
    void Hide();
    static bool IsInLayerMask(const engine::GameObject& object, int32_t mask);

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace pelagic
