// What the whale earns in the game scene: a creature's reward when it dies, the score of an
// object it knocks, the level-up panel and its ad, the floating "+gold"; and the mission advance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StaticData.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Color.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/MainConroller.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"

namespace {

using pelagic::MainConroller;
using pelagic::StaticData;

// File-scope because Delegate's Function takes the handler as a template argument, so the handler
// is a plain function with nowhere else to keep its count. The value outlives a test, so a test
// that reads it sets it to zero first.
int started = 0;
void CountStart() {
    ++started;
}

// Starts each test in the running game scene with 40 gold at player level 1, so the gold expected
// below is 40 plus what was earned. Tests set the level progress separately through GoldTotal and
// trigger a reward by a kill or a broadcast.
class RewardsGameTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // An ASSERT inside a helper only returns from that helper; this wrapper stops SetUp too,
        // before it uses a scene that did not load.
        ASSERT_NO_FATAL_FAILURE(StartGameScene(40));
        Step(1, 0.02f);
        game_ = MainConroller::Instance.get();
        ASSERT_NE(game_, nullptr);
        Ads().ReportInitialized();  // the ad service is up: full-screen ads can be asked for
        Step(1, 0.02f);
    }
    // The base fixture installs the scripted service before the scene loads. The cast to a
    // reference throws if another service is current, so a test cannot go on against the wrong
    // one.
    pelagic::ScriptedAdSdk& Ads() const {
        return dynamic_cast<pelagic::ScriptedAdSdk&>(pelagic::AdMediationSdk::Current());
    }
    // A live creature of the population worth `reward`, killed by the whale.
    void Kill(int32_t reward) {
        pelagic::BotController* population = game_->spawn_controller.get();
        ASSERT_NE(population, nullptr);
        // Creatures appear as frames run, so this steps until the first one exists, for at most
        // 500 steps of 0.02, ten seconds of game time. The assert after the loop tells a spawn
        // from a timeout.
        for (int i = 0; i < 500 && population->objects_spawned.empty(); ++i)
            Step(1, 0.02f);
        ASSERT_FALSE(population->objects_spawned.empty());
        pelagic::NPCBehaviour* prey = nullptr;
        for (const auto& node : population->objects_spawned) {
            // A node may hold no creature, or one already dead, which could not die again and pay;
            // the first live one is taken.
            if (pelagic::NPCBehaviour* c = node.NPC(); c != nullptr && !c->Dead()) {
                prey = c;
                break;
            }
        }
        ASSERT_NE(prey, nullptr);
        // The reward must be set before the blow, since the death pays it out. Damage of hp plus
        // 100 is above whatever health the creature has left.
        prey->reward = reward;
        prey->TakeDamage(prey->hp + 100);
    }
    // The floating texts out of the pool showing `text`.
    std::vector<engine::TextMesh*> FloatingTexts(const std::string& text) const {
        std::vector<engine::TextMesh*> found;
        for (engine::GameObject* obj : engine::Scene::Get().AllObjects()) {
            // Inactive objects count as having no mesh, so a text put away in the pool is not
            // found even if it still holds the same string.
            auto* mesh = obj->activeInHierarchy() ? obj->GetComponent<engine::TextMesh>() : nullptr;
            if (mesh != nullptr && mesh->text == text)
                found.push_back(mesh);
        }
        return found;
    }
    std::string Hud(const char* path) const { return Get<engine::Text>(path)->text; }

    MainConroller* game_ = nullptr;
};

TEST_F(RewardsGameTest, AKillThatRaisesTheLevelAnnouncesItAndAsksForAnAd) {
    // The 30 gold brings the total to 110, past the 100 that ends level 1. The spendable gold is a
    // separate figure: 40 + 30 = 70.
    StaticData::GoldTotal = 80;  // level 1 is left above 100
    // Opening the scene may already have asked for ads, so the tests compare against a count taken
    // just before the kill instead of expecting a fixed number.
    const int ads_before = Ads().Count("ShowInterstitial");
    ASSERT_NO_FATAL_FAILURE(Kill(30));

    EXPECT_EQ(StaticData::PlayerLevel, 2);
    EXPECT_EQ(StaticData::GoldCurrent, 70);
    EXPECT_TRUE(Find("Screens/LevelUp")->activeSelf());
    EXPECT_EQ(Hud("Screens/LevelUp/Level"), "LEVEL: 2");
    EXPECT_EQ(Hud("Screens/LevelUp/XP"), "XP: 130");
    EXPECT_EQ(Hud("HUD/Gold"), "70");
    const std::vector<engine::TextMesh*> gains = FloatingTexts("+30");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0]->color, engine::Color::yellow);
    EXPECT_EQ(Ads().Count("ShowInterstitial"), ads_before + 1);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("GoldCurrent"), 70) << "saved at once";
}

