// A sea creature the whale can fight: its health, a four-state behaviour (idle, walk, hostile,
// panic), swimming under the surface once per physics step, its bite on the whale through the
// attack animation, the damage it takes, and its death: it rolls belly-up and floats toward
// the surface. Its corpse can be eaten. Spawned creatures are initialised by the population
// controller; a few stand in the scene and initialise themselves.
#pragma once

#include <cstdint>
#include <string>

#include "core/IEnemy.h"
#include "creatures/CreatureClock.h"
#include "creatures/NPCType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "items/Food.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace pelagic {

class AnimationEventRef;
class HealthIndicator;
class IWhale;

class NPCBehaviour : public Food, public IEnemy {
    PEL_COMPONENT(NPCBehaviour)
public:
    enum class States : int32_t {
        Idle = 0,
        Walk = 1,
        Agressive = 2,
        Panic = 3,
    };

    // Raised once, with this creature, when its health reaches 0.
    engine::Event<NPCBehaviour, NPCBehaviour*> OnDeath;
    // Raised by Death(): asks whoever placed the creature to take it away. (Named apart from the
    // engine's OnDestroy hook, which a creature needs for its own clean-up.)
    engine::Event<NPCBehaviour, NPCBehaviour*> OnDestroyRequest;
    // Raised when the creature takes damage and survives.
    engine::Event<NPCBehaviour, NPCBehaviour*> OnHit;

    // ---- Scene-set, per template ----
    NPCType npc_type{};
    bool coward{};     // provoked, it flees (Panic) instead of fighting (Agressive)
    bool agressive{};  // turns hostile on sight, within distanceAgressive
    bool eatable_corpse = true;
    int32_t reward{};        // gold paid for a kill
    bool dontDestroy{};      // never culled by the population controller's distance check
    bool selfInitialize{};   // placed in the scene: initialises itself when enabled, stays still
                             // until it first panics, shows no damage numbers or health bar
    bool block{};            // a self-initialised creature does not move while set
    float mobility{};        // 0..1: chance that an idle or walk period is followed by walking
    float rotation_speed{};  // per second: turn factor per physics step is step x this
    float walk_speed{};      // units/s forward while walking
    float min_state_time{};  // s, shortest idle or walk period
    float max_state_time{};  // s, longest idle or walk period
    float dash_speed{};      // units/s forward while hostile or panicking
    float attack_cd{};       // s after an attack before the next one is allowed
    float attack_range{};    // units, head to whale: a hostile creature stops and attacks within
    float calm_down_distance{};  // units, head to whale: farther calms it; doubled at night
    float dead_timer{};          // s the death sequence runs; above 5 the corpse is removed
    int32_t damage{};            // health points one attack takes from the whale
    int32_t max_hp{};
    float distanceAgressive{};  // SQUARED units: sight of an agressive creature; doubled at night
    engine::Handle<engine::Animator> anim;
    engine::Handle<AnimationEventRef> anim_ref;  // none makes the creature passive
    engine::Handle<HealthIndicator> indicator;
    engine::Handle<engine::Transform> head;  // distance checks and damage numbers; for a
                                             // spawned creature, a model of its place on the body
    std::string attack_snd;                  // clip names; empty is silent
    std::string hit_snd;
    std::string die_snd;  // authored, never played

    // ---- Run-time state, from Init and play ----
    engine::Handle<IWhale> player;
    engine::Handle<engine::Transform> trans;
    engine::Handle<engine::Transform> target;  // the chased whale in Agressive
    States state{};
    float speed{};  // units/s of the plain movement
    engine::Quaternion target_rotation;
    engine::Vector3 direction;          // last random horizontal heading
    float sqrMagnitudeToPlayer{};       // squared units, refreshed every physics step
    float defaultCalm_down_distance{};  // the authored (day) values of the two ranges
    float defaultDistanceAgressive{};
    float waterLevel{};  // world height of the water surface
    int32_t hp{};

    // Prepares the creature for play; resets a reused one fully.
    virtual void Init();
    void SetState(States val);
    void ToBattleState();
    void ToSimpleState();
    void TakeDamage(int32_t damage) override;
    // One bite on the whale; the attack animation reaches it through the relay.
    virtual void Attack();
    // Asks for removal (raises OnDestroyRequest); does not kill.
    void Death() override;
    void ActivateAttackTrigger();
    // Re-reads both ranges for the current day phase.
    void ChangeBehaviour();
    void SetRandomDirection();

