/*
 * Drives a whale that, once in the herd, swims after a target and strikes the creatures the
 * player's whale fights. AddToHerd connects it to the whale's attack event and starts the range
 * routine. An attack event sets the enemy, the target and the fight timer; Update runs the timers
 * down, falls back to followTarget when the fight is over and turns the body. The routine sets
 * out_of_range, and FixedUpdate swims forward on that flag.
 */
#include "creatures/Ally.h"

#include "core/IEnemy.h"
#include "core/Sea.h"
#include "creatures/AnimationEventRef.h"
#include "creatures/NPCBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "quests/NPC.h"

namespace pelagic {

namespace {

// Seconds between two range checks of a herd member.
constexpr float kRangeCheckPeriod = 1.0f;
// A whale this close under the surface, or above it, falls back into the water.
constexpr float kGravityDepth = 2.5f;
// A baby is this much of its parent's template and appears this far to the whale's side.
constexpr float kBabyScale = 0.55f;
constexpr float kBabyOffset = 5.0f;

}  // namespace

PEL_REGISTER_COMPONENT(Ally)
void Ally::Reflect(engine::TypeBuilder<Ally>& r) {
    PEL_FIELD(r, ally);
    PEL_FIELD(r, move_speed);
    PEL_FIELD(r, rotation_speed);
    PEL_FIELD(r, damage);
    PEL_FIELD(r, attack_range_sqr).AtLeast(0);
    PEL_FIELD(r, follow_range_sqr).AtLeast(0);
    PEL_FIELD(r, agrro_time);
    PEL_FIELD(r, attack_cd);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, anim_event);
    PEL_FIELD(r, prefab);
    PEL_FIELD(r, followTarget);
    PEL_METHOD(r, AddToHerd);
    PEL_METHOD(r, MakeBaby);
    PEL_METHOD(r, AE_Attack);
}

NPC* Ally::Npc() const {
    engine::GameObject* go = gameObject();
    return go != nullptr ? go->GetComponent<NPC>() : nullptr;
}

bool Ally::AttackingEnemy() const {
    return static_cast<bool>(enemy);
}

void Ally::Start() {
    InitBody();
}

void Ally::InitBody() {
    // Both Start and FixedUpdate call this, so whichever comes first does the look-ups and later
    // calls cost nothing.
    if (body_ready_)
        return;
    body_ready_ = true;
    rigidThis = gameObject()->GetComponent<engine::Rigidbody>();
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
}

void Ally::AddToHerd() {
    ally = true;
    player = Sea::whale ? Sea::whale : IWhale::live;
    if (IWhale* whale = player.get())
        whale_attacks_ = whale->AttackEnemyEvent().Connect(this, &Ally::AttackEnemy);
    // Raised after the ally flag is set: AllyController stores the whales whose flag is true, so
    // raising it earlier would leave this one out of the stored herd.
    OnTame.Raise(this);
    if (AnimationEventRef* relay = anim_event.get()) {
        relay->Init({AnimationEventRef::Action{engine::Delegate<>::Bind(this, &Ally::AE_Attack),
                                               "AE_Attack"}});
    }
    // The routine loops while ally is true, so the flag must be set before it starts.
    PEL_START_ROUTINE(cr_CheckRange);
}

void Ally::MakeBaby() {
    child_flag = true;
}

Ally* Ally::Breed(Ally* parent, const engine::Vector3& whale_at) {
    if (parent == nullptr)
        return nullptr;
    parent->MakeBaby();
    engine::GameObject* templ = parent->prefab.get();
    if (templ == nullptr)
        return nullptr;
    engine::GameObject* copy =
        engine::Scene::Get().Instantiate(*templ, parent->transform()->parent());
    if (copy == nullptr)
        return nullptr;
    engine::Transform* t = copy->transform();
    // The offset runs along the world's right axis, whichever way the whale faces.
    t->SetPosition(whale_at + engine::Vector3::right * kBabyOffset);
    t->localScale = t->localScale * kBabyScale;
    copy->name = "Child";
    Ally* baby = copy->GetComponent<Ally>();
    if (baby == nullptr)
        return nullptr;
    baby->AddToHerd();
    baby->MakeBaby();
    return baby;
}

