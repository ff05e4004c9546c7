/*
 * Runs the population controller over a small sea and checks where it places creatures, when it
 * takes them back and which events it passes on. Load builds the scene with a test's own
 * controller fields, runs one frame and subscribes three free functions that record the relayed
 * events in a global. A test then lets spawn periods go by, may move, hurt or eat a spawned
 * creature, and compares the controller's list, the pool and the recorded events with what it
 * expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MonoPull.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::BotController;
using pelagic::MonoPull;
using pelagic::NPCBehaviour;
using pelagic::testing::CreatureScene;
using pelagic::testing::CreatureSceneOptions;

constexpr float kDt = 0.02f;

// What the population controller relayed.
struct Relayed {
    // Order and repeats are kept, so comparing with a one-element vector also proves that the
    // event came exactly once.
    std::vector<NPCBehaviour*> deaths, hits, eaten;
};
// Global because the delegates are built from plain functions, which carry no fixture pointer. It
// outlives a single test, so Load empties it.
Relayed g_relayed;
void RelayedDeath(NPCBehaviour* n) {
    g_relayed.deaths.push_back(n);
}
void RelayedHit(NPCBehaviour* n) {
    g_relayed.hits.push_back(n);
}
void RelayedEaten(NPCBehaviour* n) {
    g_relayed.eaten.push_back(n);
}

class BotControllerTest : public engine::testing::GameTest {
protected:
    // The whale at the origin's depth -20, a pass every second.
    BotController* Load(const std::string& spawner_fields, const std::string& creature = "") {
        CreatureSceneOptions o;
        o.spawner_fields = spawner_fields;
        o.creature_fields = creature;
        LoadScene(CreatureScene(o));
        // This frame starts the population routine, which reads respawn_cd at that moment. A test
        // that wants to change the period from code must therefore load the scene itself instead
        // of calling Load.
        Step(1, kDt);
        bots = BotController::Instance.get();
        // GoogleTest's fatal assertions need a function returning void, so a missing controller is
        // reported here and the null check below keeps the subscriptions from crashing.
        EXPECT_NE(bots, nullptr) << "the game scene controller initialised the population";
        g_relayed = {};
        if (bots != nullptr) {
            bots->OnDeath.Subscribe(engine::Delegate<NPCBehaviour*>::Function<&RelayedDeath>());
            bots->OnHit.Subscribe(engine::Delegate<NPCBehaviour*>::Function<&RelayedHit>());
            bots->OnEated.Subscribe(engine::Delegate<NPCBehaviour*>::Function<&RelayedEaten>());
        }
        return bots;
    }
    // Seconds of passes: the first pass comes one period after Init.
    void Passes(int n) { StepSeconds(static_cast<float>(n), kDt); }
    size_t Listed() const { return bots->GetSpawnedObjects().size(); }
    engine::Vector3 WhaleAt() const { return Find("Player")->transform()->position(); }

    BotController* bots = nullptr;
};

TEST_F(BotControllerTest, SpawnPointsLieInTheRingOverDeepKnownSea) {
    // The west half is reef over 40 units of water; the east half is shallows over 9 units.
    BotController* c = Load(R"("max_objects": 60, "respawn_cd": 0.05)");
    // 3.2 s holds 64 periods of 0.05 s, but only about 53 if each wait is rounded up to three 0.02
    // s frames. With one spawn per pass, the test therefore asks for 50 creatures and not the full
    // 60.
    StepSeconds(3.2f, kDt);
    const std::vector<NPCBehaviour*> spawned = c->GetSpawnedObjects();
    ASSERT_GE(spawned.size(), 50u);
    for (NPCBehaviour* npc : spawned) {
        const engine::Vector3 at = npc->transform()->position();
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y << ", " << at.z);
        const float ring = std::sqrt(at.x * at.x + at.z * at.z);
        EXPECT_GT(ring, 30.0f);
        EXPECT_LE(ring, 60.0f + 1e-3f);
        // The reef covers x from -500 to 0 and the shallows x from 0 to 500. The shallows' floor
        // has its top at -29, only 9 under the surface at -20, so a positive x means a spawn over
        // the wrong half.
        EXPECT_LT(at.x, 0.0f) << "never over water 10 units deep or less";
        EXPECT_GE(at.y, -60.0f) << "not below the sea floor";
        // The reef's box is centred at -20.5 and 1 thick, so its top is at -20, and 5 under that
        // is -25.
        EXPECT_LE(at.y, -25.0f) << "at least 5 under the probed surface";
        EXPECT_EQ(npc->HP(), npc->max_hp) << "initialised on placement";
    }
}

// The scene's period is read when the population routine starts: one set after the controller
// was initialised but before the first frame is the one it runs with; one set later waits for
// the next start.
TEST_F(BotControllerTest, APeriodSetBeforeTheFirstFrameIsTheOneThatRuns) {
    CreatureSceneOptions o;
    // With 100 s in the scene, nothing could spawn during this test unless the value set below is
    // the one in use.
    o.spawner_fields = R"("max_objects": 20, "respawn_cd": 100)";
    LoadScene(CreatureScene(o));
    bots = BotController::Instance.get();
    ASSERT_NE(bots, nullptr);
    bots->respawn_cd = 0.1f;
    // Passes fall at 0.1, 0.2 and so on up to 1.0 s; the extra 0.05 s keeps the tenth inside the
    // window and the eleventh out.
    StepSeconds(1.05f, kDt);
    EXPECT_EQ(Listed(), 10u) << "a pass every 0.1 s from the first frame";
    bots->respawn_cd = 100.0f;
    // Ten more passes at the old 0.1 s bring the list to 20; had the 100 s been picked up, it
    // would have stayed near 10.
    StepSeconds(1.0f, kDt);
    EXPECT_EQ(Listed(), 20u) << "a change during play waits for the next start";
}

TEST_F(BotControllerTest, AFullListSpawnsOnlyWhatCullingFreed) {
    BotController* c = Load(R"("max_objects": 2, "respawn_cd": 1)");
    Passes(3);
    ASSERT_EQ(Listed(), 2u);
    Passes(2);
    // The pool's nodes are counted as well as the list, so a third creature taken out but not
    // listed would show here.
    EXPECT_EQ(MonoPull::Instance->Nodes("Shark")->size(), 2u)
        << "a full list with nothing to cull spawns nothing";

    // One drifts beyond the culling radius: the same pass takes it back and spawns again.
    NPCBehaviour* far = c->GetSpawnedObjects()[0];
    // 101 squared is 10201, just over the scene's destroy_radius_sqr of 10000.
    far->transform()->SetPosition(WhaleAt() + engine::Vector3(-101, 0, 0));
    Passes(1);
    // Two after a single pass means culling ran before the spawn step; in the opposite order the
    // full list would have blocked the spawn and left one.
    ASSERT_EQ(Listed(), 2u);
    for (NPCBehaviour* npc : c->GetSpawnedObjects()) {
        EXPECT_LE((npc->transform()->position() - WhaleAt()).sqrMagnitude(), 10000.0f);
    }
}

TEST_F(BotControllerTest, ACreatureThatMustStayIsNeverCulled) {
    BotController* c = Load(R"("max_objects": 1, "respawn_cd": 1)", R"("dontDestroy": true)");
    Passes(2);
    ASSERT_EQ(Listed(), 1u);
    NPCBehaviour* npc = c->GetSpawnedObjects()[0];
    // 900 units is far past the 100-unit culling radius, so only dontDestroy can keep the
    // creature. It also keeps its slot, and with max_objects 1 the next passes spawn nothing.
    npc->transform()->SetPosition(WhaleAt() + engine::Vector3(-900, 0, 0));
    Passes(3);
    ASSERT_EQ(Listed(), 1u);
    EXPECT_EQ(c->GetSpawnedObjects()[0], npc);
    EXPECT_TRUE(npc->gameObject()->activeSelf());
}

TEST_F(BotControllerTest, AKillFreesTheSlotAtOnceAndTheCorpseStays) {
    BotController* c = Load(R"("max_objects": 1, "respawn_cd": 1)");
    Passes(2);
    ASSERT_EQ(Listed(), 1u);
    NPCBehaviour* victim = c->GetSpawnedObjects()[0];
    // The creature has 10 HP, so this leaves it alive with 9 and raises only the hit; the 100
    // below kills it.
    victim->TakeDamage(1);
    EXPECT_EQ(g_relayed.hits, std::vector<NPCBehaviour*>{victim});
    victim->TakeDamage(100);
    EXPECT_EQ(g_relayed.deaths, std::vector<NPCBehaviour*>{victim});
    // No frame has run since the damage, so the slot is freed inside the TakeDamage call and not
    // by the next pass.
    EXPECT_EQ(Listed(), 0u) << "the corpse no longer counts";
    Passes(1);
    ASSERT_EQ(Listed(), 1u);
    EXPECT_NE(c->GetSpawnedObjects()[0], victim) << "a new copy; the corpse is not pooled";
    EXPECT_TRUE(victim->gameObject()->activeSelf()) << "the corpse is still in the world";
}

TEST_F(BotControllerTest, NoKnownSurfaceInOneHundredDrawsLogsErrOnce) {
    // The probe may hit nothing: every draw of the pass misses.
    Load(R"("max_objects": 3, "respawn_cd": 1, "layer_mask": 0)");
    // Clears what loading logged, so the count below covers only the pass that follows.
    engine::Log::ClearLines();
    Passes(1);
    // The short extra time makes sure the first pass is over, while the second, a full second
    // later, stays outside the window and cannot log again.
    StepSeconds(0.1f, kDt);
    const std::vector<std::string> lines = engine::Log::Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("Err") != std::string::npos; }),
        1);
    EXPECT_EQ(Listed(), 0u);
}

TEST_F(BotControllerTest, AReusedCreatureIsWiredOnce) {
    BotController* c = Load(R"("max_objects": 1, "respawn_cd": 1)");
    Passes(2);
    ASSERT_EQ(Listed(), 1u);
    NPCBehaviour* npc = c->GetSpawnedObjects()[0];
    for (int round = 0; round < 3; ++round) {
        // Culled and at once popped again: the pool has just the one free copy.
        c->GetSpawnedObjects()[0]->transform()->SetPosition(WhaleAt() +
                                                            engine::Vector3(-200, 0, 0));
        Passes(1);
        ASSERT_EQ(Listed(), 1u);
        ASSERT_EQ(c->GetSpawnedObjects()[0], npc) << "the pool reused the object";
    }
    // The creature has been placed four times by now, once at first and once per round.
    // Subscribing on each placement would leave four listeners, and a single hit would then be
    // relayed four times.
    EXPECT_EQ(c->all_inited_npc.size(), 1u);
    EXPECT_EQ(npc->OnHit.ListenerCount(), 1u);
    EXPECT_EQ(npc->OnDeath.ListenerCount(), 1u);
    npc->TakeDamage(1);
    EXPECT_EQ(g_relayed.hits.size(), 1u);
    npc->TakeDamage(100);
    EXPECT_EQ(g_relayed.deaths.size(), 1u);
}

TEST_F(BotControllerTest, EatingALivePassiveCreatureReturnsItAndRaisesOnEatedOnce) {
    // Passive crabs live on the reef; sharks stand in for corpses.
    BotController* c = Load(R"("max_objects": 1, "respawn_cd": 1,
        "setOfBot": [{"objectWithAllowedLayer": {"ref": "World/Reef"}, "keys": ["Crab"]}])");
    Passes(2);
    ASSERT_EQ(Listed(), 1u);
    NPCBehaviour* crab = c->GetSpawnedObjects()[0];
    ASSERT_EQ(crab->interractale_type(), pelagic::InterractableType::Food);
    crab->Eated();
    EXPECT_EQ(g_relayed.eaten, std::vector<NPCBehaviour*>{crab});
    EXPECT_FALSE(crab->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(Listed(), 0u);
    crab->Eated();
    EXPECT_EQ(g_relayed.eaten.size(), 1u) << "no longer listed: nothing more";
}

TEST_F(BotControllerTest, EatingACorpseRaisesNothing) {
    BotController* c = Load(R"("max_objects": 1, "respawn_cd": 1)");
    Passes(2);
    ASSERT_EQ(Listed(), 1u);
    NPCBehaviour* shark = c->GetSpawnedObjects()[0];
    // Death turns the shark from Enemy into Food and takes it off the controller's list, so eating
    // it finds no listed creature to return or report.
    shark->TakeDamage(100);
    ASSERT_EQ(shark->interractale_type(), pelagic::InterractableType::Food);
    shark->Eated();
    EXPECT_TRUE(g_relayed.eaten.empty());
    EXPECT_TRUE(shark->gameObject()->activeSelf()) << "the corpse stays where it floats";
}

}  // namespace
