/*
 * Checks the mission level once in Start and, on a mismatch, destroys the whole game object this
 * component sits on, not just the component.
 */
#include "world/DestroyIfLevelDoesntMatch.h"

#include "core/StaticData.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DestroyIfLevelDoesntMatch)
void DestroyIfLevelDoesntMatch::Reflect(engine::TypeBuilder<DestroyIfLevelDoesntMatch>& r) {
    PEL_FIELD(r, levelNumber).AtLeast(0);
}

void DestroyIfLevelDoesntMatch::Start() {
    if (levelNumber != StaticData::MissionLevel)
        engine::Destroy(gameObject());
}

}  // namespace pelagic
