#include "world/StopDaytimeOnLevel.h"

#include "core/Sea.h"
#include "engine/scene/Reflection.h"
#include "world/DayNightController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(StopDaytimeOnLevel)
void StopDaytimeOnLevel::Reflect(engine::TypeBuilder<StopDaytimeOnLevel>&) {}

void StopDaytimeOnLevel::OnEnable() {
    PEL_START_ROUTINE(cr_HoldDaytime);
}

void StopDaytimeOnLevel::OnDisable() {
    PEL_STOP_ROUTINE(cr_HoldDaytime);
}

engine::Routine StopDaytimeOnLevel::cr_HoldDaytime() {
    // The day-night cycle sets its clock when it starts; hold it only after that.
    co_await engine::NextFrame{};
    while (true) {
        if (DayNightController* cycle = Sea::dayNight_controller.get()) {
            cycle->currentCycleTime = kPinnedCycleTime;
        }
        co_await engine::WaitForSeconds{kPinPeriod};
    }
}

}  // namespace pelagic
