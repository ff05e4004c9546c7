#include "game/MainConroller.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MonoPull.h"
#include "core/Sea.h"
#include "core/StaticData.h"
#include "creatures/AllyController.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Color.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/DevTestPanel.h"
#include "items/InventoryController.h"
#include "player/PlayerController.h"
#include "quests/DialogController.h"
#include "quests/MissionBox.h"
#include "quests/SideTasksController.h"
#include "quests/TaskController.h"
#include "quests/TutorialController.h"
#include "ui/FadeEffect.h"
#include "ui/InGamePopup.h"
#include "ui/PopupInfo.h"
#include "ui/WinScreen.h"
#include "world/DayNightController.h"

namespace pelagic {

namespace {

// Where the floating "+gold" goes from the whale, in the whale's own axes.
constexpr float kPayPopupUp = 4.0f;
constexpr float kPayPopupForward = 8.0f;
// The completion message: white, 2 s, 3 ahead of the whale and 3 up.
constexpr float kQuestMessageTime = 2.0f;
constexpr float kQuestMessageAhead = 3.0f;
constexpr float kQuestMessageUp = 3.0f;
// Play between two interstitials on the prologue mission, game seconds.
constexpr float kTimeAdsPeriod = 240.0f;
// The highest mission stops rising here.
constexpr int32_t kHighestLevelCap = 100;

}  // namespace

PEL_REGISTER_COMPONENT(MainConroller)
void MainConroller::Reflect(engine::TypeBuilder<MainConroller>& r) {
    r.OnePerScene();
    // Wakes before every other component of the scene.
    r.ExecutionOrder(-1000);
    PEL_FIELD(r, player);
    PEL_FIELD(r, spawn_controller);
    PEL_FIELD(r, pull);
    PEL_FIELD(r, popup);
    PEL_FIELD(r, gold);
    PEL_FIELD(r, tutorialObj);
    PEL_FIELD(r, skipButton);
    PEL_FIELD(r, lose_screen);
    PEL_FIELD(r, fadeEffect);
    PEL_FIELD(r, win_screen);
    PEL_FIELD(r, lvlUpGameobject);
    PEL_FIELD(r, lvlText);
    PEL_FIELD(r, xpText);
    PEL_FIELD(r, water);
    PEL_FIELD(r, dayNight_controller);
    PEL_FIELD(r, inventoryController);
    PEL_FIELD(r, dialog_controller);
    PEL_FIELD(r, ally_controller);
    PEL_FIELD(r, task_controller);
    PEL_FIELD(r, sideTasks_controller);
    PEL_FIELD(r, level);
    PEL_METHOD(r, Pause);
    PEL_METHOD(r, Play);
    PEL_METHOD(r, Restart);
    PEL_METHOD(r, Menu);
    PEL_METHOD(r, MenuReset);
    PEL_METHOD(r, ToIntro);
    PEL_METHOD(r, ResetGame);
    PEL_METHOD(r, ClearData);
    PEL_METHOD(r, NextLevel);
    PEL_METHOD(r, LoadLast);
    PEL_METHOD(r, CloseLevelUp);
}

void MainConroller::Awake() {
    Instance = this;
    FillSea();
    RegisterInventory();
    InitProgress();
    TakeSideQuestItems();
    InitPool();
    InitPopulation();
    SubscribeRewards();
    InitWhale();
    InitDialogs();
    InitMainQuest();
    ShowGold();
    ShowTutorial();
    InitSideQuests();
    ActivateDeveloperSettings();
    InitHerd();
}

// Everything below the controller reaches the scene's services through these.
void MainConroller::FillSea() {
    Sea::controller = this;
    Sea::whale = player;
    Sea::water = water;
    Sea::dayNight_controller = dayNight_controller;
    Sea::popup = popup;
    Sea::dialog_controller = dialog_controller;
    Sea::pull = pull;
    Sea::gold = gold;
    Sea::lose_screen = lose_screen;
    Sea::task_controller = task_controller;
    Sea::main_quest = engine::Handle<IMainQuest>(task_controller.get());
    Sea::sideTasks_controller = sideTasks_controller;
}

// The store reads and replaces the inventory's list from here on.
void MainConroller::RegisterInventory() {
    InventoryController::Instance = inventoryController;
    StaticData::RegisterInventory(engine::Handle<IPlayerItems>(inventoryController.get()));
}

void MainConroller::InitProgress() {
    StaticData::Init(level);
}

// One unit of each side-quest item leaves the inventory at every start of the game scene.
void MainConroller::TakeSideQuestItems() {
    InventoryController* inventory = inventoryController.get();
    if (inventory == nullptr)
        return;
    for (ResType type :
         {ResType::SideQuestFishingNet, ResType::SideQuestGlowingCrystals,
          ResType::SideQuestJellyFish, ResType::SideQuestJewelBox, ResType::SideQuestNecklace,
          ResType::SideQuestPearl, ResType::SideQuestSkeleton, ResType::SideQuestStarFish})
        inventory->RemovePlayerItemOfType(type);
}

void MainConroller::InitPool() {
    if (MonoPull* p = pull.get())
        p->Init();
}

void MainConroller::InitPopulation() {
    if (BotController* c = spawn_controller.get())
        c->Init();
}

// The kill and knocked-item rewards (and the "ITEM_HITTED" subscription they need) join with the
// rewards; nothing pays out before they exist.
void MainConroller::SubscribeRewards() {
    if (BotController* population = spawn_controller.get())
        population->OnDeath.Subscribe(this, &MainConroller::RewardForKill);
    Messenger<int32_t>::AddListener(GameEvents::ITEM_HITTED, this,
                                    &MainConroller::RewardForHitItem);
    // The main and side quests' completion handlers join with the quest lines.
}

void MainConroller::InitWhale() {
    if (PlayerController* p = player.get())
        p->Init();
}

void MainConroller::InitDialogs() {
    if (DialogController* d = dialog_controller.get())
        d->Init();
}

// The quest line counts the population's and the whale's deeds; only this controller knows both.
void MainConroller::InitMainQuest() {
    TaskController* quest = task_controller.get();
    if (quest == nullptr)
        return;
    quest->Init();
    if (BotController* population = spawn_controller.get()) {
        population->OnDeath.Subscribe(quest, &TaskController::CreatureDied);
        population->OnEated.Subscribe(quest, &TaskController::CorpseEated);
        population->OnHit.Subscribe(quest, &TaskController::CreatureHit);
    }
    if (PlayerController* whale = player.get())
        whale->resourceWasTaken.Subscribe(quest, &TaskController::ResourceTaken);
    quest->SetTask(StaticData::MissionLevel, 0);
    quest->OnComplete.Subscribe(this, &MainConroller::MainQuestCompleted);
}

void MainConroller::ShowTutorial() {
    // On mission 1 the tutorial opens at every start; its skip button only for a replay.
    if (StaticData::MissionLevel != 1 || !TutorialController::shownOnFirstMission)
        return;
    if (engine::GameObject* t = tutorialObj.get()) {
        t->SetActive(true);
        if (auto* tutorial = t->GetComponent<TutorialController>())
            tutorial->Show();
    }
    if (engine::GameObject* skip = skipButton.get()) {
        skip->SetActive(engine::KeyValueStore::Default().GetInt("TutorialCompleted", 0) != 0);
    }
}

void MainConroller::InitSideQuests() {
    SideTasksController* side = sideTasks_controller.get();
    if (side == nullptr)
        return;
    side->Init();
    if (BotController* population = spawn_controller.get()) {
        population->OnDeath.Subscribe(side, &SideTasksController::CreatureDied);
        population->OnEated.Subscribe(side, &SideTasksController::CorpseEated);
        population->OnHit.Subscribe(side, &SideTasksController::CreatureHit);
    }
    if (PlayerController* whale = player.get())
        whale->resourceWasTaken.Subscribe(side, &SideTasksController::ResourceTaken);
    side->OnComplete.Subscribe(this, &MainConroller::SideQuestCompleted);
}

// The developer test panel, switched off in the scene, comes on in development builds.
void MainConroller::ActivateDeveloperSettings() {
    if (!engine::DevBuild::IsDevelopment())
        return;
    if (auto* panel = gameObject()->GetComponent<DevTestPanel>())
        panel->SetEnabled(true);
}

void MainConroller::InitHerd() {
    if (AllyController* herd = ally_controller.get())
        herd->Init();
}

// Every 240 s of play on the prologue mission, an ad break.
engine::Routine MainConroller::TimeAds() {
    for (;;) {
        co_await engine::WaitForSeconds{kTimeAdsPeriod};
        Announce(TimedAdBreak);
    }
}

void MainConroller::OnDestroy() {
    if (Sea::controller.get() == this)
        Sea::Clear();
    Messenger<int32_t>::RemoveListener(GameEvents::ITEM_HITTED, this,
                                       &MainConroller::RewardForHitItem);
}

void MainConroller::RewardForKill(NPCBehaviour* sender) {
    if (sender == nullptr)
        return;
    if (engine::DevBuild::IsDevelopment())
        engine::Log::Info("{} was killed", sender->gameObject()->name);
    PayOut(sender->reward);
}

void MainConroller::RewardForHitItem(int32_t score) {
    PayOut(score);
}

void MainConroller::PayOut(int32_t amount) {
    const int32_t level_before = StaticData::PlayerLevel;
    StaticData::AddGold(amount);
    if (StaticData::PlayerLevel > level_before) {
        if (engine::GameObject* panel = lvlUpGameobject.get())
            panel->SetActive(true);
        if (engine::Text* t = lvlText.get())
            t->text = "LEVEL: " + std::to_string(StaticData::PlayerLevel);
        // The experience the new level must exceed; levels past the table reuse its last entry.
        if (engine::Text* t = xpText.get())
            t->text =
                "XP: " + std::to_string(StaticData::ExperienceToLeave(StaticData::PlayerLevel));
        Announce(LevelUpShown);
    }
    ShowGold();
    PlayerController* whale = player.get();
    MonoPull* p = pull.get();
    if (whale == nullptr || p == nullptr)
        return;
    engine::GameObject* obj = p->Pop("Popup");
    auto* floating = obj != nullptr ? obj->GetComponent<InGamePopup>() : nullptr;
    if (floating == nullptr)
        return;
    engine::Transform* w = whale->transform();
    floating->Show(w->position(), engine::Color::yellow, "+" + std::to_string(amount), 0.0f);
    obj->transform()->SetPosition(obj->transform()->position() + w->up() * kPayPopupUp +
                                  w->forward() * kPayPopupForward);
}

void MainConroller::NextLevel() {
    Play();
    StaticData::MissionLevel += 1;
    StaticData::Save();
    if (TaskController* quest = task_controller.get())
        quest->SetTask(StaticData::MissionLevel, 0);
    NextLevelStarted.Raise();
}

void MainConroller::MainQuestCompleted() {
    TaskController* quest = task_controller.get();
    const SubTask* step = quest != nullptr ? quest->Current_task() : nullptr;
    const int32_t r = step != nullptr ? step->reward : 0;
    if (StaticData::MissionLevel == StaticData::HigestLevel &&
        StaticData::MissionLevel < kHighestLevelCap)
        StaticData::HigestLevel += 1;
    if (r > 0) {
        if (PlayerController* whale = player.get()) {
            engine::Transform* w = whale->transform();
            PopupMessage(w->position() + w->forward() * kQuestMessageAhead +
                             engine::Vector3::up * kQuestMessageUp,
                         engine::Color::white, "Quest completed: Gold +" + std::to_string(r),
                         kQuestMessageTime);
        }
    }
    NextLevel();
    StaticData::AddGold(r);
    ShowGold();
    StaticData::Save();
    AnnounceQuestCompleted();
}

// The message floats 3 along the world's forward axis and 3 up from the whale (its place in the
// world: the whale may sit under a parent object).
void MainConroller::SideQuestCompleted() {
    SideTasksController* side = sideTasks_controller.get();
    const SubTask* step = side != nullptr ? side->Current_task() : nullptr;
    const int32_t r = step != nullptr ? step->reward : 0;
    if (PlayerController* whale = player.get()) {
        PopupMessage(
            whale->transform()->position() + engine::Vector3::forward * kQuestMessageAhead +
                engine::Vector3::up * kQuestMessageUp,
            engine::Color::white, "Quest completed +" + std::to_string(r), kQuestMessageTime);
    }
    StaticData::AddGold(r);
    ShowGold();
    StaticData::Save();
    AnnounceQuestCompleted();
}

// A quest is often completed by the end of a conversation, while dialog mode still holds the
// world. An ad shown then would find the game paused and give that back when it closes, after
// the dialog has already let the world go: the game would stay frozen with nothing on screen. The
// completion's ad waits until nothing holds the world: no dialog, no paused window.
bool MainConroller::WorldHeld() const {
    const DialogController* dialogs = dialog_controller.get();
    return (dialogs != nullptr && dialogs->PlayerInDialog()) || engine::Time::timeScale == 0.0f;
}

void MainConroller::AnnounceQuestCompleted() {
    if (!WorldHeld()) {
        Announce(QuestCompleted);
        return;
    }
    PEL_START_ROUTINE(cr_AnnounceAfterDialog);
}

engine::Routine MainConroller::cr_AnnounceAfterDialog() {
    do {
        co_await engine::NextFrame{};
    } while (WorldHeld());
    Announce(QuestCompleted);
}

void MainConroller::LoadLast() {
    StaticData::MissionLevel = StaticData::HigestLevel;
}

void MainConroller::CloseLevelUp() {
    if (engine::GameObject* panel = lvlUpGameobject.get())
        panel->SetActive(false);
}

// The first frame is an ad break; the prologue mission has one every 240 s of play.
void MainConroller::Start() {
    Announce(GameSceneStarted);
    if (StaticData::MissionLevel == 0)
        PEL_START_ROUTINE(TimeAds);
    const std::string problem = StaticData::SaveProblem();
    if (problem.empty())
        return;
    if (PopupInfo* p = popup.get())
        p->ShowTimeIndependent(problem);
}

void MainConroller::Update() {
    StaticData::sessionDuration += engine::Time::deltaTime;
}

void MainConroller::ShowGold() {
    if (engine::Text* g = gold.get())
        g->text = std::to_string(StaticData::GoldCurrent);
}

void MainConroller::Pause() {
    engine::Time::timeScale = 0.0f;
}

void MainConroller::Play() {
    engine::Time::timeScale = 1.0f;
    ShowGold();
}

void MainConroller::Restart() {
    Play();
    StaticData::Save();
    engine::Scene::Get().LoadScene("game");
}

void MainConroller::Menu() {
    Play();
    StaticData::Save();
    engine::Scene::Get().LoadScene("menu");
}

void MainConroller::MenuReset() {
    Play();
    ClearData();
    engine::Scene::Get().LoadScene("menu");
}

void MainConroller::ToIntro() {
    Play();
    ClearData();
    engine::Scene::Get().LoadScene("intro");
}

void MainConroller::ResetGame() {
    ClearData();
    engine::Scene::Get().LoadScene("intro");
}

void MainConroller::ClearData() {
    // Every key goes; the inventory file stays.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    store.DeleteAll();
    (void)store.Flush();
}

void MainConroller::PopupMessage(const engine::Vector3& point, const engine::Color& color,
                                 const std::string& message, float showTime) {
    InGamePopup::PopupMessage(point, color, message, showTime);
}

}  // namespace pelagic
