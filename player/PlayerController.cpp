/*
 * Sets up the whale's shared state and hands the actual work to three parts, motion_, survival_
 * and reach_, which are built with a reference to this object and reach its private members as
 * friends. Init creates the stats, hooks up the bars and the reach volume and starts the survival
 * routines; Start connects to the dialogs and the inventory. After that, engine callbacks, buttons
 * and events come in through the one-line methods here. Stat changes come back the same way: the
 * stats raise them, and UpdateIndicator and DeathCheck pass them to survival_.
 */
#include "player/PlayerController.h"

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

// Null when the handle is empty, so Start checks the result before connecting.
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
    PEL_METHOD(r, RessurectionForReward);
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
    // Set first, so whatever runs later in Init can already find the whale through Instance(). A
    // second whale's Init would take the handle over.
    instance = this;
    live = this;
    trans = transform();
    rb = GetComponent<engine::Rigidbody>();
    if (engine::Image* give = btn_give_image.get()) {
        engine::Transform* button = give->transform();
        // The icon is the button's second child, index 1, so at least two children are needed;
        // with fewer, the icon handle keeps the value it had.
        if (button->childCount() > 1)
            btn_give_image_icon = button->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    }
    linked_ojects.clear();
    // Filled before the UpdateIndicator calls below, which set the bars for the first time.
    indicators = {{StatType::health, hp_indicator},
                  {StatType::energy, enrg_indicator},
                  {StatType::hunger, hunger_indicator},
                  {StatType::water, water_indicator}};
    // Until this object exists, StatValue answers 0 and Stats() gives null, so everything below
    // that reads a stat has to stay after it.
    stats = std::make_unique<PlayerStats>(
        StaticData::GetStatValue(StatType::health), StaticData::GetStatValue(StatType::energy),
        StaticData::GetStatValue(StatType::hunger), StaticData::GetStatValue(StatType::water));
    // A change raised by the stats reaches both the bars and the death check, so code that writes
    // a stat through them need not call either one itself.
    stats->OnValueChanged.Subscribe(this, &PlayerController::UpdateIndicator);
    stats->OnValueChanged.Subscribe(this, &PlayerController::DeathCheck);
    // The bars start from the stats too, numbers included, before the first change.
    for (StatType type : {StatType::health, StatType::energy, StatType::hunger, StatType::water})
        UpdateIndicator(type, stats->GetCurrentValue(type));
    // From here on, things entering or leaving the reach volume arrive at Interractable_Enter and
    // Interractable_Exit, once per thing however many colliders it has.
    if (InterractableSercher* reach = inter_serch.get()) {
        reach->Init(
            engine::Delegate<IInterractable*>::Bind(this, &PlayerController::Interractable_Enter),
            engine::Delegate<IInterractable*>::Bind(this, &PlayerController::Interractable_Exit));
    }
    // The survival routines decide at once whether the whale is at the surface, before the
    // first frame's start would take the surface height.
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
    // The world pose is kept as it stands during Init, since the whale moves away from it once
    // play begins.
    start_position_ = transform()->position();
    start_rotation_ = transform()->rotation();
    // The survival routines start only now because they work on what was prepared above: the
    // stats, the bars and the surface height.
    StartCoroutine("cr_EnergyConsume", survival_.cr_EnergyConsume());
    StartCoroutine("cr_HungerConsume", survival_.cr_HungerConsume());
    StartCoroutine("cr_WaterConsume", survival_.cr_WaterConsume());
    StartCoroutine("cr_HungerWarning", survival_.cr_HungerWarning());
    StartCoroutine("cr_HealthWarning", survival_.cr_HealthWarning());
    // Each button is optional; a missing one skips just its own cooldown set-up.
    if (CD_Button* b = jump_button.get())
        b->Init(jump_cd);
    if (CD_Button* b = attack_button.get())
        b->Init(attack_cd);
    if (CD_Button* b = dash_button.get())
        b->Init(dash_cd);
    // The connection is kept in a member, so listening to the population's deaths is tied to this
    // whale's lifetime.
    if (BotController* population = BotController::Instance.get())
        creature_died_ = population->OnDeath.Connect(this, &PlayerController::CreatureDied);
    // The position report runs only in development builds and reporting headless runs; elsewhere
    // the routine is never started.
    if (engine::DevBuild::IsDevelopment() || engine::HeadlessRunner::Reporting())
        PEL_START_ROUTINE(cr_DevReport);
}

// Connects to the dialogs and the inventory, each only if present. Without a dialog controller
// OnDialogFinished gets no calls from it, and without an inventory a drop does not lead to
// InventoryItemRemoved.
void PlayerController::Start() {
    if (DialogController* dialogs = Dialogs())
        dialog_finished_ =
            dialogs->DialogFinished.Connect(this, &PlayerController::OnDialogFinished);
    if (InventoryController* inventory = InventoryController::Instance.get())
        item_removed_ =
            inventory->ItemRemoved.Connect(this, &PlayerController::InventoryItemRemoved);
    // Reads the surface height again, replacing the one Init took; without a water object the
    // earlier value stands. It is not followed in this class afterwards, so water moved later
    // needs waterLevel written again.
    if (engine::GameObject* water = Sea::Water())
        waterLevel = water->transform()->position().y;
    // Motion starts unblocked, whatever value the reflected field held before.
    motionBlock = false;
}

