/*
 * Holds the object at the position read in Start by writing it back each frame, until a live whale
 * comes closer than canMoveWhenPlayerCloserThan.
 */
#include "creatures/ConfineBot.h"

#include "core/IWhale.h"
#include "creatures/NPCBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ConfineBot)
void ConfineBot::Reflect(engine::TypeBuilder<ConfineBot>& r) {
    PEL_FIELD(r, canMoveWhenPlayerCloserThan);
}

void ConfineBot::Start() {
    bot = gameObject()->GetComponent<NPCBehaviour>();
    initialPosition = transform()->position();
}

void ConfineBot::Update() {
    IWhale* whale = IWhale::live.get();
    // With no live whale this is false, so the object stays pinned.
    const bool near =
        whale != nullptr &&
        (whale->position() - transform()->position()).magnitude() < canMoveWhenPlayerCloserThan;
    if (!near)
        transform()->SetPosition(initialPosition);
}

}  // namespace pelagic
