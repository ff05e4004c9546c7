// Side quests in the game scene: picking one up from a giver, the offer window, counting inside
// the side zone, deliveries, the step event, and what completing one pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StaticData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "items/InventoryController.h"
#include "monetisation/VexAdsManager.h"
#include "player/PlayerStats.h"
#include "quests/ActionAfterCompleteSubTask.h"
#include "quests/SetSideTask.h"
#include "tests/quests/QuestGameSupport.h"
#include "ui/FadeEffect.h"

namespace {

using pelagic::MultiTask;
using pelagic::StaticData;
using pelagic::SubTask;
using pelagic::TaskAction;

std::vector<std::string> completed_keys;
void RecordKey(std::string key) {
    completed_keys.push_back(std::move(key));
}

class SideQuestGame : public pelagic::testing::QuestGame {
protected:
    void SetUp() override {
        QuestGame::SetUp();
        completed_keys.clear();
        ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    }
    static constexpr const char* kNettie = "Quests/Side Quests/Givers/Nettie";
    static constexpr const char* kConch = "Quests/Side Quests/Givers/Whispering Conch";
    bool OfferShown() const { return Find("Talk/ChoiceWindow")->activeSelf(); }
    // Swims into a giver's volume from far away.
    void SwimIn(const char* giver) {
        Leave();
        Place(Find(giver)->transform()->position() + engine::Vector3{0, 0, -1});
        Step(3, kDt);
    }
    // The same, and waits out the fade its talk comes through.
    void Enter(const char* giver) {
        SwimIn(giver);
        StepSeconds(2.6f, kDt);
    }
};

TEST_F(SideQuestGame, AGiverStartsItsQuestWithItsOfferAndDecliningOnTheLastStepPaysNothing) {
    ASSERT_NO_FATAL_FAILURE(Enter(kNettie));
    ASSERT_NE(side->Current_task(), nullptr);
    EXPECT_EQ(Line("SideTask"), "Nettie's net");
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the offer leaves the world running";
    const auto nettie_face = engine::Sprite::Load("sprites/portraits/nettie.png");
    ASSERT_TRUE(nettie_face.ok());
    EXPECT_EQ(Get<engine::Image>("Talk/ChoiceWindow/Avatar")->activeSprite(), nettie_face.value())
        << "the offer shows who is asking";
    ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Ok", kDt));
    EXPECT_EQ(side->CurrentID(), 1);
    EXPECT_EQ(Line("SideTask"), "Find Nettie's net");
    ASSERT_TRUE(side->taskContainer);
    EXPECT_TRUE(side->taskContainer->activeSelf()) << "the quest's objects came with it";

    // An offer as the last step, declined: the quest ends and pays 0, and says so.
    MultiTask offer{{side->tasks[0].subtasks[0]}};
    offer.subtasks[0].reward = 40;
    side->tasks.push_back(offer);
    side->SetTask(static_cast<int32_t>(side->tasks.size()) - 1, 0, nullptr);
    const int32_t gold = StaticData::GoldCurrent;
    ASSERT_NO_FATAL_FAILURE(Enter(kNettie));
    ASSERT_TRUE(OfferShown());
    ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Cancel", kDt));
    EXPECT_EQ(side->Current_task(), nullptr) << "declining still moves the quest on";
    EXPECT_EQ(StaticData::GoldCurrent, gold);
    EXPECT_EQ(FloatingTexts("Quest completed +0"), 1);
    EXPECT_EQ(Line("SideTask"), "");
}

TEST_F(SideQuestGame, AGiverReplacesAQuestOnlyAtItsFirstStepAndRearmsAfter300Seconds) {
    ASSERT_NO_FATAL_FAILURE(SwimIn(kConch));
    const float disarmed_at = engine::Time::time;
    StepSeconds(2.6f, kDt);
    ASSERT_TRUE(DialogOpen()) << "the conch's tale starts after the fade";
    ASSERT_EQ(side->multiTask, 1);
    ASSERT_NO_FATAL_FAILURE(ReadToEnd());
    ASSERT_EQ(side->CurrentID(), 1);
    // Past its first step, another giver does nothing.
    ASSERT_NO_FATAL_FAILURE(Enter(kNettie));
    EXPECT_EQ(side->multiTask, 1);
    EXPECT_FALSE(OfferShown());

    // At its first step, another giver replaces it.
    Get<pelagic::SetSideTask>(kNettie)->activeSideTask = true;
    side->SetTask(1, 0, nullptr);
    ASSERT_NO_FATAL_FAILURE(Enter(kNettie));
    EXPECT_EQ(side->multiTask, 0);

    // The conch was disarmed when it gave its quest and is armed again 300 s of game time later,
    // while the net quest still runs.
    auto* conch = Get<pelagic::SetSideTask>(kConch);
    EXPECT_FALSE(conch->activeSideTask);
    Leave();
    LiveFor(295.0f - (engine::Time::time - disarmed_at));
    EXPECT_FALSE(conch->activeSideTask);
    LiveFor(6.0f);
    EXPECT_TRUE(conch->activeSideTask);
    EXPECT_NE(side->Current_task(), nullptr);
}

// A giver's talk, an offer or a tale, comes through the fade: the screen blurs to black and the
// talk opens in the dark, once however often the whale swims out and back in meanwhile.
TEST_F(SideQuestGame, AGiversTalkOpensOutOfTheFade) {
    struct Case {
        const char* giver;
        const char* window;
    };
    for (const Case c : {Case{kConch, "Talk/DialogWindow"}, Case{kNettie, "Talk/ChoiceWindow"}}) {
        SCOPED_TRACE(c.giver);
        if (c.giver == kNettie) {  // the conch's quest back at its first step: hers may replace it
            Get<pelagic::SetSideTask>(kNettie)->activeSideTask = true;
            side->SetTask(1, 0, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(SwimIn(c.giver));
        auto* fade = Get<pelagic::FadeEffect>("Screens/Fade");
        EXPECT_TRUE(fade->running()) << "walking in starts the fade";
        EXPECT_FALSE(Find(c.window)->activeSelf()) << "not before the dark";
        ASSERT_NO_FATAL_FAILURE(SwimIn(c.giver));  // out and in again while it fades
        StepSeconds(2.6f, kDt);
        EXPECT_TRUE(Find(c.window)->activeSelf());
        EXPECT_TRUE(Get<engine::Image>("Screens/Fade/Black")->gameObject()->activeSelf());
        if (DialogOpen())
            ASSERT_NO_FATAL_FAILURE(ReadToEnd());
        else
            ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Ok", kDt));
        StepSeconds(4.0f, kDt);
        EXPECT_FALSE(Find(c.window)->activeSelf()) << "one talk, not two";
        EXPECT_FALSE(fade->running());
    }
}

TEST_F(SideQuestGame, TheStepEventComesBeforeTheNextStepAndNeverForAReach) {
    pelagic::Messenger<std::string>::AddListener(pelagic::GameEvents::SUBTASK_COMPLETED,
                                                 &RecordKey);
    SubTask reach = MakeStep(TaskAction::Reach, {});
    reach.point = Find("World/Home Reef/Markers/Surface Light");
    reach.radius = 5;
    side->tasks.push_back({{MakeStep(TaskAction::Kill, {{"turtle", 1}, {"shark", 0}}), reach,
                            MakeStep(TaskAction::Eat, {{"x", 1}})}});
    side->SetTask(static_cast<int32_t>(side->tasks.size()) - 1, 0, nullptr);
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(completed_keys, std::vector<std::string>{"turtle"});
    EXPECT_EQ(side->CurrentID(), 1);
    Leave();
    Place(Find("World/Home Reef/Markers/Surface Light")->transform()->position());
    Step(5, kDt);
    EXPECT_EQ(side->CurrentID(), 2) << "the reach is done";
    EXPECT_EQ(completed_keys.size(), 1u) << "no event for a reach";
    pelagic::Messenger<std::string>::RemoveListener(pelagic::GameEvents::SUBTASK_COMPLETED,
                                                    &RecordKey);
}

TEST_F(SideQuestGame, AStepWithNothingToCountIsDoneAsItBegins) {
    side->tasks.push_back({{MakeStep(TaskAction::Kill, {{"turtle", 0}}),
                            MakeStep(TaskAction::Kill, {{"turtle", 1}})}});
    side->SetTask(static_cast<int32_t>(side->tasks.size()) - 1, 0, nullptr);
    EXPECT_EQ(side->CurrentID(), 1);
    EXPECT_EQ(Line("Progress"), "Completed: 0/1");
}

// With a zone, no kind counts outside it.
TEST_F(SideQuestGame, AZonedSideStepCountsOnlyInsideItsZone) {
    struct Case {
        TaskAction kind;
        const char* key;
    };
    const Case cases[] = {
        {TaskAction::Kill, "turtle"}, {TaskAction::Hit, "turtle"}, {TaskAction::Get, "Pearl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.kind));
        SubTask zoned = MakeStep(c.kind, {{c.key, 5}});
        zoned.point = Find("World/Home Reef/Markers/Nursery Lagoon");
        zoned.radius = 10;
        side->tasks.push_back({{zoned}});
        side->SetTask(static_cast<int32_t>(side->tasks.size()) - 1, 0, nullptr);
        Place({0, -3, 0});
        Step(5, kDt);
        ASSERT_FALSE(side->correct_zone);
        if (c.kind == TaskAction::Get) {
            Find("World/Pearl Bed/Pearl")->SetActive(true);
            Reach("World/Pearl Bed/Pearl");
            ASSERT_TRUE(Press("TakeButton"));
        } else {
            pelagic::NPCBehaviour* prey = Spawned(c.key);
            ASSERT_NE(prey, nullptr);
            prey->reward = 0;
            prey->TakeDamage(c.kind == TaskAction::Kill ? prey->HP() + 100 : 1);
        }
        EXPECT_EQ(side->Current_task()->TotalReq(), 5);
    }
}

TEST_F(SideQuestGame, AStepActionListensOnlyToItsKeyAndOnlyWhileItLives) {
    engine::GameObject* shrimp = Find("Quests/Side Quests/Templates/Necklace Quest/Shrimp");
    engine::GameObject* call = engine::Scene::Get().CreateGameObject("Call");
    auto* action = call->AddComponent<pelagic::ActionAfterCompleteSubTask>();
    action->subTaskKeyExpecting = "Necklace";
    action->gameObjectToActivate = shrimp;
    Step(1, kDt);
    pelagic::Messenger<std::string>::Broadcast(pelagic::GameEvents::SUBTASK_COMPLETED,
                                               std::string("necklace"),
                                               pelagic::MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_FALSE(shrimp->activeSelf()) << "keys are compared exactly";
    engine::Destroy(call);
    Step(1, kDt);
    pelagic::Messenger<std::string>::Broadcast(pelagic::GameEvents::SUBTASK_COMPLETED,
                                               std::string("Necklace"),
                                               pelagic::MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_FALSE(shrimp->activeSelf()) << "a destroyed action no longer listens";
}

// The necklace quest through the player's hands: the conch's tale, the necklace taken in the
// quest's own objects, the shrimp that its taking calls, eaten; the container gone at the end.
TEST_F(SideQuestGame, TheNecklaceQuestPlaysThroughAndPays) {
    const int32_t gold = StaticData::GoldCurrent;
    ASSERT_NO_FATAL_FAILURE(Enter(kConch));
    ASSERT_NO_FATAL_FAILURE(ReadToEnd());
    ASSERT_TRUE(side->taskContainer);
    const engine::Handle<engine::GameObject> container = side->taskContainer;
    const std::string clone = container->path();
    Reach(clone + "/Coral Necklace");
    ASSERT_TRUE(Press("TakeButton"));
    ASSERT_EQ(side->CurrentID(), 2);
    ASSERT_TRUE(Find(clone + "/Shrimp")->activeSelf()) << "the necklace's taking calls them";
    for (const char* s : {"/Shrimp/Glow Shrimp", "/Shrimp/Glow Shrimp (1)"}) {
        Reach(clone + s);
        ASSERT_TRUE(Shown("EatButton")) << s;
        ASSERT_TRUE(Press("EatButton"));
        Step(2, kDt);
    }
    EXPECT_EQ(side->Current_task(), nullptr);
    EXPECT_EQ(StaticData::GoldCurrent, gold + 80);
    EXPECT_EQ(FloatingTexts("Quest completed +80"), 1);
    Step(1, kDt);
    EXPECT_FALSE(container) << "the quest's objects went with it";
    EXPECT_EQ(side->transform()->position().magnitude(), 0.0f);
}

// Nettie's quest ends inside her answer to the net, while the conversation holds the world. The
// completion's ad comes once the conversation is over, so closing it lets the game go on (it
// used to give back the paused world it found, and the game stayed frozen).
TEST_F(SideQuestGame, AQuestEndedInAConversationLeavesTheGameRunningAfterItsAd) {
    Ads().ReportInitialized();
    Step(1, kDt);
    ASSERT_NO_FATAL_FAILURE(Enter(kNettie));
    ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Ok", kDt));
    ReachPoint({-10, -9, -44});
    ASSERT_TRUE(Press("TakeButton"));
    Leave();
    Reach(kNettie);
    ASSERT_TRUE(Shown("GiveButton"));
    ASSERT_TRUE(Press("GiveButton"));
    const int ads = Ads().Count("ShowInterstitial");
    for (int i = 0; i < 10 && DialogOpen(); ++i) {
        EXPECT_EQ(Ads().Count("ShowInterstitial"), ads) << "no ad over the conversation";
        ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next", kDt));
    }
    ASSERT_EQ(side->Current_task(), nullptr) << "the delivery ended the quest";
    Step(2, kDt);
    ASSERT_EQ(Ads().Count("ShowInterstitial"), ads + 1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the ad holds the game";
    Ads().ReportInterstitialHidden(Ads().calls.back().ad_unit_id);
    Step(2, kDt);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    const float t = engine::Time::time;
    Step(10, kDt);
    EXPECT_GT(engine::Time::time, t) << "the game goes on";
}

// An ad that came while a conversation held the world gives that pause back when it closes only
// if the conversation still holds it: one ended under the ad has let the game go, and pausing
// it again would leave it frozen with nothing on screen.
class AdOverAConversation : public SideQuestGame {
protected:
    void Play(bool read_under_the_ad) {
        Ads().ReportInitialized();
        Step(1, kDt);
        ASSERT_NO_FATAL_FAILURE(Enter(kConch));
        ASSERT_TRUE(DialogOpen());
        ASSERT_EQ(engine::Time::timeScale, 0.0f);
        pelagic::VexAdsManager::Instance->ShowInterstitial();
        ASSERT_EQ(Ads().calls.back().op, "ShowInterstitial");
        if (read_under_the_ad) {
            ASSERT_NO_FATAL_FAILURE(ReadToEnd());
        }
        Ads().ReportInterstitialHidden(Ads().calls.back().ad_unit_id);
        Step(2, kDt);
        if (!read_under_the_ad) {
            EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the open conversation still holds it";
            ASSERT_NO_FATAL_FAILURE(ReadToEnd());
        }
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        const float t = engine::Time::time;
        Step(10, kDt);
        EXPECT_GT(engine::Time::time, t) << "the game goes on";
    }
};

TEST_F(AdOverAConversation, EndedUnderTheAdTheGameRunsOnOnceItCloses) {
    Play(true);
}

TEST_F(AdOverAConversation, StillOpenItKeepsTheGamePausedUntilItEnds) {
    Play(false);
}

}  // namespace
