// Carries a passive creature (a jellyfish) along with the sea: a slow drift on a heading drawn
// each time it is switched on, and a gentle bob. It never lifts the creature closer to the
// surface than the live creatures may swim, and lets go of a dead one (its corpse floats up on
// its own).
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class NPCBehaviour;

class Drift final : public engine::Component {
    PEL_COMPONENT(Drift)
public:
    float speed = 0.4f;        // units/s along the heading; scene-set
    float bob_height = 0.5f;   // units up and down around the drift; scene-set
    float bob_period = 6.0f;   // s of one bob; scene-set
    float surface_gap = 5.0f;  // units it stays below the water surface; scene-set

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 heading_;
    float phase_{};
    float last_bob_{};
    engine::Handle<NPCBehaviour> creature_;
};

}  // namespace pelagic
