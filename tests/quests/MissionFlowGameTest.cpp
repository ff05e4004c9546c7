// Around the quest lines in the game scene: the survival timer of its mission, objects of one
// mission level, the ad breaks of the prologue, the pointer arrow toward the zone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/StaticData.h"
#include "creatures/SetNewTarget.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "items/Food.h"
#include "tests/quests/QuestGameSupport.h"
#include "ui/Timer.h"
#include "world/DestroyIfLevelDoesntMatch.h"

namespace {

using pelagic::StaticData;
using pelagic::SubTask;
using pelagic::TaskAction;

class MissionFlowGame : public pelagic::testing::QuestGame {
protected:
    bool TimerShown() const { return Find("HUD/MissionBox/Timer/Seconds")->activeSelf(); }
    std::string TimerText() const {
        return Get<engine::Text>("HUD/MissionBox/Timer/Seconds")->text;
    }
};

TEST_F(MissionFlowGame, TheTimerRunsOnlyOnItsMissionAndCompletesIt) {
    auto* timer = static_cast<pelagic::Timer*>(nullptr);
    ASSERT_NO_FATAL_FAILURE(StartOnMission(29));
    timer = Get<pelagic::Timer>("HUD/MissionBox/Timer");
    ASSERT_EQ(timer->levelNumber, 30);
    EXPECT_FALSE(TimerShown());
    ASSERT_NO_FATAL_FAILURE(LiveFor(100.0f));
    EXPECT_EQ(StaticData::MissionLevel, 29) << "another mission's timer completes nothing";
    engine::Scene::Get().Clear();

    ASSERT_NO_FATAL_FAILURE(StartOnMission(30));
    timer = Get<pelagic::Timer>("HUD/MissionBox/Timer");
    EXPECT_TRUE(TimerShown());
    EXPECT_EQ(TimerText(), "90");
    ASSERT_NO_FATAL_FAILURE(LiveFor(85.0f));
    EXPECT_EQ(TimerText(), "5");
    timer->AddTime(10.0f);
    ASSERT_NO_FATAL_FAILURE(LiveFor(10.0f));
    EXPECT_EQ(StaticData::MissionLevel, 30) << "ten more seconds";
    ASSERT_NO_FATAL_FAILURE(LiveFor(5.0f));
    EXPECT_EQ(TimerText(), "0");
    EXPECT_EQ(StaticData::MissionLevel, 31) << "the time ran out: the mission is done";
    ASSERT_NO_FATAL_FAILURE(LiveFor(30.0f));
    EXPECT_EQ(StaticData::MissionLevel, 31) << "once";
}

// An object of mission 3 exists only in a scene that starts on mission 3, and stays there when
// the mission is done; one switched on later tests the mission of that moment.
TEST_F(MissionFlowGame, AnObjectOfOneMissionStaysOnlyWhereThatMissionStarted) {
    struct Case {
        int32_t mission;
        bool kept;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.mission);
        ASSERT_NO_FATAL_FAILURE(StartOnMission(c.mission));
        engine::GameObject* obj = engine::Scene::Get().CreateGameObject("Mission 3 Rock");
        obj->AddComponent<pelagic::DestroyIfLevelDoesntMatch>()->levelNumber = 3;
        const engine::Handle<engine::GameObject> rock = obj;
        Step(2, kDt);
        EXPECT_EQ(static_cast<bool>(rock), c.kept);
        quest->CompleteMission();
        quest->CompleteMission();  // mission 4 begins, then 5
        Step(2, kDt);
        EXPECT_EQ(static_cast<bool>(rock), c.kept);
        engine::Scene::Get().Clear();
    }
    // Switched on for the first time on mission 4, a mission-3 object goes.
    ASSERT_NO_FATAL_FAILURE(StartOnMission(3));
    engine::GameObject* later = engine::Scene::Get().CreateGameObject("Later Rock");
    later->SetActive(false);
    later->AddComponent<pelagic::DestroyIfLevelDoesntMatch>()->levelNumber = 3;
    const engine::Handle<engine::GameObject> handle = later;
    quest->CompleteMission();
    later->SetActive(true);
    Step(2, kDt);
    EXPECT_FALSE(handle);
}

