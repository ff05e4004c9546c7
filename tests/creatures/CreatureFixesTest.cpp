// Regressions of the creature behaviour: wizards on their island, a wizard group shown a second
// time, dragons whose circuit loses way points, and creatures leaving the day-night cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/AirDragon.h"
#include "creatures/Fireball.h"
#include "creatures/NPCBehaviour.h"
#include "creatures/Wizard.h"
#include "creatures/WizardsSpawn.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "world/DayNightController.h"

namespace {

using pelagic::AirDragon;
using pelagic::NPCBehaviour;
using pelagic::testing::CreatureScene;
using pelagic::testing::CreatureSceneOptions;

constexpr float kDt = 0.02f;

// ---- The island's wizards, in the real game scene -----------------------------------------------

class WizardIslandTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameScene(0));
        // Only the wizards throw in these tests.
        Find("World/Scenery/SkyDragon")->SetActive(false);
        whale = pelagic::PlayerController::Instance();
        ASSERT_NE(whale, nullptr);
    }

    static constexpr engine::Vector3 kByTheIsland{60, -1.5f, 120};
    static constexpr engine::Vector3 kFarAway{0, -1.5f, 0};

    // Fireballs launched during `seconds`: a ball seen for the first time has flown one frame.
    int LaunchesDuring(float seconds) {
        int launches = 0;
        for (float t = 0; t < seconds; t += kDt) {
            Step(1, kDt);
            for (engine::GameObject* obj : engine::Scene::Get().AllObjects(false)) {
                auto* ball = obj->GetComponent<pelagic::Fireball>();
                if (ball != nullptr && ball->life_time <= kDt * 1.01f)
                    ++launches;
            }
        }
        return launches;
    }

    pelagic::PlayerController* whale = nullptr;
};

TEST_F(WizardIslandTest, WizardsStandOnTheirIslandPostsAboveTheWater) {
    auto* group = Get<pelagic::WizardsSpawn>("World/Scenery/Wizards");
    whale->transform()->SetPosition(kByTheIsland);
    StepSeconds(4.0f, kDt);  // shown, hostile, throwing
    ASSERT_EQ(group->positions.size(), 3u);
    for (size_t i = 0; i < group->wizards.size(); ++i) {
        NPCBehaviour* wizard = group->wizards[i].get();
        SCOPED_TRACE(wizard->gameObject()->name);
        EXPECT_EQ(wizard->state, NPCBehaviour::States::Agressive);
        const float y = wizard->transform()->position().y;
        EXPECT_FLOAT_EQ(y, group->positions[i].y) << "stays on its post";
        EXPECT_GT(y, 2.0f) << "on the island, above the water";
    }
}

TEST_F(WizardIslandTest, AWizardGroupShownAgainThrowsAsBefore) {
    whale->transform()->SetPosition(kByTheIsland);
    const int first_visit = LaunchesDuring(8.0f);
    EXPECT_GE(first_visit, 6) << "three wizards, one throw per 3 s each";

    whale->transform()->SetPosition(kFarAway);
    EXPECT_EQ(LaunchesDuring(3.0f), 0) << "hidden";
    EXPECT_FALSE(Find("World/Scenery/Wizards/Members")->activeSelf());

    whale->transform()->SetPosition(kByTheIsland);
    const int second_visit = LaunchesDuring(8.0f);
    EXPECT_GE(second_visit, 6) << "the group works again once shown";
}

TEST_F(WizardIslandTest, AWizardThatCameBackWhileItsGroupWasHiddenFightsWhenShown) {
    auto* group = Get<pelagic::WizardsSpawn>("World/Scenery/Wizards");
    whale->transform()->SetPosition(kByTheIsland);
    StepSeconds(1.0f, kDt);
    NPCBehaviour* wizard = group->wizards[0].get();
    wizard->TakeDamage(1000);
    ASSERT_TRUE(wizard->Dead());
    whale->transform()->SetPosition(kFarAway);
    StepSeconds(group->respawn_time + 2.0f, kDt);  // it returns while nobody sees the group

    whale->transform()->SetPosition(kByTheIsland);
    EXPECT_GE(LaunchesDuring(8.0f), 6);
    EXPECT_EQ(wizard->HP(), wizard->max_hp);
    EXPECT_EQ(wizard->state, NPCBehaviour::States::Agressive);
    EXPECT_EQ(wizard->transform()->position(), group->positions[0]);
}

// ---- Dragon circuits with missing way points ----------------------------------------------------

