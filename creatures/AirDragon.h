// A dragon that flies a closed circuit of way points above the sea for ever and throws a
// fireball at the whale, on a cooldown, whenever the whale is within reach. It cannot be fought.
#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace pelagic {

class AirDragon final : public engine::Component {
    PEL_COMPONENT(AirDragon)
public:
    // ---- Scene-set ----
    std::vector<engine::Handle<engine::Transform>> way_points;  // the circuit, in flying order
    engine::Handle<engine::GameObject> fireball_prefab;         // template of the thrown ball
    float rotationSpeed{};    // turn factor per frame is frame time x this
    float move_speed{};       // units flown forward every FRAME, whatever the frame time
    float attack_distance{};  // units: the whale nearer than this is within reach
    float attack_cd{};        // s between throws

    // ---- Run-time ----
    bool attack_range{};                       // the whale is within reach (checked every 0.6 s)
    engine::Quaternion targetRotation;         // level heading toward the current way point
    engine::Handle<engine::Transform> target;  // the current way point
    float cd{};                                // s until the next throw is allowed

    // Moves on to the next way point of the circuit (the first one when none is current).
    void SetNextWP();
    // Throws one fireball at the whale now.
    void Attack();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine cr_CheckRange();
    int current_ = -1;  // index of `target` in way_points
};

}  // namespace pelagic
