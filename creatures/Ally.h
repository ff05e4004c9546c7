// A whale the player can recruit into its herd. Free, it waits where it was placed; once in the
// herd it swims after its follow point near the whale and joins every fight the whale starts or
// is drawn into, striking that creature until the fight cools down. Herd members can breed once;
// babies are herd members too and never breed.
#pragma once

#include <cstdint>

#include "core/IInterractable.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

namespace pelagic {

class AnimationEventRef;
class IEnemy;
class NPC;
class NPCBehaviour;
class IWhale;

class Ally final : public engine::Component, public IInterractable {
    PEL_COMPONENT(Ally)
public:
    // ---- Scene-set ----
    bool ally = false;            // in the herd
    float move_speed{};           // units/s forward while catching up
    float rotation_speed = 1.0f;  // turn factor per physics step = step length x this
    int32_t damage{};             // health points one blow takes from the enemy
    float attack_range_sqr{};  // squared units: closeness wanted to an enemy that attacks on sight
    float follow_range_sqr{};  // squared units: closeness wanted otherwise
    float agrro_time{};        // s a fight lasts after the last provocation
    float attack_cd{};         // s after a blow before the attack trigger is set again
    engine::Handle<engine::Animator> anim;  // "Agrro", "InterractRange", trigger "AttackEnable"
    engine::Handle<AnimationEventRef> anim_event;    // relays the attack animation's event
    engine::Handle<engine::GameObject> prefab;       // what this whale's babies are copied from
    engine::Handle<engine::Transform> followTarget;  // where it swims when not fighting

    // Raised with this whale when it joins the herd.
    engine::Event<Ally, Ally*> OnTame;

    // ---- Run-time state ----
    bool child_flag = false;  // has bred, or is a baby: offers no further breeding
    float current_attack_cd{};
    float current_agrro_time{};
    engine::Handle<NPCBehaviour> enemy;  // the creature being fought
    engine::Handle<IWhale> player;
    engine::Handle<engine::Transform> target;  // followTarget, or the enemy
    bool out_of_range = false;
    engine::Quaternion target_rotation;
    engine::Handle<engine::Rigidbody> rigidThis;
    float waterLevel{};  // world height of the water surface

    // Joins the herd: follows the whale and answers its fights from now on.
    void AddToHerd();
    // Marks this whale as bred (or as a baby).
    void MakeBaby();
    // A baby of `parent`: the parent breeds no more; the baby, a smaller copy of the parent's
    // template named "Child", appears beside `whale_at` and joins the herd. Returns the baby, or
    // null when there is no parent or it has no template.
    static Ally* Breed(Ally* parent, const engine::Vector3& whale_at);
    bool AttackingEnemy() const;
    // The character on this whale's object that carries its recruiting and breeding talks.
    NPC* Npc() const;

    InterractableType interractale_type() const override { return InterractableType::Ally; }
    engine::Component* GetMB() override { return this; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The whale struck `creature` or was struck by it.
    void AttackEnemy(IEnemy* creature);
    // The attack animation's event.
    void AE_Attack();
    void InitBody();
    engine::Routine cr_CheckRange();

    bool body_ready_ = false;
    engine::Connection whale_attacks_;  // the whale's OnAttackEnemy, from joining the herd
};

}  // namespace pelagic
