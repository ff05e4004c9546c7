// The whale. Steers with the stick, dives and rises with the slider under the water surface as
// a hard ceiling, jumps out of the water along its curves, dashes and bites; keeps its four vital
// values moving (energy, hunger and water drain and refill, starvation and creatures hurt), dies
// behind the lose screen and can buy its life back; sleeps at beds; and keeps the list of things
// in its reach, offering a context button for each kind: eat, take, talk, give, recruit or
// breed, sleep. The game scene controller initialises it at start-up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IInterractable.h"
#include "core/IWhale.h"
#include "core/StatType.h"
#include "core/save/ItemList.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "player/PlayerStats.h"
#include "player/WhaleMotion.h"
#include "player/WhaleReach.h"
#include "player/WhaleSurvival.h"
#include "quests/Dialog.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Camera;
class Image;
class Rigidbody;
class Text;
class Transform;
}  // namespace engine

namespace pelagic {

class Ally;
class CD_Button;
class DamagePopup;
class HeigthSlider;
class IEnemy;
class Indicator;
class InterractableSercher;
class NPC;
class NPCBehaviour;
class PopupInfo;
class Res;
struct ResourceItem;
class TransformCurves;

class PlayerController final : public engine::Component, public IWhale {
    PEL_COMPONENT(PlayerController)
    // The parts that hold the whale's logic; the fields they work on stay here.
    friend class WhaleMotion;
    friend class WhaleSurvival;
    friend class WhaleReach;

public:
    // The one live whale; set by Init.
    static inline engine::Handle<PlayerController> instance;
    static PlayerController* Instance() { return instance.get(); }

    // ---- Set-up and shared ----
    engine::Handle<engine::Transform> trans;  // own transform, from Init
    engine::Handle<engine::Rigidbody> rb;     // own body, from Init
    engine::Handle<engine::Animator> anim;    // the whale's state machine; scene-set
    engine::Handle<engine::Camera> camera;    // the game camera; scene-set
    std::unique_ptr<PlayerStats> stats;       // the four vital values, from Init

    // ---- Motion and combat: scene-set tuning ----
    float base_speed{};  // units/s forward at full stick; also units/s up or down at full slider
    float back_speed{};  // units/s backing at full stick
    float rotation_speed{};        // turn factor: degrees/s = (|x| - 0.5)^2 x rotation_speed x 2.5
    float speed_multipler = 1.0f;  // on forward and vertical speed; dash_multipler during a dash
    float dash_multipler{};        // speed factor during a dash, > 0
    float dash_time{};             // seconds of game time a dash lasts
    engine::Handle<TransformCurves> jump_curves;  // the jump's shape; scene-set
    int32_t jump_energy_price{};                  // energy points one jump costs
    int32_t dash_energy_price{};                  // energy points one dash costs
    int32_t attack_energy_price{};  // energy points needed for the attack button to be enabled
    int32_t damage = 5;             // health points one bite takes
    float jump_cd{};                // seconds of cooldown of the jump button
    float attack_cd{};              // seconds of cooldown of the attack button
    float dash_cd{};                // seconds of cooldown of the dash button
    engine::Handle<CD_Button> jump_button;         // scene-set
    engine::Handle<CD_Button> attack_button;       // scene-set
    engine::Handle<CD_Button> dash_button;         // scene-set
    engine::Handle<HeigthSlider> depthController;  // the dive slider; scene-set
    engine::Handle<engine::AudioSource> step_snd;  // looping swim sound, muted when still
    std::string attack_snd;                        // clip name played on a bite; scene-set
    std::string jump_snd;                          // clip name played on a jump; scene-set

    // ---- Motion and combat: run-time state ----
    float waterLevel{};             // world height of the surface, from the water object
    engine::Vector2 joystic_value;  // the stick of the last frame: x turns, y swims, -1..1
    float motion_speed{};           // units/s forward of the last physics step (< 0 backing)
    bool jumping{};                 // a jump is under way; normal motion waits
    bool motionBlock{};             // the jump hit something above the water and falls

