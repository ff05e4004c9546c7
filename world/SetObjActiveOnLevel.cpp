/*
 * Uses the current mission level as an index into two separate lists of object sets, which may
 * differ in length.
 */
#include "world/SetObjActiveOnLevel.h"

#include "core/StaticData.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetObjActiveOnLevel)
void SetObjActiveOnLevel::Reflect(engine::TypeBuilder<SetObjActiveOnLevel>& r) {
    PEL_FIELD(r, setActiveObj);
    PEL_FIELD(r, setInactiveObj);
    PEL_METHOD(r, ApplyLevel);
}

void SetObjActiveOnLevel::ApplyLevel() {
    const int32_t level = StaticData::MissionLevel;
    if (level < 0)
        return;
    const auto k = static_cast<size_t>(level);
    if (k < setActiveObj.size())
        setActiveObj[k].SetActive(true);
    // Runs after the on-list, so an object in both ends up off.
    if (k < setInactiveObj.size())
        setInactiveObj[k].SetActive(false);
}

}  // namespace pelagic
