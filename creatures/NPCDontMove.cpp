/*
 * Pins an object by writing its start-up position back every frame until the whale comes within
 * the radius.
 */
#include "creatures/NPCDontMove.h"

#include "core/IWhale.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(NPCDontMove)
void NPCDontMove::Reflect(engine::TypeBuilder<NPCDontMove>& r) {
    PEL_FIELD(r, canMoveWhenPlayerCloserThan);
}

bool NPCDontMove::PlayerIsNear(float radius) const {
    IWhale* whale = IWhale::live.get();
    return whale != nullptr && (whale->position() - transform()->position()).magnitude() < radius;
}

void NPCDontMove::Start() {
    initialPosition = transform()->position();
}

void NPCDontMove::Update() {
    // With no live whale PlayerIsNear returns false, so the object stays pinned. Only the position
    // is written back; rotation is left alone.
    if (!PlayerIsNear(canMoveWhenPlayerCloserThan))
        transform()->SetPosition(initialPosition);
}

}  // namespace pelagic