    // ---- Survival: scene-set ----
    float normal_energy_consume_time = 1.0f;  // seconds per energy point swimming at base_speed
    float energy_refill_time = 0.1f;          // seconds per energy point regained at rest
    float hunger_consume_time = 2.0f;         // seconds between hunger beats
    float water_consume_time = 5.0f;          // seconds between water beats under water
    // Health lost per hunger beat when starving; also water regained per surface beat.
    int32_t out_of_food_damage = 5;
    engine::Handle<DamagePopup> damage_popup;  // the red screen flash
    engine::Handle<Indicator> hp_indicator;
    engine::Handle<Indicator> enrg_indicator;
    engine::Handle<Indicator> hunger_indicator;
    engine::Handle<Indicator> water_indicator;
    engine::Handle<engine::Button> ressurectionButton;  // on the lose screen
    engine::Handle<PopupInfo> ressurectionPopup;        // shows the refusal text

    // ---- Survival: run-time state ----
    std::map<StatType, engine::Handle<Indicator>> indicators;  // the four bars, from Init
    bool canRessurect{};                                       // the last death can be bought back
    bool hunger_info_popup_enable = true;
    bool health_info_popup_enable = true;

    // ---- Interactions ----
    engine::Handle<InterractableSercher> inter_serch;  // the reach volume; scene-set
    // The context buttons: switching an image's object on or off shows or hides the button.
    // Scene-set.
    engine::Handle<engine::Image> btn_sleep_image;
    engine::Handle<engine::Image> btn_eat_image;
    engine::Handle<engine::Image> btn_ally_image;
    engine::Handle<engine::Image> btn_take_image;
    engine::Handle<engine::Image> btn_talk_image;
    engine::Handle<engine::Image> btn_give_image;
    engine::Handle<engine::Image> btn_give_image_icon;  // from Init: the give button's icon
    engine::Handle<engine::Text> btn_ally_text;         // the ally button's caption; scene-set
    std::string eat_snd;    // clip name played when the whale eats; scene-set
    std::string drink_snd;  // clip name played when the whale drinks; scene-set
    // Seconds without recruiting or breeding refusals after one was shown.
    float ally_info_popup_delay = 15.0f;
    bool ally_info_popup_enable = true;  // a recruiting or breeding refusal may be shown
    // Things in reach, in order of arrival, without duplicates.
    std::vector<engine::Handle<IInterractable>> linked_ojects;
    // The character last found in reach, and its entry of the inventory it wants (none when the
    // whale carries nothing of that kind).
    engine::Handle<NPC> npcToGiveItem;
    ItemRef itemToBeConsumed;

    // Raised with each resource the whale takes; the quest lines count them.
    engine::Event<PlayerController, Res*> resourceWasTaken;

    // Raised with the creature the whale bites or that bites the whale; allies join the fight.
    engine::Event<PlayerController, IEnemy*> OnAttackEnemy;

    // ---- Breeding (defined in PlayerBreeding.cpp) ----
    // A baby of `ally`: the parent breeds no more; the baby, a smaller copy of the parent's
    // template named "Child", appears beside the whale and joins the herd. Returns the baby.
    Ally* MakeBaby(Ally* ally);
    // Waits `time` seconds of game time, then makes a baby with `ally`.
    engine::Routine CrMakeBaby(engine::Handle<Ally> ally, float time);

    // Called by the game scene controller during its start-up. Until then the whale has no
    // stats, and the operations below that need them do nothing.
    void Init();

    // The three action buttons.
    void Jump();
    void Dash();
    void Attack();
    void SetSpeedOfAnimation() {}