void Ally::AttackEnemy(IEnemy* creature) {
    // A fight in progress keeps its enemy. If a second creature provokes the herd, the blow below
    // still lands on the first one and the fight timer starts afresh.
    if (!enemy) {
        // Only creatures can be fought; anything else that hurts the whale is not chased.
        enemy = dynamic_cast<NPCBehaviour*>(creature);
        if (!enemy)
            return;
    }
    NPCBehaviour* fought = enemy.get();
    target = fought->transform();
    if (engine::Animator* a = anim.get())
        a->SetBool("Agrro", true);
    current_agrro_time = agrro_time;
    fought->TakeDamage(damage);
    current_attack_cd = attack_cd;
}

void Ally::AE_Attack() {
    if (NPCBehaviour* fought = enemy.get()) {
        fought->TakeDamage(damage);
        // A blow from the animation restarts the attack cooldown but not the fight timer, so only
        // new attack events prolong a fight.
        current_attack_cd = attack_cd;
    }
}

void Ally::Update() {
    if (!ally)
        return;
    const float dt = engine::Time::deltaTime;
    engine::Animator* a = anim.get();

    if (current_agrro_time > 0.0f) {
        current_agrro_time -= dt;
    } else {
        // Outside a fight this runs every frame, which also gives a new herd member its first
        // target.
        enemy.Reset();
        target = followTarget;
        if (a != nullptr)
            a->SetBool("Agrro", false);
    }

    if (current_attack_cd > 0.0f) {
        current_attack_cd -= dt;
    } else if (a != nullptr) {
        a->SetTrigger("AttackEnable");
    }

    if (engine::Transform* to = target.get()) {
        engine::Transform* t = transform();
        const engine::Vector3 heading = to->position() - t->position();
        if (heading.sqrMagnitude() > 0.0f) {
            target_rotation = engine::Quaternion::LookRotation(heading);
            t->SetRotation(engine::Quaternion::Slerp(
                t->rotation(), target_rotation, engine::Time::fixedDeltaTime * rotation_speed));
        }
    }
}

engine::Routine Ally::cr_CheckRange() {
    while (ally) {
        // The wait comes first and out_of_range starts false, so a new member does not swim
        // forward during its first second.
        co_await engine::WaitForSeconds{kRangeCheckPeriod};
        engine::Transform* to = target.get();
        if (to == nullptr)
            continue;
        const float d_sqr = (to->position() - transform()->position()).sqrMagnitude();
        const NPCBehaviour* fought = enemy.get();
        // Ranges are compared squared: a wanted range of 10 units is stored as 100, and a target
        // 12 units away gives 144, which is out of range. An enemy that is not agressive uses the
        // follow range.
        const float wanted_sqr =
            fought != nullptr && fought->agressive ? attack_range_sqr : follow_range_sqr;
        out_of_range = d_sqr > wanted_sqr;
        if (engine::Animator* a = anim.get())
            a->SetBool("InterractRange", !out_of_range);
    }
}

void Ally::FixedUpdate() {
    // Nothing here gives a free whale a target, so it neither swims nor has its gravity switched.
    if (!target)
        return;
    InitBody();
    engine::Transform* t = transform();
    if (out_of_range)
        t->SetPosition(t->position() + t->forward() * (move_speed * engine::Time::fixedDeltaTime));
    // With the water at 10 the limit is 7.5: a whale at 8 is pulled down, one at 7 floats freely.
    if (engine::Rigidbody* body = rigidThis.get())
        body->useGravity = t->position().y >= waterLevel - kGravityDepth;
}

}  // namespace pelagic
