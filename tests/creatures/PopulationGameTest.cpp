/*
 * Runs the real game scene for 14 seconds and checks what the population put around the whale: how
 * many creatures, of which kinds, how deep and how near. The kinds are gathered while walking the
 * spawned list and judged afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"

namespace {

using pelagic::BotController;
using pelagic::NPCBehaviour;

using PopulationGameTest = pelagic::testing::GameSceneTest;

TEST_F(PopulationGameTest, TheGameSeaFillsAroundTheWhaleFromTheReefItStartsOver) {
    // A fatal failure inside a helper only leaves that helper, so this wrapper is what ends the
    // test.
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    BotController* bots = BotController::Instance.get();
    ASSERT_NE(bots, nullptr);
    EXPECT_EQ(bots->botSetDictionary.size(), 8u)
        << "one set per kind of sea: reef, shallows, open sea, trench, eel beds, shark waters, "
           "squid flats, storm waters";

    // Nine passes of 1.5 s fit into 14 s, one more than the eight creatures expected.
    StepSeconds(14.0f, 0.02f);
    const engine::Vector3 whale = pelagic::PlayerController::Instance()->position();
    const auto spawned = bots->GetSpawnedObjects();
    EXPECT_EQ(spawned.size(), 8u) << "a pass every 1.5 s up to max_objects";
    std::set<std::string> kinds;
    for (const BotController::NPCNode& node : bots->objects_spawned) {
        NPCBehaviour* npc = node.NPC();
        ASSERT_NE(npc, nullptr);
        const engine::Vector3 at = npc->transform()->position();
        SCOPED_TRACE(npc->gameObject()->path());
        kinds.insert(node.pull_key);
        EXPECT_EQ(npc->transform()->parent(), nullptr) << "a swimming creature sits at the root";
        EXPECT_LE(at.y, -5.0f) << "under the surface";
        const float dx = at.x - whale.x;
        const float dz = at.z - whale.z;
        // Compares squares, so 10000 means 100 units, measured horizontally with depth left out.
        EXPECT_LT(dx * dx + dz * dz, 10000.0f) << "within the culling radius";
    }
    // The ring around the starting whale lies over the reef, whose set has no sharks.
    for (const std::string& kind : kinds) {
        // Either kind may be absent; only a different one fails.
        EXPECT_TRUE(kind == "Fish" || kind == "Turtle") << kind;
    }
}

}  // namespace