    engine::Vector3 position() const override;
    engine::Transform* transform() const override { return Component::transform(); }
    engine::Camera* FollowCamera() const override;
    int32_t StatValue(StatType type) const override;
    engine::Sink<IEnemy*>& AttackEnemyEvent() override { return OnAttackEnemy; }
    bool AboveWater() const;
    bool OnSurface() const;
    PlayerStats* Stats() const { return stats.get(); }

    // Damage from a creature's bite (with the creature) or a fireball (none).
    void TakeDamege(int32_t dmg, IEnemy* sender) override;
    void Death();
    // The lose screen's resurrect button.
    void Ressurection();
    // Back to life for free (a watched video's reward); nothing while the whale lives.
    void RessurectionForReward();
    void RefillStats();
    void OnButtonSleepClicked();
    void Sleep();
    // After a stat upgrade in the shop: new maximum, refilled.
    void StatIncreased(StatType s_type) override;
    void UpdateIndicator(StatType type, int32_t val);
    void HealthWarningTimer();
    void HungerWarningTimer();

    // The reach volume's reports.
    void Interractable_Enter(IInterractable* interractable);
    void Interractable_Exit(IInterractable* interractable);
    void PlaceToSleepFound(IInterractable* sender);
    // What each kind of thing in reach offers; each does nothing for a thing out of reach.
    void EatableFound(IInterractable* sender);
    void AllyFound(IInterractable* ally);
    void ResourceFound(IInterractable* sender);
    void InterlocutorFound(IInterractable* sender);

    // The context buttons, each acting on the first matching thing in reach.
    void Eat();
    void OnButtonTakeClicked();
    void OnButtonTalkClicked();
    void OnButtonGiveClicked();
    void AddAlly();
    // A unit of food eaten from the inventory.
    void EatInventoryFood(const ResourceItem& food) override;

    static constexpr const char* kHealthWarningText = "I feel bad. I need to eat something.";
    static constexpr const char* kHungerWarningText = "I'm hungry";
    static constexpr const char* kRessurectionRefusalText =
        "Sorry, you need to have 5 XP points and have 5 coins to recover.";
    static constexpr const char* kFullInventoryText = "Full Inventory";
    static constexpr const char* kBreedCaption = "Make a baby";
    static constexpr const char* kRecruitCaption = "Add to herd";
    static constexpr const char* kBreedRefusalText = "You must be at lest level {0} to breed";
    static constexpr const char* kRecruitRefusalText =
        "Hi! I wanna help you! But I can't join you, because your level is less than 5. See you "
        "later and good luck!";
    // Gold paid at once for a wanted item, and experience when the character has answered.
    static constexpr int32_t kGiveReward = 20;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void DeathCheck(StatType type, int32_t val);
    // A creature of the population died: an edible corpse in reach is offered at once.
    void CreatureDied(NPCBehaviour* creature);
    void OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog);
    // The player dropped an item: a take button refused for a full inventory may be due now.
    void InventoryItemRemoved();

    engine::Routine cr_DevReport();
    // The whale's own events, raised for its parts.
    void AnnounceAttack(IEnemy* enemy) { OnAttackEnemy.Raise(enemy); }
    void AnnounceTaken(Res* res) { resourceWasTaken.Raise(res); }

    // Where the whale stood when the scene started: the place of resurrection until missions
    // carry their own start positions.
    engine::Vector3 start_position_;
    engine::Quaternion start_rotation_;

    // What the whale listens to elsewhere; each ends with the whale.
    engine::Connection creature_died_;  // the population's deaths
    engine::Connection dialog_finished_;
    engine::Connection item_removed_;  // the inventory's drops
    // Behind the lose screen, from the first death until a resurrection: later hits of the same
    // moment (a bite that also writes health 0, two bites in one frame) add no second death.
    bool dead_ = false;

    WhaleMotion motion_{*this};      // motion and combat
    WhaleSurvival survival_{*this};  // vitals and survival
    WhaleReach reach_{*this};        // reach and interactions
};

}  // namespace pelagic
