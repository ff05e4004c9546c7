/*
 * A routine started once wakes every timeForRegeneration seconds and compares the creature with
 * the pose saved at start-up. If it has strayed and no whale is near, its state is reset first and
 * its pose after; otherwise it waits another full period.
 */
#include "creatures/NPCRegeneration.h"

#include "core/IWhale.h"
#include "creatures/NPCBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(NPCRegeneration)
void NPCRegeneration::Reflect(engine::TypeBuilder<NPCRegeneration>& r) {
    PEL_FIELD(r, timeForRegeneration);
    PEL_FIELD(r, regenerateIfPlayerFarThen).AtLeast(0);
    PEL_FIELD(r, deltaDistanceForRegen).AtLeast(0);
}

void NPCRegeneration::Start() {
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
    PEL_START_ROUTINE(cr_Regenerate);
}

engine::Routine NPCRegeneration::cr_Regenerate() {
    while (true) {
        co_await engine::WaitForSeconds{timeForRegeneration};
        engine::Transform* t = transform();
        const engine::Vector3 here = t->position();
        IWhale* whale = IWhale::live.get();
        // The comparison is strict: at the default of 2, a creature exactly 2 units off has not
        // moved, one 2.5 off has.
        const bool moved = (here - initialPosition).magnitude() > deltaDistanceForRegen;
        // Measured from where the creature is now, not from its start point. No whale counts as
        // far.
        const bool whale_far =
            whale == nullptr || (whale->position() - here).magnitude() > regenerateIfPlayerFarThen;
        if (!moved || !whale_far)
            continue;
        // An object without NPCBehaviour skips the healing but is still put back below.
        if (NPCBehaviour* npc = gameObject()->GetComponent<NPCBehaviour>()) {
            npc->block = true;
            npc->hp = npc->max_hp;
            npc->SetState(NPCBehaviour::States::Idle);
        }
        t->SetPosition(initialPosition);
        t->SetRotation(initialRotation);
    }
}

}  // namespace pelagic
