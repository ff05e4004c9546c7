/*
 * Compares the mission level with fromLevel once in Start; equality counts, so the objects are
 * already on at that level.
 */
#include "world/SetActiveFromLevel.h"

#include "core/StaticData.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetActiveFromLevel)
void SetActiveFromLevel::Reflect(engine::TypeBuilder<SetActiveFromLevel>& r) {
    PEL_FIELD(r, fromLevel);
    PEL_FIELD(r, objects);
}

void SetActiveFromLevel::Start() {
    if (StaticData::MissionLevel >= fromLevel)
        objects.SetActive(true);
}

}  // namespace pelagic
