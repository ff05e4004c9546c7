/*
 * Start looks up the creature and the whale, then starts a routine that compares their squared
 * distance with the range and changes the creature's state only when the two disagree.
 */
#include "creatures/NPCAutoBattleRange.h"

#include "core/IWhale.h"
#include "creatures/NPCBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {
constexpr float kCheckPeriod = 1.0f;  // s
}

PEL_REGISTER_COMPONENT(NPCAutoBattleRange)
void NPCAutoBattleRange::Reflect(engine::TypeBuilder<NPCAutoBattleRange>& r) {
    PEL_FIELD(r, agrro_range_sqr).AtLeast(0);
}

void NPCAutoBattleRange::Start() {
    linked_npc = gameObject()->GetComponent<NPCBehaviour>();
    player = IWhale::live;
    PEL_START_ROUTINE(cr_Check);
}

engine::Routine NPCAutoBattleRange::cr_Check() {
    while (true) {
        // The wait comes first so that the continue below passes through it again and cannot spin
        // within a frame.
        co_await engine::WaitForSeconds{kCheckPeriod};
        NPCBehaviour* npc = linked_npc.get();
        IWhale* whale = player.get();
        if (npc == nullptr || whale == nullptr)
            continue;
        const float d_sqr = (whale->position() - transform()->position()).sqrMagnitude();
        const bool provoked = npc->state == NPCBehaviour::States::Agressive ||
                              npc->state == NPCBehaviour::States::Panic;
        // With a range of 400, a whale 19 units away (361) provokes; at exactly 20 it counts as
        // outside.
        if (d_sqr < agrro_range_sqr && !provoked)
            npc->ToBattleState();
        else if (!(d_sqr < agrro_range_sqr) && provoked)
            npc->SetState(NPCBehaviour::States::Idle);
    }
}

}  // namespace pelagic
