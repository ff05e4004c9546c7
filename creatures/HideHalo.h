// Keeps an object's glow off for the first second each time the object is switched on (a pooled
// coin or pickup popping up, a marker shown again), so it does not flash at full glow as it
// appears. The glow is the object's child named "Halo"; an object without one dims its own Light
// instead.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace pelagic {

class HideHalo final : public engine::Component {
    PEL_COMPONENT(HideHalo)
public:
    // Seconds the glow stays off after each enabling.
    static constexpr float kHideSeconds = 1.0f;
    static constexpr const char* kHaloName = "Halo";

protected:
    void OnEnable() override;

private:
    engine::Routine cr_ShowHalo();
    void SetHalo(bool on);
};

}  // namespace pelagic
