#include "creatures/NPCBehaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/MonoPull.h"
#include "core/Sea.h"
#include "core/Sounder.h"
#include "creatures/AnimationEventRef.h"
#include "creatures/BotController.h"
#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "ui/HealthIndicator.h"
#include "ui/InGamePopup.h"
#include "world/DayNightController.h"

namespace pelagic {

namespace {

// Creatures keep this far below the surface while alive; a corpse floats up to kCorpseDepth.
constexpr float kSurfaceGap = 5.0f;
constexpr float kCorpseDepth = 1.0f;
// Seconds between the hostile creature's range checks.
constexpr float kRangeCheckPeriod = 0.6f;
// The corpse rolls belly-up over kRollSeconds and is removed kRemoveSeconds after death.
constexpr float kRollSeconds = 3.0f;
constexpr float kRemoveSeconds = 5.0f;

}  // namespace

PEL_ENUM(NPCBehaviour::States, Idle, Walk, Agressive, Panic)

PEL_REGISTER_COMPONENT(NPCBehaviour)
void NPCBehaviour::Reflect(engine::TypeBuilder<NPCBehaviour>& r) {
    r.Base<Food>();
    PEL_FIELD(r, npc_type);
    PEL_FIELD(r, coward);
    PEL_FIELD(r, agressive);
    PEL_FIELD(r, eatable_corpse);
    PEL_FIELD(r, reward).AtLeast(0);
    PEL_FIELD(r, dontDestroy);
    PEL_FIELD(r, selfInitialize);
    PEL_FIELD(r, block);
    PEL_FIELD(r, mobility);
    PEL_FIELD(r, rotation_speed);
    PEL_FIELD(r, walk_speed);
    PEL_FIELD(r, min_state_time);
    PEL_FIELD(r, max_state_time);
    PEL_FIELD(r, dash_speed);
    PEL_FIELD(r, attack_cd);
    PEL_FIELD(r, attack_range).AtLeast(0);
    PEL_FIELD(r, calm_down_distance).AtLeast(0);
    PEL_FIELD(r, dead_timer);
    PEL_FIELD(r, damage);
    PEL_FIELD(r, max_hp).AtLeast(1);
    PEL_FIELD(r, distanceAgressive).AtLeast(0);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, anim_ref);
    PEL_FIELD(r, indicator);
    PEL_FIELD(r, head);
    PEL_FIELD(r, attack_snd);
    PEL_FIELD(r, hit_snd);
    PEL_FIELD(r, die_snd);
    PEL_METHOD(r, Init);
    PEL_METHOD(r, Attack);
    PEL_METHOD(r, Death);
    PEL_METHOD(r, ActivateAttackTrigger);
    PEL_METHOD(r, ChangeBehaviour);
}

void NPCBehaviour::Awake() {
    // The authored ranges are the day values; night doubles them from these.
    defaultCalm_down_distance = calm_down_distance;
    defaultDistanceAgressive = distanceAgressive;
}

void NPCBehaviour::OnEnable() {
    if (selfInitialize) {
        Init();
        return;
    }
    // Hiding the object (a wizard group out of the whale's sight, a quest object switched off)
    // stopped every routine; a creature already in play picks them up where it was.
    if (trans && hp > 0 && !Passive())
        ResumeRoutines();
}

void NPCBehaviour::OnDisable() {
    // Switched off with its object, a creature's routines stop; so do its clock timers. (A
    // creature component switched off alone keeps them, as it keeps its routines.)
    if (!gameObject()->activeInHierarchy()) {
        ++state_gen_;
        ++range_gen_;
    }
}

bool NPCBehaviour::Passive() const {
    return obj_interractable_type == InterractableType::Food || !anim_ref;
}

