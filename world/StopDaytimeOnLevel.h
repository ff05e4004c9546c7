// Holds the day-night clock at one moment of the day for as long as its object is switched on
// (levels whose story needs one light), by setting the clock again every few seconds.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace pelagic {

class StopDaytimeOnLevel final : public engine::Component {
    PEL_COMPONENT(StopDaytimeOnLevel)
public:
    // Seconds into the day the clock is held at: an absolute position, so the quarter it falls
    // in depends on the controller's day length.
    static constexpr float kPinnedCycleTime = 250.0f;
    // Seconds of game time between two settings of the clock.
    static constexpr float kPinPeriod = 5.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine cr_HoldDaytime();
};

}  // namespace pelagic