// The ads manager lives through scene loads; the restarted scene's level-up reaches it once.
TEST_F(RewardsGameTest, AfterARestartALevelUpStillAsksForExactlyOneAd) {
    const int before_restart = Ads().Count("ShowInterstitial");
    game_->Restart();
    Step(2, 0.02f);
    // The restart brings up a new scene with its own controller. Kill works through game_, so the
    // pointer has to be fetched again before it is used.
    game_ = MainConroller::Instance.get();
    ASSERT_NE(game_, nullptr);
    // The new scene's first frame asks for an ad, which the player closes.
    ASSERT_EQ(Ads().Count("ShowInterstitial"), before_restart + 1);
    // The request just counted is the last recorded call, so its unit id names the ad to report as
    // closed.
    Ads().ReportInterstitialHidden(Ads().calls.back().ad_unit_id);
    Step(1, 0.02f);
    StaticData::GoldTotal = 80;
    const int ads_before = Ads().Count("ShowInterstitial");
    ASSERT_NO_FATAL_FAILURE(Kill(30));
    EXPECT_EQ(StaticData::PlayerLevel, 2);
    EXPECT_EQ(Ads().Count("ShowInterstitial"), ads_before + 1);
}

TEST_F(RewardsGameTest, AKillBelowTheNextLevelOnlyPaysAndFloatsTheGold) {
    const int ads_before = Ads().Count("ShowInterstitial");
    ASSERT_NO_FATAL_FAILURE(Kill(12));
    EXPECT_EQ(StaticData::PlayerLevel, 1);
    EXPECT_EQ(Hud("HUD/Gold"), "52");
    EXPECT_FALSE(Find("Screens/LevelUp")->activeSelf());
    const std::vector<engine::TextMesh*> gains = FloatingTexts("+12");
    EXPECT_EQ(gains.size(), 1u);
    EXPECT_EQ(Ads().Count("ShowInterstitial"), ads_before);

    // The floating text starts 4 above and 8 ahead of the whale, in the whale's own axes.
    engine::Transform* whale = game_->player->transform();
    // The offset is projected on the whale's forward and up vectors, so the check holds whichever
    // way the whale is heading. A plain comparison of world coordinates would only fit one
    // heading.
    for (const engine::TextMesh* gain : gains) {
        const engine::Vector3 d = gain->transform()->position() - whale->position();
        EXPECT_NEAR(engine::Vector3::Dot(d, whale->forward()), 8.0f, 0.5f);
        EXPECT_NEAR(engine::Vector3::Dot(d, whale->up()), 4.0f, 0.5f);
    }
}

TEST_F(RewardsGameTest, AKnockedObjectsScorePaysLikeAKillAndThePanelClosesOnOk) {
    StaticData::GoldTotal = 90;
    // The broadcast stands in for a real knock. 90 + 15 = 105 passes 100, so the same payment also
    // opens the level-up panel, while the gold goes from 40 to 55.
    pelagic::Messenger<int32_t>::Broadcast(pelagic::GameEvents::ITEM_HITTED, 15);
    EXPECT_EQ(StaticData::GoldCurrent, 55);
    EXPECT_EQ(FloatingTexts("+15").size(), 1u);
    ASSERT_TRUE(Find("Screens/LevelUp")->activeSelf());
    Get<engine::Button>("Screens/LevelUp/OkButton")->onClick.Invoke();
    EXPECT_FALSE(Find("Screens/LevelUp")->activeSelf());
}

TEST_F(RewardsGameTest, NextLevelAdvancesOneMissionAndSavesLoadLastGoesToTheHighest) {
    started = 0;
    // The delegate is kept in a variable so that the same value can be passed to Unsubscribe
    // later.
    const auto count = engine::Delegate<>::Function<&CountStart>();
    game_->NextLevelStarted.Subscribe(count);
    const int32_t mission = StaticData::MissionLevel;
    game_->NextLevel();
    EXPECT_EQ(StaticData::MissionLevel, mission + 1);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("MissionLevel"), mission + 1);
    EXPECT_EQ(started, 1);
    game_->NextLevelStarted.Unsubscribe(count);

    // The stored game starts on mission 2, so NextLevel has saved 3. LoadLast then moves only the
    // value in memory to 45, and the store must still read 3.
    StaticData::HigestLevel = 45;
    game_->LoadLast();
    EXPECT_EQ(StaticData::MissionLevel, 45);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("MissionLevel"), mission + 1) << "not saved";
}

}  // namespace
