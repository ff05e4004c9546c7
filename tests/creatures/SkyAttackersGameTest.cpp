/*
 * Loads the game scene from a first start and watches two things in it over stepped time. The
 * dragon must change its target eight times over four way points, and the wizards' Members object
 * must stay hidden until the whale is placed near it. Both tests find their objects by scene path,
 * so a renamed object shows up as a null lookup.
 */
#include <gtest/gtest.h>

#include <set>

#include "creatures/AirDragon.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"

namespace {

// A first start: nothing stored.
class SkyAttackersGameTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    }
};

TEST_F(SkyAttackersGameTest, TheIslandDragonFliesItsWholeCircuit) {
    auto* dragon = Get<pelagic::AirDragon>("World/Scenery/SkyDragon");
    ASSERT_NE(dragon, nullptr);
    ASSERT_EQ(dragon->way_points.size(), 4u);
    // Two laps: every way point reached in turn, and the circuit closes on itself.
    std::set<const engine::Transform*> visited;
    const engine::Transform* last = dragon->target.get();
    int advances = 0;
    // At most 240 steps of 0.5 s, 120 s of game time, so a stuck dragon ends the loop.
    for (int i = 0; i < 240 && advances < 8; ++i) {
        StepSeconds(0.5f, 1.0f / 60.0f);
        if (dragon->target.get() != last) {
            last = dragon->target.get();
            ++advances;
        }
        visited.insert(last);
    }
    EXPECT_EQ(advances, 8);
    EXPECT_EQ(visited.size(), 4u) << "every way point";
}

TEST_F(SkyAttackersGameTest, TheWizardGroupShowsWhenTheWhaleReachesTheIsland) {
    engine::GameObject* members = Find("World/Scenery/Wizards/Members");
    ASSERT_NE(members, nullptr);
    Step(5, 0.02f);
    EXPECT_FALSE(members->activeSelf());
    auto* whale = pelagic::PlayerController::Instance();
    ASSERT_NE(whale, nullptr);
    // Moved directly, not swum, so only the place matters.
    whale->transform()->SetPosition({60, -1.5f, 120});
    Step(5, 0.02f);
    EXPECT_TRUE(members->activeSelf());
}

}  // namespace
