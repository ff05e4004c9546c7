#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/IEnemy.h"
#include "core/Sea.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "creatures/Ally.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Food.h"
#include "items/InventoryController.h"
#include "items/Res.h"
#include "items/ResourceItem.h"
#include "items/ResourceManager.h"
#include "player/CD_Button.h"
#include "player/HeigthSlider.h"
#include "player/InterractableSercher.h"
#include "player/TransformCurves.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "ui/DamagePopup.h"
#include "ui/InGamePopup.h"
#include "ui/Indicator.h"
#include "ui/PopupInfo.h"
#include "world/DayNightController.h"

namespace pelagic {

using engine::Vector3;

namespace {

DialogController* Dialogs() {
    return Sea::dialog_controller.get();
}

}  // namespace

PEL_REGISTER_COMPONENT(PlayerController)
void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& r) {
    PEL_FIELD(r, trans);
    PEL_FIELD(r, rb);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, camera);
    PEL_FIELD(r, base_speed);
    PEL_FIELD(r, back_speed);
    PEL_FIELD(r, rotation_speed);
    PEL_FIELD(r, speed_multipler);
    PEL_FIELD(r, dash_multipler);
    PEL_FIELD(r, dash_time);
    PEL_FIELD(r, jump_curves);
    PEL_FIELD(r, jump_energy_price);
    PEL_FIELD(r, dash_energy_price);
    PEL_FIELD(r, attack_energy_price);
    PEL_FIELD(r, damage);
    PEL_FIELD(r, jump_cd);
    PEL_FIELD(r, attack_cd);
    PEL_FIELD(r, dash_cd);
    PEL_FIELD(r, jump_button);
    PEL_FIELD(r, attack_button);
    PEL_FIELD(r, dash_button);
    PEL_FIELD(r, depthController);
    PEL_FIELD(r, step_snd);
    PEL_FIELD(r, attack_snd);
    PEL_FIELD(r, jump_snd);
    PEL_FIELD(r, waterLevel);
    PEL_FIELD(r, joystic_value);
    PEL_FIELD(r, motion_speed);
    PEL_FIELD(r, jumping);
    PEL_FIELD(r, motionBlock);
    PEL_FIELD(r, normal_energy_consume_time);
    PEL_FIELD(r, energy_refill_time);
    PEL_FIELD(r, hunger_consume_time);
    PEL_FIELD(r, water_consume_time);
    PEL_FIELD(r, out_of_food_damage);
    PEL_FIELD(r, damage_popup);
    PEL_FIELD(r, hp_indicator);
    PEL_FIELD(r, enrg_indicator);
    PEL_FIELD(r, hunger_indicator);
    PEL_FIELD(r, water_indicator);
    PEL_FIELD(r, ressurectionButton);
    PEL_FIELD(r, ressurectionPopup);
    PEL_FIELD(r, canRessurect);
    PEL_FIELD(r, hunger_info_popup_enable);
    PEL_FIELD(r, health_info_popup_enable);
    PEL_FIELD(r, inter_serch);
    PEL_FIELD(r, btn_sleep_image);
    PEL_FIELD(r, btn_eat_image);
    PEL_FIELD(r, btn_ally_image);
    PEL_FIELD(r, btn_take_image);
    PEL_FIELD(r, btn_talk_image);
    PEL_FIELD(r, btn_give_image);
    PEL_FIELD(r, btn_give_image_icon);
    PEL_FIELD(r, btn_ally_text);
    PEL_FIELD(r, eat_snd);
    PEL_FIELD(r, drink_snd);
    PEL_FIELD(r, ally_info_popup_delay);
    PEL_FIELD(r, ally_info_popup_enable);
    PEL_FIELD(r, npcToGiveItem);
    PEL_METHOD(r, Jump);
    PEL_METHOD(r, Dash);
    PEL_METHOD(r, Attack);
    PEL_METHOD(r, SetSpeedOfAnimation);
    PEL_METHOD(r, Death);
    PEL_METHOD(r, Ressurection);
    PEL_METHOD(r, RefillStats);
    PEL_METHOD(r, OnButtonSleepClicked);
    PEL_METHOD(r, Sleep);
    PEL_METHOD(r, StatIncreased);
    PEL_METHOD(r, HealthWarningTimer);
    PEL_METHOD(r, HungerWarningTimer);
    PEL_METHOD(r, Eat);
    PEL_METHOD(r, OnButtonTakeClicked);
    PEL_METHOD(r, OnButtonTalkClicked);
    PEL_METHOD(r, OnButtonGiveClicked);
    PEL_METHOD(r, AddAlly);
}

// ---- Set-up --------------------------------------------------------------------------------