void NPCBehaviour::ResumeRoutines() {
    engine::Animator* a = anim.get();
    const bool animator_kept = a != nullptr && a->keepAnimatorStateOnDisable;
    if (!animator_kept) {
        // The animator went back to its defaults with the object: tell it the state again.
        Idle(state != States::Walk);
        Agrro(Provoked());
        AttackRange(attack_range_);
    }
    if (!Provoked())
        StartStateTimer();
    StartRangeCheck();
    if (attack_cd_pending_) {
        // The cooldown was cut short with the object. A reset animator attacks again without
        // waiting; one that kept its state waits for the trigger, so run the cooldown again.
        attack_cd_pending_ = false;
        if (animator_kept)
            StartAttackCooldown();
    }
}

void NPCBehaviour::Init() {
    player = IWhale::live;
    if (Passive())
        return;  // passive: no health, no behaviour, eaten like food

    trans = transform();
    hp = max_hp;
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
    anim_ref->Init({AnimationEventRef::Action{engine::Delegate<>::Bind(this, &NPCBehaviour::Attack),
                                              "Attack"}});

    SetState(States::Idle);
    Idle(true);
    enable_to_eat = false;
    if (selfInitialize) {
        block = true;
        return;
    }

    init_time_ = engine::Time::timeAsDouble;
    if (HealthIndicator* bar = OwnBar()) {
        bar->Init();
        bar->value(1.0f);
        bar->Show();
    }
    StopTimers();
    attack_cd_pending_ = false;
    StartStateTimer();
    StartRangeCheck();

    if (DayNightController* cycle = Sea::dayNight_controller.get()) {
        // A reused creature is initialised again: the new connection replaces the old one.
        day_phase_ = cycle->DayPhaseChanged.Connect(this, &NPCBehaviour::ChangeBehaviour);
    }
    ChangeBehaviour();
}

void NPCBehaviour::ChangeBehaviour() {
    bool night = false;
    if (DayNightController* cycle = Sea::dayNight_controller.get())
        night = cycle->currentPhase == DayPhase::Night;
    const float factor = night ? 2.0f : 1.0f;
    calm_down_distance = defaultCalm_down_distance * factor;
    distanceAgressive = defaultDistanceAgressive * factor;
}

// ---- States ------------------------------------------------------------------------------------

void NPCBehaviour::SetState(States val) {
    if (hp <= 0)
        return;
    state = val;
    switch (val) {
        case States::Idle:
            Idle(true);
            Agrro(false);
            speed = 0.0f;
            if (!selfInitialize)
                StartStateTimer();
            break;
        case States::Walk:
            Idle(false);
            Agrro(false);
            speed = walk_speed;
            SetRandomDirection();
            StartStateTimer();
            break;
        case States::Agressive:
            Agrro(true);
            speed = dash_speed;
            if (IWhale* whale = player.get())
                target = whale->transform();
            StopStateTimer();
            break;
        case States::Panic:
            Agrro(true);
            speed = dash_speed;
            SetRandomDirection();
            block = false;
            StopStateTimer();
            break;
    }
}

void NPCBehaviour::ToBattleState() {
    if (!Provoked())
        SetState(coward ? States::Panic : States::Agressive);
}

void NPCBehaviour::ToSimpleState() {
    if (Provoked())
        SetState(States::Idle);
}

void NPCBehaviour::SetRandomDirection() {
    engine::Vector3 d = engine::Random::onUnitSphere();
    d.y = 0.0f;
    direction = d;
    const engine::Vector3 euler = engine::Quaternion::LookRotation(direction).eulerAngles();
    target_rotation = engine::Quaternion::Euler(0.0f, euler.y, 0.0f);
    has_heading_ = true;
}

// ---- Timers ------------------------------------------------------------------------------------

CreatureClock* NPCBehaviour::Clock() const {
    BotController* population = BotController::Instance.get();
    return population != nullptr ? population->creatureClock() : nullptr;
}

void NPCBehaviour::StartStateTimer() {
    // As a routine would: nothing starts on a switched-off or dying creature.
    if (!gameObject()->activeInHierarchy() || isDestroying())
        return;
    const float seconds = engine::Random::Range(min_state_time, max_state_time);
    if (CreatureClock* clock = Clock()) {
        clock->Start(this, CreatureClock::Kind::StateTimer, seconds, state_gen_, clock->Reserve());
        return;
    }
    own_routines_ = true;
    PEL_START_ROUTINE(cr_StateTimer, seconds);
}