// The prologue mission has an ad break at the first frame and every 240 s of play after it;
// other missions only the first frame's. Paused time does not count.
TEST_F(MissionFlowGame, ThePrologueHasAnAdBreakEvery240SecondsOfPlay) {
    struct Case {
        int32_t mission;
        int breaks_after_first;
    };
    for (const Case c : {Case{0, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.mission);
        ASSERT_NO_FATAL_FAILURE(StartOnMission(c.mission));
        Ads().ReportInitialized();
        Step(1, kDt);
        // A second start, with the ad service up, as after the menu.
        const int before = Ads().Count("ShowInterstitial");
        ASSERT_NO_FATAL_FAILURE(StartOnMission(c.mission));
        ASSERT_EQ(Ads().Count("ShowInterstitial"), before + 1) << "the first frame";
        auto close_ad = [&] {
            Ads().ReportInterstitialHidden(Ads().calls.back().ad_unit_id);
            Step(1, kDt);
        };
        close_ad();
        ASSERT_NO_FATAL_FAILURE(LiveFor(200.0f));
        // Paused for a while: that time does not count.
        engine::Time::timeScale = 0.0f;
        StepSeconds(100.0f, 0.1f);
        engine::Time::timeScale = 1.0f;
        ASSERT_NO_FATAL_FAILURE(LiveFor(35.0f));
        EXPECT_EQ(Ads().Count("ShowInterstitial"), before + 1);
        ASSERT_NO_FATAL_FAILURE(LiveFor(10.0f));
        EXPECT_EQ(Ads().Count("ShowInterstitial"), before + 1 + (c.breaks_after_first > 0));
        if (c.breaks_after_first > 0)
            close_ad();
        ASSERT_NO_FATAL_FAILURE(LiveFor(240.0f));
        EXPECT_EQ(Ads().Count("ShowInterstitial"), before + 1 + c.breaks_after_first);
        engine::Scene::Get().Clear();
    }
}

// Far from the zone the arrow tips 30 degrees up; near it, it looks straight at it; inside the
// zone it hides within a second, and after a step without a zone too.
TEST_F(MissionFlowGame, ThePointerArrowShowsTheWayToTheZone) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    engine::GameObject* arrow = Find("Player/Main Camera/Quest Arrow");
    ASSERT_TRUE(arrow->activeSelf()) << "the first step has a zone";
    const engine::Vector3 zone =
        Find("World/Home Reef/Markers/Surface Light")->transform()->position();
    Place(zone + engine::Vector3{0, -20, -120});
    Step(2, kDt);
    EXPECT_NEAR(arrow->transform()->eulerAngles().x, 330.0f, 0.5f) << "far: 30 degrees up";
    Place(zone + engine::Vector3{0, -15, -25});
    Step(2, kDt);
    const engine::Vector3 to = (zone - arrow->transform()->position()).normalized();
    EXPECT_GT(engine::Vector3::Dot(arrow->transform()->forward(), to), 0.999f)
        << "near: it looks at the zone";

    // Inside, the step is done; the next step has no zone: the arrow goes within a second.
    Place(zone);
    StepSeconds(1.2f, kDt);
    EXPECT_EQ(quest->currentID, 1);
    EXPECT_FALSE(arrow->activeSelf());
}

// A food that redirects the quest: eaten, the zone moves to its target and becomes the step's
// point; never eaten, nothing moves.
TEST_F(MissionFlowGame, EatingARedirectingFoodMovesTheZone) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    const engine::Vector3 zone = quest->transform()->position();
    engine::GameObject* shrimp = engine::Scene::Get().CreateGameObject("Glimmer Shrimp");
    shrimp->layer = engine::Layers::NameToLayer("Interactable");
    shrimp->transform()->SetPosition({-200, -5, -246});  // nothing else in reach there
    shrimp->AddComponent<engine::SphereCollider>()->radius = 0.6f;
    auto* food = shrimp->AddComponent<pelagic::Food>();
    food->obj_interractable_type = pelagic::InterractableType::Food;
    food->type_of_food = pelagic::FoodType::FoodSingle;
    auto* redirect = shrimp->AddComponent<pelagic::SetNewTarget>();
    redirect->newTarget = Find("World/Home Reef/Markers/Nursery Lagoon");
    Step(3, kDt);
    EXPECT_EQ(quest->transform()->position(), zone) << "not eaten: the zone stays";

    ReachPoint(shrimp->transform()->position());
    ASSERT_TRUE(Shown("EatButton"));
    ASSERT_TRUE(Press("EatButton"));
    const engine::Vector3 lagoon =
        Find("World/Home Reef/Markers/Nursery Lagoon")->transform()->position();
    EXPECT_EQ(quest->transform()->position(), lagoon);
    EXPECT_EQ(quest->Current_task()->point.get(), quest->gameObject());
    EXPECT_EQ(quest->Current_task()->action_req, TaskAction::Reach) << "the same step";
}

}  // namespace
