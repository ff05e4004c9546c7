// The game scene's root: wakes before every other component and starts the progress store and
// each subsystem in a fixed order, counts play time, pauses and resumes the game and leads to
// the other scenes. Everything else reaches the scene's services through Instance.
#pragma once

#include <cstdint>
#include <string>

#include "core/SceneMoments.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class Text;
}

namespace pelagic {

class AllyController;
class BotController;
class DayNightController;
class DialogController;
class FadeEffect;
class InventoryController;
class MonoPull;
class NPCBehaviour;
class PlayerController;
class PopupInfo;
class WinScreen;
class SideTasksController;
class TaskController;

class MainConroller final : public engine::Component, public SceneMoments {
    PEL_COMPONENT(MainConroller)
public:
    static inline engine::Handle<MainConroller> Instance;

    // Scene-set references. The whale, population, quests, dialogs, herd, inventory and
    // day-night cycle join as their subsystems are built.
    engine::Handle<PlayerController> player;         // the whale
    engine::Handle<BotController> spawn_controller;  // the creature population
    engine::Handle<MonoPull> pull;
    engine::Handle<PopupInfo> popup;    // the general message popup
    engine::Handle<engine::Text> gold;  // the HUD gold counter
    engine::Handle<engine::GameObject> tutorialObj;
    engine::Handle<engine::GameObject> skipButton;
    engine::Handle<engine::GameObject> lose_screen;
    engine::Handle<FadeEffect> fadeEffect;  // the fade through black and blur
    engine::Handle<WinScreen> win_screen;   // opened only by the developer test panel
    engine::Handle<engine::GameObject> lvlUpGameobject;
    engine::Handle<engine::Text> lvlText;
    engine::Handle<engine::Text> xpText;
    engine::Handle<engine::GameObject> water;  // its height is the water surface
    engine::Handle<DayNightController> dayNight_controller;
    engine::Handle<InventoryController> inventoryController;
    engine::Handle<DialogController> dialog_controller;        // presents conversations
    engine::Handle<AllyController> ally_controller;            // the herd
    engine::Handle<TaskController> task_controller;            // the main quest line
    engine::Handle<SideTasksController> sideTasks_controller;  // the side quests
    // 0 loads the stored progress; another value starts at that mission with fresh progress.
    int level = 0;

    // Raised after every advance to the next mission.
    engine::Event<MainConroller> NextLevelStarted;

    engine::GameObject* Water() const { return water.get(); }

    void Pause();
    void Play();
    void Restart();
    void Menu();
    void MenuReset();
    void ToIntro();
    void ResetGame();
    void ClearData();
    // A floating text at a world position, from the pool's "Popup" category.
    void PopupMessage(const engine::Vector3& point, const engine::Color& color,
                      const std::string& message, float showTime);
    // Shows GoldCurrent in the HUD gold counter.
    void ShowGold();

    // ---- Rewards and mission advance ----
    // Pays a creature's reward when it dies (the population's death callback).
    void RewardForKill(NPCBehaviour* sender);
    // Pays the score of an object the whale knocked ("ITEM_HITTED").
    void RewardForHitItem(int32_t score);
    // The next mission: play on, MissionLevel + 1, saved; NextLevelStarted.
    void NextLevel();
    // Back to the highest mission reached (no save, no scene change).
    void LoadLast();
    // A main mission is done: its reward, the highest mission reached, the next mission.
    void MainQuestCompleted();
    // A side quest is done: its reward.
    void SideQuestCompleted();
    // The level-up panel's button.
    void CloseLevelUp();

protected:
    void Awake() override;
    // When this run cannot save (a read-only or unreadable store), the HUD popup says so.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The wake-up steps, each a call of its own, in the order the game needs them.
    void FillSea();
    void RegisterInventory();
    void InitProgress();
    void TakeSideQuestItems();
    void InitPool();
    void InitPopulation();
    void SubscribeRewards();
    void InitWhale();
    void InitDialogs();
    void InitMainQuest();
    void ShowTutorial();
    void InitSideQuests();
    void ActivateDeveloperSettings();
    void InitHerd();

    // Adds `amount` gold, announces a level-up it brings, and floats "+amount" over the whale.
    void PayOut(int32_t amount);
    // On the prologue mission, an ad break every 240 s of play.
    engine::Routine TimeAds();
    // The completion's ad, once nothing holds the world (see WorldHeld).
    void AnnounceQuestCompleted();
    // Whether a conversation or a paused window holds the world.
    bool WorldHeld() const;
    engine::Routine cr_AnnounceAfterDialog();
};

}  // namespace pelagic