void NPCBehaviour::StopStateTimer() {
    ++state_gen_;
    if (own_routines_)
        PEL_STOP_ROUTINE(cr_StateTimer);
}

void NPCBehaviour::StartRangeCheck() {
    if (!gameObject()->activeInHierarchy() || isDestroying())
        return;
    CreatureClock* clock = Clock();
    if (clock == nullptr) {
        own_routines_ = true;
        PEL_START_ROUTINE(cr_CheckRange, -1.0f);
        return;
    }
    // Its place in the order is taken before the first look, which may set a state timer.
    const uint64_t seq = clock->Reserve();
    const uint32_t gen = range_gen_;
    CheckRange();
    if (gen == range_gen_)
        clock->Start(this, CreatureClock::Kind::RangeCheck, kRangeCheckPeriod, gen, seq);
}

void NPCBehaviour::StopTimers() {
    ++state_gen_;
    ++range_gen_;
    StopAllCoroutines();
}

float NPCBehaviour::OnClock(CreatureClock::Kind kind) {
    if (kind == CreatureClock::Kind::StateTimer) {
        StateTimerDone();
        return -1.0f;
    }
    CheckRange();
    return kRangeCheckPeriod;
}

void NPCBehaviour::StateTimerDone() {
    SetState(engine::Random::value() < mobility ? States::Walk : States::Idle);
}

void NPCBehaviour::CheckRange() {
    if (Agrro()) {
        const float d = DistanceToPlayer();
        if (state == States::Agressive)
            AttackRange(d < attack_range);
        if (d > calm_down_distance)
            SetState(States::Idle);
    }
}

engine::Routine NPCBehaviour::cr_StateTimer(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    StateTimerDone();
}

void NPCBehaviour::TakeBackTimer(CreatureClock::Kind kind, float seconds) {
    if (!gameObject()->activeInHierarchy() || isDestroying())
        return;
    own_routines_ = true;
    if (kind == CreatureClock::Kind::StateTimer)
        PEL_START_ROUTINE(cr_StateTimer, seconds);
    else
        PEL_START_ROUTINE(cr_CheckRange, std::max(seconds, 0.0f));
}

engine::Routine NPCBehaviour::cr_CheckRange(float first_wait) {
    if (first_wait >= 0.0f)
        co_await engine::WaitForSeconds{first_wait};
    while (true) {
        CheckRange();
        co_await engine::WaitForSeconds{kRangeCheckPeriod};
    }
}

// ---- Movement ----------------------------------------------------------------------------------

void NPCBehaviour::FixedUpdate() {
    if (hp <= 0)
        return;
    const float dt = engine::Time::fixedDeltaTime;
    // The pose is read once a step: each read walks the parent chain.
    engine::Transform* t = transform();
    if (selfInitialize) {
        if (!block)
            SimpleMove(dt, t->position());
        return;
    }
    engine::Vector3 at = t->position();
    if (const engine::Transform* whale = WhaleBody()) {
        sqrMagnitudeToPlayer = (at - whale->position()).sqrMagnitude();
        if (agressive && sqrMagnitudeToPlayer < distanceAgressive && !Provoked()) {
            SetState(coward ? States::Panic : States::Agressive);
            at = t->position();  // a listener to the new state may have moved it
        }
    }
    if (state == States::Agressive)
        BattleMove(dt, at);
    else
        SimpleMove(dt, at);
}

void NPCBehaviour::SimpleMove(float dt, const engine::Vector3& at) {
    Swim(dt, speed * dt, at);
}

void NPCBehaviour::BattleMove(float dt, const engine::Vector3& at) {
    if (engine::Transform* chased = target.get()) {
        const engine::Vector3 to = chased->position() - at;
        if (to.sqrMagnitude() > 0.0f) {
            target_rotation = engine::Quaternion::LookRotation(to);
            has_heading_ = true;
        }
    }
    Swim(dt, AttackRange() ? 0.0f : dash_speed * dt, at);
}