std::string WayPoint(const std::string& name, const std::string& at) {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + at +
           R"(}, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 6}]})";
}

// A dragon at 50 over the sea heading north for A, then B, then C (a square of side 40); the
// way points are wide, as the dragon steers in a curve onto a heading taken once per way point.
std::string DragonCircuit() {
    return R"(, {"name": "Circuit", "children": [)" + WayPoint("A", "[0, 50, 40]") + ", " +
           WayPoint("B", "[40, 50, 40]") + ", " + WayPoint("C", "[40, 50, 0]") + R"(]},
      {"name": "Dragon", "transform": {"position": [0, 50, 0]}, "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1},
        {"type": "AirDragon", "way_points": [{"ref": "Circuit/A", "component": "Transform"},
           {"ref": "Circuit/B", "component": "Transform"}, {"ref": "Circuit/C", "component": "Transform"}],
         "rotationSpeed": 5, "move_speed": 0.3, "attack_distance": 0, "attack_cd": 1}]})";
}

class DragonCircuitTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreatureSceneOptions o;
        o.extra_objects = DragonCircuit();
        LoadScene(CreatureScene(o));
        Step(1, kDt);
        dragon = Get<AirDragon>("Dragon");
    }
    engine::Transform* T(const std::string& path) { return Find(path)->transform(); }
    // Frames until the dragon heads for `wp` (at most `seconds`); false when it never does.
    bool HeadsFor(const engine::Transform* wp, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            if (dragon->target.get() == wp)
                return true;
            Step(1, 1.0f / 60.0f);
        }
        return dragon->target.get() == wp;
    }
    AirDragon* dragon = nullptr;
};

TEST_F(DragonCircuitTest, AMissingNextWayPointIsPassedOverAndTheCircuitCloses) {
    ASSERT_EQ(dragon->target.get(), T("Circuit/A"));
    engine::Transform* a = T("Circuit/A");
    engine::Transform* c = T("Circuit/C");
    engine::Scene::Get().Destroy(Find("Circuit/B"));
    Step(1, kDt);

    EXPECT_TRUE(HeadsFor(c, 20.0f)) << "A reached, B gone: on to C";
    EXPECT_TRUE(HeadsFor(a, 20.0f)) << "and round to A again";
    EXPECT_TRUE(HeadsFor(c, 20.0f)) << "lap after lap";
}

TEST_F(DragonCircuitTest, AWayPointLostOnTheWayToItSendsTheDragonToTheNext) {
    ASSERT_EQ(dragon->target.get(), T("Circuit/A"));
    engine::Transform* b = T("Circuit/B");
    engine::Scene::Get().Destroy(Find("Circuit/A"));
    Step(2, kDt);
    EXPECT_EQ(dragon->target.get(), b);
    EXPECT_TRUE(HeadsFor(T("Circuit/C"), 30.0f)) << "B reached";
}

TEST_F(DragonCircuitTest, ADragonWithNoWayPointLeftHovers) {
    for (const char* wp : {"Circuit/A", "Circuit/B", "Circuit/C"})
        engine::Scene::Get().Destroy(Find(wp));
    Step(2, kDt);
    const engine::Vector3 at = dragon->transform()->position();
    StepSeconds(3.0f, 1.0f / 60.0f);
    EXPECT_FALSE(dragon->target);
    EXPECT_LT((dragon->transform()->position() - at).magnitude(), 1e-4f);
}

// ---- Creatures and the day-night cycle ----------------------------------------------------------

class CreatureLifecycleTest : public engine::testing::GameTest {};

TEST_F(CreatureLifecycleTest, ACorpseRemovedFromTheWorldLeavesTheDayNightCycle) {
    CreatureSceneOptions o;
    o.creature_fields = R"("dead_timer": 8)";
    LoadScene(CreatureScene(o));
    Step(1, kDt);
    auto* cycle = Get<pelagic::DayNightController>("DayNight");
    auto* shark = Get<NPCBehaviour>("Shark");
    const size_t before = cycle->DayPhaseChanged.ListenerCount();
    shark->Init();
    shark->Init();  // a reused creature is initialised again
    ASSERT_EQ(cycle->DayPhaseChanged.ListenerCount(), before + 1);

    shark->TakeDamage(100);
    StepSeconds(6.0f, kDt);  // the corpse goes 5 s after death
    EXPECT_EQ(Find("Shark"), nullptr);
    EXPECT_EQ(cycle->DayPhaseChanged.ListenerCount(), before);
    cycle->SetNight();  // nobody left to tell
}

}  // namespace