void PlayerController::Init() {
    instance = this;
    live = this;
    trans = transform();
    rb = GetComponent<engine::Rigidbody>();
    if (engine::Image* give = btn_give_image.get()) {
        engine::Transform* button = give->transform();
        if (button->childCount() > 1)
            btn_give_image_icon = button->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    }
    linked_ojects.clear();
    indicators = {{StatType::health, hp_indicator},
                  {StatType::energy, enrg_indicator},
                  {StatType::hunger, hunger_indicator},
                  {StatType::water, water_indicator}};
    stats = std::make_unique<PlayerStats>(
        StaticData::GetStatValue(StatType::health), StaticData::GetStatValue(StatType::energy),
        StaticData::GetStatValue(StatType::hunger), StaticData::GetStatValue(StatType::water));
    stats->OnValueChanged.Subscribe(this, &PlayerController::UpdateIndicator);
    stats->OnValueChanged.Subscribe(this, &PlayerController::DeathCheck);
    // The bars start from the stats too, numbers included, before the first change.
    for (StatType type : {StatType::health, StatType::energy, StatType::hunger, StatType::water})
        UpdateIndicator(type, stats->GetCurrentValue(type));
    if (InterractableSercher* reach = inter_serch.get()) {
        reach->Init(
            engine::Delegate<IInterractable*>::Bind(this, &PlayerController::Interractable_Enter),
            engine::Delegate<IInterractable*>::Bind(this, &PlayerController::Interractable_Exit));
    }
    // The survival routines decide at once whether the whale is at the surface, before the
    // first frame's start would take the surface height.
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
    start_position_ = transform()->position();
    start_rotation_ = transform()->rotation();
    PEL_START_ROUTINE(cr_EnergyConsume);
    PEL_START_ROUTINE(cr_HungerConsume);
    PEL_START_ROUTINE(cr_WaterConsume);
    PEL_START_ROUTINE(cr_HungerWarning);
    PEL_START_ROUTINE(cr_HealthWarning);
    if (CD_Button* b = jump_button.get())
        b->Init(jump_cd);
    if (CD_Button* b = attack_button.get())
        b->Init(attack_cd);
    if (CD_Button* b = dash_button.get())
        b->Init(dash_cd);
    if (BotController* population = BotController::Instance.get())
        creature_died_ = population->OnDeath.Connect(this, &PlayerController::CreatureDied);
    if (engine::DevBuild::IsDevelopment() || engine::HeadlessRunner::Reporting())
        PEL_START_ROUTINE(cr_DevReport);
}

void PlayerController::Start() {
    if (DialogController* dialogs = Dialogs())
        dialog_finished_ =
            dialogs->DialogFinished.Connect(this, &PlayerController::OnDialogFinished);
    if (InventoryController* inventory = InventoryController::Instance.get())
        item_removed_ =
            inventory->ItemRemoved.Connect(this, &PlayerController::InventoryItemRemoved);
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
    motionBlock = false;
}

engine::Camera* PlayerController::FollowCamera() const {
    return camera.get();
}

Vector3 PlayerController::position() const {
    return transform()->position();
}

bool PlayerController::AboveWater() const {
    return position().y > waterLevel;
}

bool PlayerController::OnSurface() const {
    return position().y >= waterLevel - 0.5f;
}

// ---- Every frame and every physics step ------------------------------------------------------