void NPCBehaviour::Swim(float dt, float distance, const engine::Vector3& at) {
    // The turn, the move and the depth limit make one pose: each transform write goes through
    // the parent chain, so only a changed rotation and one final position are written. Turning
    // leaves the creature where it is, so `at` stays its position.
    engine::Transform* t = transform();
    engine::Quaternion facing = t->rotation();
    if (has_heading_) {  // nothing chosen yet: keep the authored facing
        const engine::Quaternion turned =
            engine::Quaternion::Slerp(facing, target_rotation, dt * rotation_speed);
        if (turned.x != facing.x || turned.y != facing.y || turned.z != facing.z ||
            turned.w != facing.w) {
            t->SetRotation(turned);
            facing = turned;
        }
    }
    const engine::Vector3 from = at;
    engine::Vector3 to = from + facing * engine::Vector3::forward * distance;
    if (KeepsUnderSurface() && to.y > waterLevel - kSurfaceGap)
        to.y = waterLevel - kSurfaceGap;
    if (to.x != from.x || to.y != from.y || to.z != from.z)
        t->SetPosition(to);
}

const engine::Transform* NPCBehaviour::WhaleBody() {
    // The whale is where its transform is; the interface is asked again only when `player`
    // names another whale.
    if (player.id() != whale_id_) {
        whale_id_ = player.id();
        IWhale* whale = player.get();
        whale_body_ = whale != nullptr ? whale->transform() : nullptr;
    }
    return whale_body_.get();
}

float NPCBehaviour::DistanceToPlayer() const {
    IWhale* whale = player.get();
    if (whale == nullptr)
        return 0.0f;
    return (HeadPose().position - whale->position()).magnitude();
}

NPCBehaviour::Pose NPCBehaviour::HeadPose() const {
    const engine::Transform* body = transform();
    const engine::Transform* h = head.get();
    if (h == nullptr)
        return {body->position(), body->rotation()};
    if (h->IsChildOf(*body))
        return {h->position(), h->rotation()};
    // A head set aside by the population: where it sits on this body, as a child would.
    return {body->TransformPoint(h->localPosition), body->rotation() * h->localRotation};
}

// ---- Attack ------------------------------------------------------------------------------------

void NPCBehaviour::StartAttackCooldown() {
    attack_cd_pending_ = true;
    PEL_START_ROUTINE(cr_AttackCD);
}

void NPCBehaviour::Attack() {
    StartAttackCooldown();
    if (IWhale* whale = player.get())
        whale->TakeDamege(damage, this);
    if (!attack_snd.empty()) {
        if (Sounder* s = Sounder::Instance.get())
            s->Play(attack_snd);
    }
}

engine::Routine NPCBehaviour::cr_AttackCD() {
    co_await engine::WaitForSeconds{attack_cd};
    attack_cd_pending_ = false;
    ActivateAttackTrigger();
}

void NPCBehaviour::ActivateAttackTrigger() {
    if (engine::Animator* a = anim.get())
        a->SetTrigger("AttackEnable");
}

// ---- Damage and death --------------------------------------------------------------------------

void NPCBehaviour::TakeDamage(int32_t amount) {
    if (hp <= 0)
        return;
    hp = std::clamp(hp - amount, 0, hp);

    if (!selfInitialize) {
        MonoPull* pool = MonoPull::Instance.get();
        engine::GameObject* obj = pool != nullptr ? pool->Pop("Popup") : nullptr;
        InGamePopup* popup = obj != nullptr ? obj->GetComponent<InGamePopup>() : nullptr;
        if (popup != nullptr) {
            const Pose at = HeadPose();
            popup->Show(at.position, engine::Color::red, "-" + std::to_string(amount), 0.0f);
            engine::Transform* pt = popup->transform();
            pt->SetPosition(pt->position() + at.rotation * engine::Vector3::right * 2.0f +
                            at.rotation * engine::Vector3::up * 2.0f -
                            at.rotation * engine::Vector3::forward * 2.0f);
        }
    }

    if (hp == 0) {
        StopTimers();
        PEL_START_ROUTINE(cr_Die);
        return;
    }

    OnHit.Raise(this);
    if (!hit_snd.empty()) {
        if (Sounder* s = Sounder::Instance.get())
            s->Play(hit_snd);
    }
    if (!selfInitialize) {
        if (HealthIndicator* bar = ShownBar())
            bar->value(static_cast<float>(hp) / static_cast<float>(max_hp));
    }
    ToBattleState();
}

