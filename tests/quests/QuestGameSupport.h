// For suites that play the quest lines in the real game scene: start on a chosen mission, put the
// whale next to things, press the context buttons and the dialog window's next button, hunt a
// creature of the population, and read the mission box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/StaticData.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/MainConroller.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "quests/SideTasksController.h"
#include "quests/TaskController.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic::testing {

class QuestGame : public GameSceneTest {
protected:
    static constexpr float kDt = 0.02f;  // one physics step a frame

    void TearDown() override {
        engine::Input::ClearAxisOverrides();
        engine::Time::timeScale = 1.0f;
        GameSceneTest::TearDown();
    }

    // A game in progress on `mission` (the highest mission reached `highest`), the scene started
    // and its first frame stepped.
    void StartOnMission(int32_t mission, int32_t highest = 45, int32_t gold = 500) {
        ASSERT_NO_FATAL_FAILURE(StoreGameInProgress(gold));
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        store.SetInt("MissionLevel", mission);
        store.SetInt("HigestLevel", highest);
        ASSERT_TRUE(store.Flush().ok());
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        Step(1, kDt);
        whale = PlayerController::Instance();
        ASSERT_NE(whale, nullptr);
        quest = Get<TaskController>("Quests/Main Quest");
        side = Get<SideTasksController>("Quests/Side Quests");
        ASSERT_NE(quest, nullptr);
        ASSERT_NE(side, nullptr);
    }
    ScriptedAdSdk& Ads() const { return dynamic_cast<ScriptedAdSdk&>(AdMediationSdk::Current()); }

    // The current mission's data replaced by `mission`, begun at its first step (what an
    // authored mission of that shape does).
    void Begin(MultiTask mission) {
        quest->tasks[static_cast<size_t>(StaticData::MissionLevel)] = std::move(mission);
        quest->currentID = 0;
        quest->SetTask(StaticData::MissionLevel, 0);
    }
    static SubTask MakeStep(TaskAction kind, std::vector<std::pair<std::string, int32_t>> keys,
                            int32_t reward = 0) {
        SubTask s;
        s.action_req = kind;
        for (auto& [k, v] : keys)
            s.task_keys_values.push_back({k, v});
        s.shortDescription = "step";
        s.reward = reward;
        return s;
    }

    void Place(engine::Vector3 at, float yaw = 0.0f) {
        whale->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    }
    // The whale just before the thing at `path`, facing it, a few frames on.
    void Reach(const std::string& path) { ReachPoint(Find(path)->transform()->position()); }
    void ReachPoint(engine::Vector3 at) {
        Place(at - engine::Vector3{0, 0, 2.5f});
        Step(3, kDt);
    }
    void Leave() {
        Place({-200, -5, -250});
        Step(3, kDt);
    }
    // Time passing with the whale kept fed, watered and breathing (game time, unless paused).
    void LiveFor(float seconds) {
        for (float t = 0; t < seconds; t += 5.0f) {
            for (pelagic::StatType st : {pelagic::StatType::health, pelagic::StatType::energy,
                                         pelagic::StatType::hunger, pelagic::StatType::water})
                whale->Stats()->SetCurrentValue(st, whale->Stats()->GetMaxValue(st));
            StepSeconds(std::min(5.0f, seconds - t), 0.1f);
        }
    }
    bool Shown(const std::string& button) const {
        return Find("HUD/ContextButtons/" + button)->activeSelf();
    }
    bool Press(const std::string& button) {
        return engine::testing::Tap("HUD/ContextButtons/" + button, kDt);
    }
    bool DialogOpen() const { return Find("Talk/DialogWindow")->activeSelf(); }
    std::string DialogLine() const { return Get<engine::Text>("Talk/DialogWindow/Text")->text; }
    // Presses next until the dialog window closes.
    void ReadToEnd() {
        for (int i = 0; i < 20 && DialogOpen(); ++i)
            ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next", kDt));
        ASSERT_FALSE(DialogOpen());
    }
    // Talks to the character at `path` through the talk button and reads to the end.
    void TalkTo(const std::string& path) {
        Reach(path);
        ASSERT_TRUE(Shown("TalkButton")) << path;
        ASSERT_TRUE(Press("TalkButton"));
        ASSERT_TRUE(DialogOpen()) << path;
        ASSERT_NO_FATAL_FAILURE(ReadToEnd());
    }

    std::string Line(const std::string& part) const {
        return Get<engine::Text>("HUD/MissionBox/" + part)->text;
    }

    // A live creature of the population carrying `key`, waiting for one to be spawned.
    NPCBehaviour* Spawned(const std::string& key) {
        BotController* population = BotController::Instance.get();
        for (int i = 0; i < 3000; ++i) {
            for (const auto& node : population->objects_spawned) {
                NPCBehaviour* c = node.NPC();
                if (c == nullptr || c->Dead())
                    continue;
                for (const std::string& k : c->task_keys)
                    if (k == key)
                        return c;
            }
            Step(1, kDt);
        }
        ADD_FAILURE() << "no " << key << " was spawned";
        return nullptr;
    }
    // The whale kills a spawned creature carrying `key`, where it stands; the kill pays nothing,
    // so gold shows only what the quests pay.
    void Kill(const std::string& key) {
        NPCBehaviour* prey = Spawned(key);
        ASSERT_NE(prey, nullptr);
        prey->reward = 0;
        prey->TakeDamage(prey->HP() + 100);
    }

    // Floating world texts showing `text`.
    int FloatingTexts(const std::string& text) const {
        int n = 0;
        for (engine::GameObject* obj : engine::Scene::Get().AllObjects()) {
            auto* mesh = obj->activeInHierarchy() ? obj->GetComponent<engine::TextMesh>() : nullptr;
            if (mesh != nullptr && mesh->text == text)
                ++n;
        }
        return n;
    }

    PlayerController* whale = nullptr;
    TaskController* quest = nullptr;
    SideTasksController* side = nullptr;
};

}  // namespace pelagic::testing