engine::Camera* PlayerController::FollowCamera() const {
    return camera.get();
}

// Callable before Init: without stats each type reads 0, which a caller can't tell from a stat
// that has run out.
int32_t PlayerController::StatValue(StatType type) const {
    return stats ? stats->GetCurrentValue(type) : 0;
}

Vector3 PlayerController::position() const {
    return transform()->position();
}

// Strictly above: a whale exactly at waterLevel is not above water.
bool PlayerController::AboveWater() const {
    return position().y > waterLevel;
}

// Takes in the half unit below the surface and has no upper limit, so a whale in mid-jump counts
// too. With waterLevel 10, a height of 9.5 is on the surface but not above water, and 9.4 is
// neither. CameraUnderwater uses the same half unit, so the two agree as long as both hold the
// same water height.
bool PlayerController::OnSurface() const {
    return position().y >= waterLevel - 0.5f;
}

// ---- Motion and combat (WhaleMotion) ---------------------------------------------------

void PlayerController::Update() {
    // Motion is split between the frame and the physics step; both halves share the state in this
    // object's fields, such as joystic_value and motion_speed.
    motion_.Update();
}

void PlayerController::FixedUpdate() {
    motion_.FixedUpdate();
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    motion_.OnCollisionEnter(collision);
}

void PlayerController::Jump() {
    motion_.Jump();
}

void PlayerController::Dash() {
    motion_.Dash();
}

void PlayerController::Attack() {
    motion_.Attack();
}

// ---- Vitals and survival (WhaleSurvival) -----------------------------------------------

void PlayerController::HealthWarningTimer() {
    survival_.HealthWarningTimer();
}

void PlayerController::HungerWarningTimer() {
    survival_.HungerWarningTimer();
}

// Called from two sides: directly by Init for the first display, and by the stats' change event
// afterwards. The value passed is the stat's current value, not the difference.
void PlayerController::UpdateIndicator(StatType type, int32_t val) {
    survival_.UpdateIndicator(type, val);
}

// Subscribed to the stats' change event in Init, so it sees changes to all four stats and has to
// tell them apart by type.
void PlayerController::DeathCheck(StatType type, int32_t val) {
    survival_.DeathCheck(type, val);
}

// The sender may be null, as for a fireball, so it must be checked before use.
void PlayerController::TakeDamege(int32_t dmg, IEnemy* sender) {
    survival_.TakeDamege(dmg, sender);
}

void PlayerController::Death() {
    survival_.Death();
}

void PlayerController::Ressurection() {
    survival_.Ressurection();
}

void PlayerController::RessurectionForReward() {
    survival_.RessurectionForReward();
}

void PlayerController::RefillStats() {
    survival_.RefillStats();
}

void PlayerController::StatIncreased(StatType s_type) {
    survival_.StatIncreased(s_type);
}

void PlayerController::OnButtonSleepClicked() {
    survival_.OnButtonSleepClicked();
}

void PlayerController::Sleep() {
    survival_.Sleep();
}

// ---- Reach and interactions (WhaleReach) ------------------------------------------------

void PlayerController::Interractable_Enter(IInterractable* interractable) {
    reach_.Interractable_Enter(interractable);
}

void PlayerController::Interractable_Exit(IInterractable* interractable) {
    reach_.Interractable_Exit(interractable);
}

void PlayerController::EatableFound(IInterractable* sender) {
    reach_.EatableFound(sender);
}

void PlayerController::ResourceFound(IInterractable* sender) {
    reach_.ResourceFound(sender);
}

void PlayerController::InterlocutorFound(IInterractable* sender) {
    reach_.InterlocutorFound(sender);
}

void PlayerController::PlaceToSleepFound(IInterractable* sender) {
    reach_.PlaceToSleepFound(sender);
}

void PlayerController::AllyFound(IInterractable* ally) {
    reach_.AllyFound(ally);
}

// Runs for deaths anywhere in the population, not just for creatures in reach.
void PlayerController::CreatureDied(NPCBehaviour* creature) {
    reach_.CreatureDied(creature);
}

void PlayerController::Eat() {
    reach_.Eat();
}

void PlayerController::EatInventoryFood(const ResourceItem& food) {
    reach_.EatInventoryFood(food);
}

void PlayerController::OnButtonTakeClicked() {
    reach_.OnButtonTakeClicked();
}

void PlayerController::OnButtonTalkClicked() {
    reach_.OnButtonTalkClicked();
}

void PlayerController::OnButtonGiveClicked() {
    reach_.OnButtonGiveClicked();
}

void PlayerController::AddAlly() {
    reach_.AddAlly();
}

// Connected in Start to the dialog controller's DialogFinished event, whose arguments it passes on
// unchanged.
void PlayerController::OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog) {
    reach_.OnDialogFinished(npc, type, dialog);
}

void PlayerController::InventoryItemRemoved() {
    reach_.InventoryItemRemoved();
}

// ---- Development builds and reporting headless runs
// --------------------------------------------------------------------

// A line every few seconds of game time with where the whale is and how it is doing.
engine::Routine PlayerController::cr_DevReport() {
    while (true) {
        // The wait comes first, so the first line appears after 5 seconds of game time, and a run
        // shorter than that prints none.
        co_await engine::WaitForSeconds{5.0f};
        const Vector3 p = position();
        // Gives current and maximum together, such as 80/100. The stats are used without a check
        // because Init creates them before it starts this routine.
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
