/*
 * Moves the object named "Player" to a configured transform once, at start, if the current mission
 * number matches; otherwise it changes nothing.
 */
#include "player/PlayerStartPosition.h"

#include "core/StaticData.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(PlayerStartPosition)
void PlayerStartPosition::Reflect(engine::TypeBuilder<PlayerStartPosition>& r) {
    PEL_FIELD(r, startPosition);
    PEL_FIELD(r, levelNumber).AtLeast(0);
    PEL_FIELD(r, player);
}

void PlayerStartPosition::Start() {
    if (levelNumber != StaticData::MissionLevel)
        return;
    // The lookup replaces whatever the scene set in player, and happens only on the matching
    // mission.
    player = engine::GameObject::Find("Player");
    engine::GameObject* whale = player.get();
    const engine::Transform* start = startPosition.get();
    if (whale == nullptr || start == nullptr)
        return;
    whale->transform()->SetPositionAndRotation(start->position(), start->rotation());
}

}  // namespace pelagic