HealthIndicator* NPCBehaviour::OwnBar() const {
    HealthIndicator* bar = indicator.get();
    if (bar == nullptr || !bar->transform()->IsChildOf(*transform()))
        return nullptr;
    return bar;
}

HealthIndicator* NPCBehaviour::ShownBar() {
    if (HealthIndicator* own = OwnBar())
        return own;
    HealthIndicator* model = indicator.get();
    if (model == nullptr)
        return nullptr;
    engine::GameObject* copy = engine::Scene::Get().Instantiate(*model->gameObject(), transform());
    copy->name = model->gameObject()->name;
    HealthIndicator* bar = copy->GetComponent<HealthIndicator>();
    indicator = bar;
    if (bar == nullptr)
        return nullptr;
    // What Init would have done with it; a bar made while the creature's fade-in still runs
    // fades in too, a later one is already fully shown.
    bar->Init();
    bar->value(1.0f);
    if (engine::Time::timeAsDouble - init_time_ < bar->anim_time)
        bar->Show();
    return bar;
}

void NPCBehaviour::SetRoll(float degrees) {
    engine::Transform* t = transform();
    const engine::Vector3 e = t->rotation().eulerAngles();
    t->SetRotation(engine::Quaternion::Euler(e.x, e.y, degrees));
}

engine::Routine NPCBehaviour::cr_Die() {
    HealthIndicator* bar = selfInitialize ? OwnBar() : ShownBar();
    if (bar != nullptr)
        bar->value(0.0f);
    if (engine::Animator* a = anim.get())
        a->Play("Death");
    if (bar != nullptr)
        bar->Hide();
    if (eatable_corpse)
        enable_to_eat = true;
    OnDeath.Raise(this);
    SetRoll(180.0f);

    float t = 0.0f;
    float r = 0.0f;
    while (t < dead_timer) {
        co_await engine::NextFrame{};
        const float dt = engine::Time::deltaTime;
        t += dt;
        engine::Transform* body = transform();
        const engine::Vector3 p = body->position();
        if (p.y < waterLevel - kCorpseDepth)
            body->SetPosition(p + engine::Vector3(0.0f, dt, 0.0f));
        if (r < kRollSeconds) {
            r += dt;
            SetRoll(180.0f * r / kRollSeconds);
        }
        if (t > kRemoveSeconds)
            engine::Scene::Get().Destroy(gameObject());
    }
}

void NPCBehaviour::Death() {
    OnDestroyRequest.Raise(this);
}

// ---- Animator flags ----------------------------------------------------------------------------

void NPCBehaviour::Idle(bool v) {
    if (engine::Animator* a = anim.get())
        a->SetBool("Idle", v);
}

bool NPCBehaviour::Agrro() const {
    if (engine::Animator* a = anim.get(); a != nullptr && a->hasController())
        return a->GetBool("Agrro");
    return agrro_;
}

void NPCBehaviour::Agrro(bool v) {
    agrro_ = v;
    if (engine::Animator* a = anim.get())
        a->SetBool("Agrro", v);
}

bool NPCBehaviour::AttackRange() const {
    if (engine::Animator* a = anim.get(); a != nullptr && a->hasController())
        return a->GetBool("AttackRange");
    return attack_range_;
}

void NPCBehaviour::AttackRange(bool v) {
    attack_range_ = v;
    if (engine::Animator* a = anim.get())
        a->SetBool("AttackRange", v);
}

}  // namespace pelagic