    float DistanceToPlayer() const;
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    // Where the head is in the world (the body itself without one): distance checks and damage
    // numbers start there.
    Pose HeadPose() const;
    bool Dead() const { return hp <= 0; }
    int32_t HP() const { return hp; }
    void HP(int32_t v) { hp = v; }
    InterractableType interractale_type() const override {
        return enable_to_eat ? InterractableType::Food : InterractableType::Enemy;
    }

    // A timer of the population's clock came due (and was not stopped since). Returns the
    // seconds until it is due again, or a negative number for never.
    float OnClock(CreatureClock::Kind kind);
    // The clock stopped: the timer goes on as this creature's own routine, `seconds` from now.
    void TakeBackTimer(CreatureClock::Kind kind, float seconds);
    uint32_t ClockGeneration(CreatureClock::Kind kind) const {
        return kind == CreatureClock::Kind::StateTimer ? state_gen_ : range_gen_;
    }

    // The animator flags the behaviour drives.
    void Idle(bool v);
    void Walk(bool v) { Idle(!v); }
    bool Agrro() const;
    void Agrro(bool v);
    bool AttackRange() const;
    void AttackRange(bool v);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // `at` is where the creature is at the start of the step, read once by FixedUpdate.
    void SimpleMove(float dt, const engine::Vector3& at);
    void BattleMove(float dt, const engine::Vector3& at);
    // One step of swimming from `at`: turn toward target_rotation, then `distance` units forward
    // along the new facing, kept under the surface.
    void Swim(float dt, float distance, const engine::Vector3& at);
    // Sea creatures never swim closer than 5 to the surface; a land creature stands where it is.
    virtual bool KeepsUnderSurface() const { return true; }
    // Starts cr_AttackCD: "AttackEnable" is set again attack_cd seconds from now.
    void StartAttackCooldown();

private:
    // The idle/walk period and the range check run on the population's clock; a creature with no
    // population in the scene runs them as its own routines.
    engine::Routine cr_StateTimer(float seconds);
    // Looks at once, or first waits `first_wait` seconds when that is not negative.
    engine::Routine cr_CheckRange(float first_wait);
    engine::Routine cr_AttackCD();
    engine::Routine cr_Die();
    CreatureClock* Clock() const;
    void StartStateTimer();
    void StopStateTimer();
    void StartRangeCheck();
    // Ends the state timer: the next period.
    void StateTimerDone();
    // One look at the chased or fled whale.
    void CheckRange();
    // Every routine and clock timer of this creature stops.
    void StopTimers();

    bool Provoked() const { return state == States::Agressive || state == States::Panic; }
    bool Passive() const;
    // A creature switched off mid-play lost its timers; switched on again it takes them up.
    void ResumeRoutines();
    void SetRoll(float degrees);
    const engine::Transform* WhaleBody();
    // The creature's own health bar, or null while `indicator` is a shared model (a bar set
    // aside by the population) or there is none.
    HealthIndicator* OwnBar() const;
    // The bar to draw damage on: its own, first copied from the model under the creature.
    HealthIndicator* ShownBar();

    bool has_heading_ = false;  // a target heading has been chosen at least once
    // Mirrors of the animator flags, for creatures without an animator.
    bool agrro_ = false;
    bool attack_range_ = false;
    bool attack_cd_pending_ = false;  // an attack's cooldown is running
    engine::Connection day_phase_;    // the day-night cycle's phase changes, from Init
    double init_time_ = 0.0;          // game time of the last Init, for a late bar's fade-in
    // Bumped whenever the state timers or the range check stop: clock timers set before are void.
    uint32_t state_gen_ = 0;
    uint32_t range_gen_ = 0;
    bool own_routines_ = false;  // some timer ever ran as this creature's own routine
    // The body of the whale `player` names, taken when `player` changes (each step reads it).
    engine::ObjectId whale_id_;
    engine::Handle<engine::Transform> whale_body_;
};

}  // namespace pelagic
