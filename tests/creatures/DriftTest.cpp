// The drift that carries jellyfish with the sea: it moves them, keeps them below the surface
// band the live creatures keep to, and lets go of a dead one.
#include <gtest/gtest.h>

#include <string>

#include "creatures/NPCBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/testkit/GameTest.h"

namespace {

using engine::Vector3;

std::string Sea(float jelly_y) {
    return R"({"objects": [
      {"name": "Game", "components": [{"type": "MainConroller", "water": {"ref": "Water"}}]},
      {"name": "Water", "transform": {"position": [0, 2, 0]}},
      {"name": "Jelly", "transform": {"position": [0, )" +
           std::to_string(jelly_y) + R"(, 0]}, "components": [
        {"type": "NPCBehaviour", "obj_interractable_type": "Food", "type_of_food": "FoodSingle", "max_hp": 5},
        {"type": "Drift", "speed": 0.5, "bob_height": 1, "bob_period": 4}]}]})";
}

class DriftTest : public engine::testing::GameTest {
protected:
    // The population gives a spawned jelly its health; here the scene places it alive.
    void LoadSea(float jelly_y) {
        LoadScene(Sea(jelly_y));
        Get<pelagic::NPCBehaviour>("Jelly")->hp = 5;
    }
};

TEST_F(DriftTest, AJellyDriftsAwayAndBobsButNeverAboveTheSurfaceBand) {
    LoadSea(-10.0f);
    engine::Transform* t = Find("Jelly")->transform();
    float lowest = t->position().y;
    float highest = lowest;
    for (int i = 0; i < 500; ++i) {  // 10 s
        Step(1, 0.02f);
        lowest = std::min(lowest, t->position().y);
        highest = std::max(highest, t->position().y);
    }
    const Vector3 p = t->position();
    EXPECT_NEAR(Vector3(p.x, 0, p.z).magnitude(), 5.0f, 0.1f) << "0.5 units/s for 10 s";
    EXPECT_GT(highest - lowest, 1.5f) << "bobs up and down";
    EXPECT_LT(highest - lowest, 2.1f);

    LoadSea(-3.5f);  // placed inside the band: 5 below the water at 2 is -3
    t = Find("Jelly")->transform();
    for (int i = 0; i < 300; ++i) {
        Step(1, 0.02f);
        ASSERT_LE(t->position().y, -3.0f + 1e-4f) << "frame " << i;
    }
}

TEST_F(DriftTest, ADeadJellyIsLeftToItsOwnDeath) {
    LoadSea(-10.0f);
    auto* jelly = Get<pelagic::NPCBehaviour>("Jelly");
    jelly->hp = 0;
    const Vector3 before = jelly->transform()->position();
    Step(50, 0.02f);
    const Vector3 after = jelly->transform()->position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.z, before.z);
}

}  // namespace