void PlayerController::Update() {
    if (!stats)
        return;  // not initialised: a scene without the game scene controller
    GateButton(dash_button.get(), dash_energy_price);
    GateButton(jump_button.get(), jump_energy_price);
    GateButton(attack_button.get(), attack_energy_price);
    if (engine::Time::timeScale == 0.0f) {
        if (engine::AudioSource* s = step_snd.get())
            s->mute = true;
    }
    joystic_value = {engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
    Rotation(engine::Time::deltaTime);
}

void PlayerController::GateButton(CD_Button* button, int32_t energy_price) {
    if (button == nullptr)
        return;
    engine::Button* b = button->button.get();
    if (b == nullptr)
        return;
    if (stats->GetCurrentValue(StatType::energy) < energy_price) {
        b->interactable = false;
    } else if (!button->buttonReset) {
        b->interactable = true;
    }
}

void PlayerController::Rotation(float dt) {
    if (AboveWater())
        return;
    const float x = joystic_value.x;
    if (x == 0.0f || std::abs(x) <= 0.5f)
        return;
    // Half the stick is a dead zone; beyond it the turn grows with the square of the deflection.
    const float a = x > 0.5f ? x - 0.5f : x + 0.5f;
    transform()->Rotate(Vector3::up, std::abs(a) * a * rotation_speed * dt * 2.5f,
                        engine::Space::World);
}

void PlayerController::FixedUpdate() {
    Motion(engine::Time::fixedDeltaTime);
}

void PlayerController::Motion(float dt) {
    if (jumping)
        return;
    engine::Transform* t = transform();
    engine::Animator* animator = anim.get();
    const float v = joystic_value.y;
    Vector3 pos = t->position();
    motion_speed = 0.0f;
    // The surface is a ceiling: no swimming forward above it, no rising through it.
    if (v > 0.2f && !(pos.y > waterLevel)) {
        motion_speed = v * base_speed * speed_multipler;
        if (animator != nullptr)
            animator->SetFloat("Reverse", 1.0f);
    }
    if (v < -0.2f) {
        motion_speed = v * back_speed;
        if (animator != nullptr)
            animator->SetFloat("Reverse", -1.0f);
    }
    const HeigthSlider* slider = depthController.get();
    float rate = base_speed * (slider != nullptr ? slider->value() : 0.0f) * speed_multipler;
    if (rate > 0.0f && pos.y >= waterLevel)
        rate = 0.0f;
    if (engine::AudioSource* s = step_snd.get())
        s->mute = motion_speed == 0.0f;
    pos.y = std::clamp(pos.y + rate * dt, -100.0f, waterLevel);
    // Diving stops on the ground instead of pressing the body into it: held down against a
    // slope, the physics pushed the whale back out along the slope every step and slid it away.
    if (rate < 0.0f)
        pos.y = std::max(pos.y, GroundBelow(t->position(), -rate * dt));
    t->SetPosition(pos);
    t->Translate(Vector3::forward * (motion_speed * dt), engine::Space::Self);
    if (animator != nullptr) {
        animator->SetBool("Moving", joystic_value.x != 0.0f || joystic_value.y != 0.0f);
        float speed = std::clamp(motion_speed / base_speed * 1.2f, 0.9f, 2.0f);
        if (animator->GetCurrentAnimatorStateInfo(0).IsName("Attack1"))
            speed = 1.0f;
        animator->SetFloat("Speed", speed);
    }
}

float PlayerController::GroundBelow(const Vector3& at, float drop) const {
    const auto* body = gameObject()->GetComponent<engine::CapsuleCollider>();
    if (body == nullptr)
        return -std::numeric_limits<float>::infinity();
    // The lying capsule's underside, probed under its middle and under both ends, with a hand
    // of clearance so that the ends of a body on a slope stay out of it too.
    constexpr float kClearance = 0.1f;
    const Vector3 scale = transform()->lossyScale();
    const float below = body->radius * scale.y + kClearance;
    const float half_length = std::max(0.0f, body->height * 0.5f - body->radius) * scale.z;
    const Vector3 ahead = transform()->forward() * half_length;
    static const int ground = engine::LayerMask::GetMask({"Default", "SeaFloor", "Island"});
    float highest = -std::numeric_limits<float>::infinity();
    for (const Vector3& probe : {at, at + ahead, at - ahead}) {
        auto hit = engine::Physics::Raycast(probe, Vector3::down, below + drop, ground);
        if (hit)
            highest = std::max(highest, at.y + (below - hit->distance));
    }
    return highest;
}

// Both of the body's collision reports in one: above the water the jump is blocked and falls;
// during a jump control goes back to normal motion while the jump runs on.
void PlayerController::OnCollisionEnter(const engine::Collision&) {
    if (AboveWater())
        motionBlock = true;
    if (jumping)
        jumping = false;
}

// ---- Jump, dash, attack --------------------------------------------------------------------

void PlayerController::Jump() {
    if (!stats)
        return;
    const float y = position().y;
    if (y < waterLevel - 2.5f || y > waterLevel)
        return;
    if (Sounder* s = Sounder::Instance.get())
        s->Play(jump_snd);
    PEL_START_ROUTINE(cr_Jump);
}

engine::Routine PlayerController::cr_Jump() {
    // Through the indexer, so the price stops at 0 when energy is short.
    (*stats)[StatType::energy] = stats->GetCurrentValue(StatType::energy) - jump_energy_price;
    jumping = true;
    float t = 0.0f;
    const Vector3 take_off = transform()->eulerAngles();
    const TransformCurves* curves = jump_curves.get();
    const float duration = curves != nullptr ? curves->time : 0.0f;
    while (t < duration) {
        co_await engine::NextFrame{};
        const float dt = engine::Time::deltaTime;
        t += dt;
        if (motionBlock) {
            // It hit something above the water: the body falls and tumbles for the rest of it.
            if (engine::Rigidbody* body = rb.get()) {
                body->useGravity = true;
                body->constraints = engine::RigidbodyConstraints::None;
            }
            continue;
        }
        curves = jump_curves.get();
        if (curves == nullptr)
            break;
        const float n = t / duration;
        engine::Transform* tr = transform();
        tr->Translate(curves->GetPosition(n) * dt, engine::Space::Self);
        tr->SetEulerAngles(take_off + curves->GetRotation(n));
    }
    transform()->SetEulerAngles(take_off);
    if (engine::Rigidbody* body = rb.get()) {
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        // A fall under gravity would otherwise carry on for ever once gravity is off again.
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    motionBlock = false;
    if (AboveWater()) {
        // Stranded: normal motion stays off and the whale dies.
        Invoke("Death", 2.0f);
    } else {
        jumping = false;
    }
}

void PlayerController::Dash() {
    if (!stats)
        return;
    if (stats->GetCurrentValue(StatType::energy) < dash_energy_price)
        return;
    (*stats)[StatType::energy] = stats->GetCurrentValue(StatType::energy) - dash_energy_price;
    PEL_START_ROUTINE(cr_DashCD);
}

// A dash started during another remembers the raised factor and puts that back at its end.
engine::Routine PlayerController::cr_DashCD() {
    const float remembered = speed_multipler;
    speed_multipler = dash_multipler;
    co_await engine::WaitForSeconds{dash_time};
    speed_multipler = remembered;
}

void PlayerController::Attack() {
    IInterractable* target = nullptr;
    for (auto it = linked_ojects.rbegin(); it != linked_ojects.rend(); ++it) {
        IInterractable* thing = it->get();
        if (thing != nullptr && thing->interractale_type() == InterractableType::Enemy) {
            target = thing;
            break;
        }
    }
    // The bite shows and sounds also when it meets nothing.
    if (engine::Animator* a = anim.get())
        a->SetTrigger("Attack");
    if (Sounder* s = Sounder::Instance.get())
        s->Play(attack_snd);
    auto* enemy = dynamic_cast<IEnemy*>(target);
    if (enemy == nullptr)
        return;
    int32_t bite = damage;
    // Critical bites from level 21 on: one in five does double damage.
    if (StaticData::PlayerLevel > 20 && engine::Random::Value01Exclusive() < 0.2f)
        bite *= 2;
    enemy->TakeDamage(bite);
    OnAttackEnemy.Raise(enemy);
}

// ---- Survival ------------------------------------------------------------------------------

engine::Routine PlayerController::cr_EnergyConsume() {
    // One accumulator: time beyond a threshold is dropped at each step.
    float t = 0.0f;
    while (true) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime;
        if (motion_speed == 0.0f) {
            if (t > energy_refill_time) {
                stats->Incriment(StatType::energy);
                t = 0.0f;
            }
        } else if (t > normal_energy_consume_time / (std::abs(motion_speed) / base_speed)) {
            stats->Decriment(StatType::energy);
            t = 0.0f;
        }
    }
}

engine::Routine PlayerController::cr_HungerConsume() {
    while (true) {
        co_await engine::WaitForSeconds{hunger_consume_time};
        if (stats->GetCurrentValue(StatType::hunger) > 0) {
            stats->Decriment(StatType::hunger);
            if (Indicator* bar = hunger_indicator.get())
                bar->Panic(false);
        } else {
            // Starving hurts also during a dialog.
            stats->AddValue(StatType::health, -out_of_food_damage);
            if (Indicator* bar = hunger_indicator.get())
                bar->Panic(true);
        }
    }
}

engine::Routine PlayerController::cr_WaterConsume() {
    while (true) {
        // Decided before the wait, applied after it.
        const bool surface = OnSurface();
        const bool low = stats->GetCurrentValue(StatType::water) < 20;
        co_await engine::WaitForSeconds{surface ? 0.1f : water_consume_time};
        if (Indicator* bar = water_indicator.get())
            bar->Panic(low);
        if (low) {
            if (DamagePopup* flash = damage_popup.get())
                flash->Show();
        }
        stats->AddValue(StatType::water, surface ? out_of_food_damage : -1);
        if (stats->GetCurrentValue(StatType::water) == 0)
            Death();
    }
}

engine::Routine PlayerController::cr_HealthWarning() {
    while (true) {
        const float max = static_cast<float>(stats->GetMaxValue(StatType::health));
        const float current = static_cast<float>(stats->GetCurrentValue(StatType::health));
        if (health_info_popup_enable && max / 5.0f > current) {
            if (PopupInfo* popup = Sea::popup.get())
                popup->Show(kHealthWarningText);
            health_info_popup_enable = false;
            Invoke("HealthWarningTimer", 60.0f);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

engine::Routine PlayerController::cr_HungerWarning() {
    while (true) {
        const float max = static_cast<float>(stats->GetMaxValue(StatType::hunger));
        const float current = static_cast<float>(stats->GetCurrentValue(StatType::hunger));
        if (hunger_info_popup_enable && max / 7.0f > current) {
            if (PopupInfo* popup = Sea::popup.get())
                popup->Show(kHungerWarningText);
            hunger_info_popup_enable = false;
            Invoke("HungerWarningTimer", 60.0f);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

void PlayerController::HealthWarningTimer() {
    health_info_popup_enable = true;
}

void PlayerController::HungerWarningTimer() {
    hunger_info_popup_enable = true;
}

void PlayerController::UpdateIndicator(StatType type, int32_t val) {
    auto it = indicators.find(type);
    if (it == indicators.end())
        return;
    Indicator* bar = it->second.get();
    const int32_t max = stats->GetMaxValue(type);
    if (bar != nullptr && max > 0) {
        bar->Value(static_cast<float>(val) / static_cast<float>(max));
        bar->SetNumbers(val, max);
    }
}

void PlayerController::DeathCheck(StatType type, int32_t val) {
    if (type == StatType::health && val <= 0)
        Death();
}

void PlayerController::TakeDamege(int32_t dmg, IEnemy* sender) {
    if (!stats)
        return;
    if (!PlayerInDialog())
        (*stats)[StatType::health] = stats->GetCurrentValue(StatType::health) - dmg;
    if (stats->GetCurrentValue(StatType::health) <= 0)
        Death();
    // Allies turn on the attacker.
    if (sender != nullptr)
        OnAttackEnemy.Raise(sender);
    if (DamagePopup* flash = damage_popup.get())
        flash->Show();
}

void PlayerController::Death() {
    // One death pauses once and asks for one ad, however many hits brought it.
    if (dead_)
        return;
    dead_ = true;
    if (engine::AudioSource* s = step_snd.get())
        s->mute = true;
    if (Sea::controller) {
        if (engine::GameObject* screen = Sea::lose_screen.get())
            screen->SetActive(true);
        Sea::Pause();
    } else {
        engine::Time::timeScale = 0.0f;
    }
    if (engine::Button* b = ressurectionButton.get())
        b->interactable = true;
    canRessurect = StaticData::GoldCurrent >= 5 && StaticData::ExperienceWhole() > 4;
    AnnounceDeath(canRessurect);
}

void PlayerController::Ressurection() {
    if (!stats)
        return;
    if (!canRessurect) {
        // The game is paused: the refusal counts down on unscaled time.
        if (PopupInfo* popup = ressurectionPopup.get())
            popup->ShowTimeIndependent(kRessurectionRefusalText);
        return;
    }
    dead_ = false;
    const bool game = static_cast<bool>(Sea::controller);
    if (game) {
        Sea::Play();
        if (engine::GameObject* screen = Sea::lose_screen.get())
            screen->SetActive(false);
    } else {
        engine::Time::timeScale = 1.0f;
    }
    RefillStats();
    // A fifth of the gold, of the whole experience and of every stat level is the price.
    StaticData::GoldCurrent -= engine::Mathf::RoundToInt(StaticData::GoldCurrent * 0.2f);
    if (game)
        Sea::ShowGold();
    const int32_t whole = StaticData::ExperienceWhole();
    const int32_t left = whole - engine::Mathf::RoundToInt(whole * 0.2f);
    StaticData::PlayerLevel = StaticData::LevelFromExperience(left);
    StaticData::GoldTotal = StaticData::ExperienceOnLevel(left);
    for (StatType type : {StatType::energy, StatType::health, StatType::hunger, StatType::water}) {
        auto it = StaticData::StatLevels.find(type);
        if (it != StaticData::StatLevels.end())
            it->second -= engine::Mathf::RoundToInt(it->second * 0.2f);
    }
    // A whale that died stranded after a jump would otherwise never swim again.
    jumping = false;
    motionBlock = false;
    // TODO(main quest line issue): the start position of the current mission from the quest
    // line's startPositions; until then the whale's own start in the scene.
    transform()->SetPositionAndRotation(start_position_, start_rotation_);
    if (engine::Rigidbody* body = rb.get()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    AnnounceRessurection();
}

void PlayerController::RefillStats() {
    if (!stats)
        return;
    for (const auto& [type, level] : StaticData::StatLevels)
        stats->SetCurrentValue(type, stats->GetMaxValue(type));
}

void PlayerController::StatIncreased(StatType s_type) {
    if (!stats)
        return;
    stats->SetMaxValue(s_type, StaticData::GetStatValue(s_type));
    (*stats)[s_type] = StaticData::GetStatValue(s_type);
}

void PlayerController::OnButtonSleepClicked() {
    if (!AnyInReach(InterractableType::PlaceToSleep)) {
        SetButtonShown(btn_sleep_image, false);
        return;
    }
    // TODO(scene flow and screens issue): start the game scene controller's blur-and-fade
    // effect here.
    if (Sounder* s = Sounder::Instance.get())
        s->Play("sleep");
    Invoke("Sleep", 1.5f);
}

void PlayerController::Sleep() {
    RefillStats();
    if (DayNightController* day = Sea::dayNight_controller.get())
        day->currentCycleTime += 75.0f;
}

// ---- Reach ---------------------------------------------------------------------------------

void PlayerController::Interractable_Enter(IInterractable* interractable) {
    if (!InReach(interractable))
        linked_ojects.emplace_back(interractable);
    const InterractableType kind = interractable->interractale_type();
    // A herd whale carries its talks as a character but offers only its own button.
    if (IsCharacter(interractable) && kind != InterractableType::Ally)
        InterlocutorFound(interractable);
    switch (kind) {
        case InterractableType::Food:
            EatableFound(interractable);
            break;
        case InterractableType::Ally:
            AllyFound(interractable);
            break;
        case InterractableType::Item:
            ResourceFound(interractable);
            break;
        case InterractableType::PlaceToSleep:
            PlaceToSleepFound(interractable);
            break;
        default:
            break;  // enemies and coins only join the list
    }
}

void PlayerController::Interractable_Exit(IInterractable* interractable) {
    Forget(interractable);
    const InterractableType kind = interractable->interractale_type();
    const std::pair<InterractableType, const engine::Handle<engine::Image>*> buttons[] = {
        {InterractableType::Food, &btn_eat_image},
        {InterractableType::Ally, &btn_ally_image},
        {InterractableType::Item, &btn_take_image},
        {InterractableType::PlaceToSleep, &btn_sleep_image}};
    for (const auto& [button_kind, image] : buttons) {
        if (kind == button_kind && !AnyInReach(button_kind))
            SetButtonShown(*image, false);
    }
    if (kind == InterractableType::NPC ||
        (IsCharacter(interractable) && CharactersInReach().empty())) {
        SetButtonShown(btn_talk_image, false);
        SetButtonShown(btn_give_image, false);
    }
}

void PlayerController::EatableFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    const auto* food = dynamic_cast<const Food*>(sender->GetMB());
    if (food != nullptr && food->enable_to_eat)
        SetButtonShown(btn_eat_image, true);
}

void PlayerController::ResourceFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    Res* res = items.empty() ? nullptr : dynamic_cast<Res*>(items.front()->GetMB());
    InventoryController* inventory = InventoryController::Instance.get();
    if (res == nullptr || inventory == nullptr)
        return;
    // A usable node (a barrel) is used where it stands: nothing of it goes into the inventory.
    if (res->canUsing) {
        SetButtonShown(btn_take_image, true);
        return;
    }
    if (inventory->HasRoomFor(res->resType))
        SetButtonShown(btn_take_image, true);
    else
        ShowPopup(kFullInventoryText);
    inventory->ShowItemName(res->resType);
}

void PlayerController::InterlocutorFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    SetButtonShown(btn_talk_image, true);
    NPC* npc = NpcOf(sender);
    npcToGiveItem = npc;
    itemToBeConsumed = nullptr;
    InventoryController* inventory = InventoryController::Instance.get();
    if (npc == nullptr || inventory == nullptr)
        return;
    for (const ItemRef& entry : inventory->GetPlayerItems()) {
        if (entry && entry->resType == npc->consumeableResource) {
            itemToBeConsumed = entry;
            break;
        }
    }
    if (!itemToBeConsumed || itemToBeConsumed->resType == ResType::NONE)
        return;
    SetButtonShown(btn_give_image, true);
    if (engine::Image* icon = btn_give_image_icon.get()) {
        const ResourceManager* catalogue = ResourceManager::Instance.get();
        icon->SetSprite(catalogue != nullptr ? catalogue->GetResourceIcon(itemToBeConsumed->resType)
                                             : nullptr);
    }
}

void PlayerController::PlaceToSleepFound(IInterractable* sender) {
    if (InReach(sender))
        SetButtonShown(btn_sleep_image, true);
}

void PlayerController::AllyFound(IInterractable* ally) {
    if (!InReach(ally))
        return;
    auto* whale = dynamic_cast<Ally*>(ally->GetMB());
    if (whale == nullptr)
        return;
    const AllyInfo& herd = StaticData::ally_info;
    std::string caption;
    if (whale->ally) {
        if (whale->child_flag)
            return;  // babies and whales that have bred offer nothing
        if (!herd.ChildAllowed()) {
            if (ally_info_popup_enable) {
                ShowPopup(fmt::format(kBreedRefusalText, herd.NextChildLevel()));
                PEL_START_ROUTINE(cr_AllyPopupInfoTimer);
            }
            return;
        }
        caption = kBreedCaption;
    } else {
        if (!herd.AllyAllowed()) {
            if (ally_info_popup_enable) {
                ShowPopup(kRecruitRefusalText);
                PEL_START_ROUTINE(cr_AllyPopupInfoTimer);
            }
            return;
        }
        caption = kRecruitCaption;
    }
    if (engine::Text* text = btn_ally_text.get())
        text->text = caption;
    SetButtonShown(btn_ally_image, true);
}

// One refusal, then silence however often whales come and go.
engine::Routine PlayerController::cr_AllyPopupInfoTimer() {
    ally_info_popup_enable = false;
    co_await engine::WaitForSeconds{ally_info_popup_delay};
    ally_info_popup_enable = true;
}

void PlayerController::CreatureDied(NPCBehaviour* creature) {
    if (creature != nullptr && creature->eatable_corpse)
        EatableFound(creature);
}

// ---- Context buttons -----------------------------------------------------------------------

void PlayerController::Eat() {
    if (!stats)
        return;
    const std::vector<IInterractable*> foods = InReachOfKind(InterractableType::Food);
    if (foods.empty())
        return;
    auto* food = dynamic_cast<Food*>(foods.front()->GetMB());
    if (food == nullptr)
        return;
    const engine::Handle<IInterractable> eaten(foods.front());
    for (const StatValuePair& pair : food->values)
        stats->AddValue(pair.type, pair.value);
    Sounder* sounder = Sounder::Instance.get();
    bool endless = false;
    switch (food->type_of_food) {
        case FoodType::WaterSingle:
            food->Eated();
            if (sounder != nullptr)
                sounder->Play(drink_snd);
            Forget(eaten.get());
            break;
        case FoodType::WaterEndless:
            endless = true;
            if (sounder != nullptr)
                sounder->Play(drink_snd);
            break;
        case FoodType::FoodSingle:
            food->Eated();
            Forget(eaten.get());
            if (sounder != nullptr)
                sounder->Play(eat_snd);
            break;
        case FoodType::FoodEndless:
            endless = true;
            if (sounder != nullptr)
                sounder->Play(eat_snd);
            break;
    }
    if (engine::Animator* a = anim.get())
        a->SetTrigger("Event");
    bool shown = foods.size() > 1;
    if (endless)
        shown = AnyInReach(InterractableType::Food);
    SetButtonShown(btn_eat_image, shown);
}

void PlayerController::EatInventoryFood(const ResourceItem& food) {
    if (!stats)
        return;
    stats->AddValue(StatType::hunger, food.param);
    stats->AddValue(StatType::health, food.param);
    if (Sounder* s = Sounder::Instance.get())
        s->Play(eat_snd);
    if (engine::Animator* a = anim.get())
        a->SetTrigger("Event");
}

void PlayerController::OnButtonTakeClicked() {
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    if (items.empty()) {
        SetButtonShown(btn_take_image, false);
        return;
    }
    auto* res = dynamic_cast<Res*>(items.front()->GetMB());
    if (res != nullptr && res->canUsing) {
        Forget(items.front());
        res->gameObject()->SendMessage("Use");
    } else if (res != nullptr) {
        // The room was checked when the item came into reach; it is not checked again.
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->AddItem(res->resType, res->amountMin);
        Forget(items.front());
        const engine::Handle<Res> taken(res);
        res->WasTaken();
        if (Res* still = taken.get())
            resourceWasTaken.Raise(still);
    }
    SetButtonShown(btn_take_image, items.size() > 1);
    if (Sounder* s = Sounder::Instance.get())
        s->Play("get_loot");
}

void PlayerController::OnButtonTalkClicked() {
    const std::vector<IInterractable*> characters = CharactersInReach();
    if (characters.empty()) {
        SetButtonShown(btn_talk_image, false);
        return;
    }
    NPC* npc = NpcOf(characters.front());
    if (DialogController* dialogs = Dialogs(); dialogs != nullptr && npc != nullptr)
        dialogs->StartDialog(npc);
    Forget(characters.front());
    if (characters.size() <= 1) {
        SetButtonShown(btn_talk_image, false);
        SetButtonShown(btn_give_image, false);
    }
}

void PlayerController::OnButtonGiveClicked() {
    const std::vector<IInterractable*> characters = CharactersInReach();
    if (!characters.empty()) {
        if (NPC* npc = NpcOf(characters.front())) {
            if (DialogController* dialogs = Dialogs())
                dialogs->StartDialogReaction(npc, npc->consumeableResource);
            // The experience follows when the character has answered.
            StaticData::GoldCurrent += kGiveReward;
        }
    }
    SetButtonShown(btn_give_image, false);
}

void PlayerController::AddAlly() {
    const std::vector<IInterractable*> whales = InReachOfKind(InterractableType::Ally);
    Ally* whale = whales.empty() ? nullptr : dynamic_cast<Ally*>(whales.front()->GetMB());
    if (whale != nullptr) {
        AllyInfo& herd = StaticData::ally_info;
        DialogController* dialogs = Dialogs();
        NPC* npc = whale->Npc();
        if (whale->ally) {
            if (dialogs != nullptr && npc != nullptr)
                dialogs->StartMakingBabyDialog(npc);
            herd.ChildCount(herd.ChildCount() + 1);
        } else {
            whale->AddToHerd();
            herd.AllyCount(herd.AllyCount() + 1);
            if (dialogs != nullptr && npc != nullptr)
                dialogs->StartAllyDialog(npc);
        }
    }
    SetButtonShown(btn_ally_image, false);
}

void PlayerController::OnDialogFinished(NPC* npc, DialogType type, Dialog*) {
    if (npc == nullptr)
        return;
    if (type == DialogType::Reaction) {
        const ResType wanted = npc->consumeableResource;
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->RemovePlayerItemOfType(wanted);
        // Straight into the total: a level-up it earns waits for the next gold gain.
        StaticData::GoldTotal += kGiveReward;
        const ResourceManager* catalogue = ResourceManager::Instance.get();
        const std::string* name =
            catalogue != nullptr ? catalogue->GetResourceName(wanted) : nullptr;
        const bool game = static_cast<bool>(Sea::controller);
        if (game) {
            const Vector3 at = npc->IsLive() ? npc->transform()->position() : position();
            InGamePopup::PopupMessage(
                at, engine::Color::white,
                " - " + (name != nullptr ? *name : std::string()) + "\nXP +20\nGOLD +20", 1.0f);
        }
        if (Sounder* s = Sounder::Instance.get())
            s->Play("get_coins");
        if (game)
            Sea::ShowGold();
    } else if (type == DialogType::BabyMaking) {
        // TODO(scene flow and screens issue): the blur-and-fade effect starts here.
        if (npc->IsLive()) {
            if (Ally* partner = npc->GetComponent<Ally>())
                PEL_START_ROUTINE(CrMakeBaby, engine::Handle<Ally>(partner), 2.5f);
        }
    }
}

void PlayerController::InventoryItemRemoved() {
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    if (!items.empty())
        ResourceFound(items.front());
}

bool PlayerController::InReach(const IInterractable* thing) {
    return std::any_of(
        linked_ojects.begin(), linked_ojects.end(),
        [thing](const engine::Handle<IInterractable>& h) { return h && h.get() == thing; });
}

std::vector<IInterractable*> PlayerController::InReachOfKind(InterractableType kind) {
    std::vector<IInterractable*> found;
    for (const engine::Handle<IInterractable>& h : linked_ojects) {
        if (IInterractable* thing = h.get(); thing != nullptr && thing->interractale_type() == kind)
            found.push_back(thing);
    }
    return found;
}

std::vector<IInterractable*> PlayerController::CharactersInReach() {
    std::vector<IInterractable*> found;
    for (const engine::Handle<IInterractable>& h : linked_ojects) {
        if (IInterractable* thing = h.get(); thing != nullptr && IsCharacter(thing))
            found.push_back(thing);
    }
    return found;
}

bool PlayerController::IsCharacter(IInterractable* thing) {
    return thing->interractale_type() == InterractableType::NPC || NpcOf(thing) != nullptr;
}

NPC* PlayerController::NpcOf(IInterractable* thing) {
    if (auto* npc = dynamic_cast<NPC*>(thing))
        return npc;
    engine::Component* mb = thing->GetMB();
    return mb != nullptr ? mb->GetComponent<NPC>() : nullptr;
}

void PlayerController::Forget(const IInterractable* thing) {
    std::erase_if(linked_ojects, [thing](const engine::Handle<IInterractable>& h) {
        return !h || h.get() == thing;
    });
}

void PlayerController::ShowPopup(const std::string& text) {
    if (PopupInfo* popup = Sea::popup.get())
        popup->Show(text);
}

bool PlayerController::AnyInReach(InterractableType kind) {
    std::erase_if(linked_ojects, [](const engine::Handle<IInterractable>& h) { return !h; });
    return std::any_of(
        linked_ojects.begin(), linked_ojects.end(),
        [kind](const engine::Handle<IInterractable>& h) { return h->interractale_type() == kind; });
}

void PlayerController::SetButtonShown(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get())
        i->gameObject()->SetActive(shown);
}

// ---- Development builds and reporting headless runs
// --------------------------------------------------------------------

// A line every few seconds of game time with where the whale is and how it is doing.
engine::Routine PlayerController::cr_DevReport() {
    while (true) {
        co_await engine::WaitForSeconds{5.0f};
        const Vector3 p = position();
        auto stat = [this](StatType type) {
            return fmt::format("{}/{}", stats->GetCurrentValue(type), stats->GetMaxValue(type));
        };
        engine::Log::Info(
            "whale: {:.1f} s at ({:.1f}, {:.1f}, {:.1f}) heading {:.0f}; health {} energy {} "
            "hunger {} water {}{}",
            engine::Time::time, p.x, p.y, p.z, transform()->eulerAngles().y, stat(StatType::health),
            stat(StatType::energy), stat(StatType::hunger), stat(StatType::water),
            jumping ? "; jumping" : "");
    }
}

}  // namespace pelagic
