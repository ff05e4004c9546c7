// The dizziness after a dizzy-making food: for a while the view smears with motion blur and the
// whale wanders off course. Each dizzy food starts a timer of its own; the first to run out ends
// the dizziness.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class MotionBlur;
}

namespace pelagic {

class RandomMovement;

class PlayerDizzyEffect final : public engine::Component {
    PEL_COMPONENT(PlayerDizzyEffect)
public:
    float secondsForEffect = 40.0f;  // seconds of game time one dizziness lasts; scene-set
    // The camera object carrying the motion blur; scene-set.
    engine::Handle<engine::GameObject> mainCamera;
    // The whale object carrying a RandomMovement (switched off in the scene); scene-set.
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::MotionBlur> blur;      // found at start
    engine::Handle<RandomMovement> randMovement;  // found at start

    // On "MUSHROOM_EATED".
    void TurnOnDizzyTimer();
    void TurnOnDizzy(bool enable);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DizzyTimer(float seconds);

    bool subscribed_ = false;
};

}  // namespace pelagic
