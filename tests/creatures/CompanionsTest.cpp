/*
 * Checks the add-on components that act on a creature or object by the whale's distance: pinning
 * it in place, healing it, making it hostile, and filling a zone with spawned creatures. A test
 * builds a scene with the whale at a chosen spot, runs a frame so the components start, then moves
 * the whale or the creature and steps past the add-on's timer. Add-ons come either from the
 * scene's JSON or from AddComponent, in which case their fields are set before the next frame
 * runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/MonoPull.h"
#include "creatures/NPCAutoBattleRange.h"
#include "creatures/NPCBehaviour.h"
#include "creatures/NPCRegeneration.h"
#include "creatures/SpawnZone.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::NPCBehaviour;
using States = pelagic::NPCBehaviour::States;
using pelagic::testing::CreatureScene;
using pelagic::testing::CreatureSceneOptions;

constexpr float kDt = 0.02f;

class CompanionsTest : public engine::testing::GameTest {
protected:
    void Load(CreatureSceneOptions o) {
        LoadScene(CreatureScene(o));
        // After this frame the components have started, so a pinned object already knows its
        // starting place when a test moves it away.
        Step(1, kDt);
    }
    void PutWhale(engine::Vector3 at) { Find("Player")->transform()->SetPosition(at); }
    engine::Vector3 At(const std::string& path) { return Find(path)->transform()->position(); }
};

// A plain object at (0, -20, 30) pinned by either add-on, 100 units from the whale at z -70.
TEST_F(CompanionsTest, PinnedObjectsMoveOnlyWithTheWhaleCloserThanTheRadius) {
    struct Case {
        const char* type;
        float whale_z;
        bool can_move;
    };
    const Case cases[] = {
        {"NPCDontMove", -70.0f, false},
        {"NPCDontMove", -69.5f, true},
        {"ConfineBot", -70.0f, false},
        {"ConfineBot", -69.5f, true},
    };
    // Moving the object 5 units aside hardly changes its distance to the whale: 100.12 for z -70
    // and 99.63 for z -69.5. Each case thus stays on its side of 100 whether the start or the new
    // place is measured.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " whale at z " << c.whale_z);
        CreatureSceneOptions o;
        o.extra_objects = std::string(R"(, {"name": "Pinned", "transform": {"position":
            [0, -20, 30]}, "components": [{"type": ")") +
                          c.type + R"("}]})";
        o.whale_at = "[0, -20, " + std::to_string(c.whale_z) + "]";
        Load(o);
        Find("Pinned")->transform()->SetPosition({5, -20, 30});
        Step(1, kDt);
        // Compares with the place the test chose, so a false case shows only that the object was
        // taken away from it.
        EXPECT_EQ(At("Pinned") == engine::Vector3(5, -20, 30), c.can_move);
    }
}

TEST_F(CompanionsTest, RegenerationHealsAMovedCreatureOnlyWithTheWhaleFar) {
    // Each row that must not heal breaks a single condition: the second has too small a shift, and
    // the third has the whale only 10 units from the creature's start along z.
    struct Case {
        float shift;    // how far the creature was moved off its start
        float whale_z;  // the creature stands at z 30
        bool regenerates;
    };
    const Case cases[] = {
        {5.0f, -10.0f, true},   // moved, whale 40 away
        {1.5f, -10.0f, false},  // within deltaDistanceForRegen
        {5.0f, 20.0f, false},   // whale 15 away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shift " << c.shift << " whale z " << c.whale_z);
        CreatureSceneOptions o;
        o.creature_fields = R"("selfInitialize": true, "coward": true)";
        o.whale_at = "[0, -20, " + std::to_string(c.whale_z) + "]";
        LoadScene(CreatureScene(o));
        auto* npc = Get<NPCBehaviour>("Shark");
        auto* regen = npc->gameObject()->AddComponent<pelagic::NPCRegeneration>();
        // Set before the first frame; the 2.1 s stepped below then just covers one full wait.
        regen->timeForRegeneration = 2.0f;
        Step(1, kDt);
        npc->TakeDamage(4);  // panics: block cleared
        ASSERT_EQ(npc->state, States::Panic);
        npc->SetState(States::Idle);
        npc->transform()->SetPosition({c.shift, -20, 30});
        StepSeconds(2.1f, kDt);
        // 6 is the 10 HP less the 4 damage. Healing restores full HP, sets block again and puts
        // the creature back on its start, so the three checks must agree.
        EXPECT_EQ(npc->HP(), c.regenerates ? 10 : 6);
        EXPECT_EQ(npc->block, c.regenerates);
        EXPECT_EQ(At("Shark") == engine::Vector3(0, -20, 30), c.regenerates);
    }
}

TEST_F(CompanionsTest, TheBattleRangeAddOnProvokesWithinAndCalmsOutside) {
    CreatureSceneOptions o;
    // With no dash speed the hostile creature stays where it is, and the huge calm-down distance
    // keeps it from calming by itself, so the return to Idle must come from the add-on.
    o.creature_fields = R"("dash_speed": 0, "calm_down_distance": 1000)";
    o.whale_at = "[0, -20, 25]";  // 25 squared from the creature
    Load(o);
    auto* npc = Get<NPCBehaviour>("Shark");
    // This creature does not initialise itself, unlike the one in the regeneration test, so it is
    // done by hand before the add-on is attached.
    npc->Init();
    auto* range = npc->gameObject()->AddComponent<pelagic::NPCAutoBattleRange>();
    range->agrro_range_sqr = 30.0f;
    Step(1, kDt);
    StepSeconds(0.9f, kDt);
    EXPECT_EQ(npc->state, States::Idle) << "the first test comes after a second";
    StepSeconds(0.2f, kDt);
    EXPECT_EQ(npc->state, States::Agressive);
    // Puts the whale 5.487 units away, or 30.11 squared, just outside the range of 30. The next
    // test comes about two seconds after the add-on started, within the second stepped below.
    PutWhale({0, -20, 30.0f - std::sqrt(30.0f) - 0.01f});
    StepSeconds(1.0f, kDt);
    EXPECT_EQ(npc->state, States::Idle);
}

TEST_F(CompanionsTest, ASpawnZoneFillsOnTheGroundWhileTheWhaleIsInside) {
    CreatureSceneOptions o;
    o.whale_at = "[0, -20, -100]";
    o.extra_objects = R"(, {"name": "Zone", "transform": {"position": [-100, -10, 0]},
        "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 15},
          {"type": "SpawnZone", "max_objects": 3, "spawn_radius": 8, "layer_mask": 16384,
           "allowed_objects_keys": ["Crab"]}]})";
    Load(o);
    // The whale starts outside and is moved to the zone's centre, so that it enters the trigger
    // while the game is running.
    PutWhale({-100, -10, 0});
    Step(2, kDt);
    auto* zone = Get<pelagic::SpawnZone>("Zone");
    ASSERT_EQ(zone->objects_spawned.size(), 3u);
    for (const auto& h : zone->objects_spawned) {
        const engine::Vector3 at = h->transform()->position();
        EXPECT_NEAR(at.y, -20.0f, 1e-3f) << "on the reef's top";
        // Measured from the point on the reef under the zone's centre, 10 units below it, so this
        // is the horizontal spread allowed by spawn_radius.
        EXPECT_LE((at - engine::Vector3(-100, -20, 0)).magnitude(), 8.0f + 1e-3f);
        EXPECT_TRUE(h->activeSelf());
    }
    // A copy, because the zone empties its own list when the whale leaves and the objects must
    // still be checked afterwards.
    const auto first = zone->objects_spawned;
    PutWhale({-100, -10, -100});
    Step(2, kDt);
    EXPECT_TRUE(zone->objects_spawned.empty());
    for (const auto& h : first)
        EXPECT_FALSE(h->activeSelf()) << "back in the pool";
}

}  // namespace
