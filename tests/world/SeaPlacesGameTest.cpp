// The named places of the sea and the characters who live in them, in the real game scene: the
// points the missions send the whale to lie in open water, the creatures a mission hunts spawn
// over the place it names, and every character can be swum up to and talked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "quests/NPC.h"
#include "tests/player/WhaleTestSupport.h"

namespace {

using engine::Vector3;
using pelagic::BotController;
using pelagic::NPC;
using pelagic::testing::kDt;

using SeaPlaces = pelagic::testing::WhaleTest;

// Every place and the markers its missions use, start positions included.
struct PlaceMarkers {
    const char* place;
    std::vector<const char*> markers;
};
const PlaceMarkers kPlaces[] = {
    {"Home Reef",
     {"Start", "Surface Light", "Sleeping Hollow", "Nursery Lagoon", "Nursery Start", "Turtle Rock",
      "Azure's Shoal", "Keeper's Coral"}},
    {"Coral Gardens", {"Gardens", "Gardens Start"}},
    {"Sunlit Shallows",
     {"Dash's Rock", "Shallows Start", "Squid Flats", "Sandbar Buoy", "Current Gate", "Gate Start",
      "Storm Drop"}},
    {"Kelp Forest", {"Forest Edge", "Forest Start", "Forest Heart", "Otter Raft", "Clearing"}},
    {"The Wreck", {"Wreck", "Wreck Start", "Hold"}},
    {"Blackwater Caves", {"Caves Mouth", "Caves Start", "Grotto"}},
    {"The Trench",
     {"Trench Rim", "Rim Start", "Abyss Floor", "Nerith's Ledge", "Black Vent", "Sunken Arch",
      "Abyss Start"}},
    {"Island Cove",
     {"Cove", "Cove Start", "Skerry's Rock", "Roost", "Roost Start", "Wizard Shore"}},
};

TEST_F(SeaPlaces, EveryMarkerTheMissionsUseLiesInOpenWater) {
    const int floor_mask = engine::LayerMask::GetMask({"SeaFloor"});
    for (const PlaceMarkers& place : kPlaces) {
        for (const char* name : place.markers) {
            const std::string path = std::string("World/") + place.place + "/Markers/" + name;
            SCOPED_TRACE(path);
            engine::GameObject* marker = Find(path);
            ASSERT_NE(marker, nullptr);
            const Vector3 at = marker->transform()->position();
            EXPECT_LE(at.y, 0.0f) << "at or under the surface";
            engine::RaycastHit floor;
            ASSERT_TRUE(engine::Physics::Raycast(at, Vector3::down, 1000.0f, floor_mask, floor))
                << "above the sea floor";
            EXPECT_GT(floor.distance, 1.0f) << "with room for the whale";
        }
    }
}

TEST_F(SeaPlaces, TheCreaturesAMissionHuntsSpawnOverThePlaceItNames) {
    struct Case {
        const char* marker;
        const char* kind;  // a pool key
    };
    const Case cases[] = {
        {"World/Sunlit Shallows/Markers/Squid Flats", "Squid"},
        {"World/Sunlit Shallows/Markers/Squid Flats", "Ray"},
        {"World/Sunlit Shallows/Markers/Dash's Rock", "Jelly"},
        {"World/Kelp Forest/Markers/Clearing", "Eel"},
        {"World/Kelp Forest/Markers/Forest Heart", "Eel"},
        {"World/Blackwater Caves/Markers/Caves Mouth", "Shark"},
        {"World/Sunlit Shallows/Markers/Storm Drop", "Shark"},
        {"World/The Wreck/Markers/Wreck", "Eel"},
        {"World/Blackwater Caves/Markers/Caves Mouth", "Eel"},
        {"World/The Trench/Markers/Abyss Floor", "Shark"},
        {"World/The Trench/Markers/Abyss Floor", "Orca"},
        {"World/Island Cove/Markers/Roost", "Ray"},
    };
    BotController* bots = BotController::Instance.get();
    ASSERT_NE(bots, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.kind);
        const Vector3 at = Find(c.marker)->transform()->position();
        // The population's own probe: straight down from high above onto the biome surfaces.
        engine::RaycastHit surface;
        ASSERT_TRUE(engine::Physics::Raycast({at.x, 700.0f, at.z}, Vector3::down, 800.0f,
                                             bots->layer_mask, surface));
        auto set = bots->botSetDictionary.find(surface.gameObject()->layer);
        ASSERT_NE(set, bots->botSetDictionary.end()) << "a surface with a creature set";
        const auto& keys = set->second.keys;
        EXPECT_NE(std::find(keys.begin(), keys.end(), c.kind), keys.end());
    }
}

TEST_F(SeaPlaces, WhereAMissionsKillsAreMadeItsCreaturesAreBorn) {
    // The whale waits at the heart of a kill zone while the population fills the sea round it:
    // creatures are born over the zone's own surface, the kind the mission asks for among them.
    // (A surface lying over another one was never given a creature: the population's depth probe
    // met the lower surface just under it.)
    struct Case {
        const char* marker;
        const char* surface;  // under World/Biomes
        const char* kind;     // a pool key
    };
    const Case cases[] = {
        {"World/Kelp Forest/Markers/Forest Heart", "Kelp Beds", "Eel"},
        {"World/The Wreck/Markers/Wreck", "Wreck Beds", "Eel"},
        {"World/Blackwater Caves/Markers/Caves Mouth", "Cave Waters", "Shark"},
        {"World/Sunlit Shallows/Markers/Squid Flats", "Squid Flats", "Squid"},
        {"World/Sunlit Shallows/Markers/Storm Drop", "Storm Drop", "Shark"},
    };
    BotController* bots = BotController::Instance.get();
    ASSERT_NE(bots, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.kind);
        const int surface_layer = Find(std::string("World/Biomes/") + c.surface)->layer;
        const Vector3 at = Find(c.marker)->transform()->position();
        Place({at.x, -2.0f, at.z});
        // Far from the last place: what was born there is taken back at the next passes.
        Step(static_cast<int>(20.0f / kDt), kDt);
        int over_surface = 0, of_kind = 0;
        for (const pelagic::BotController::NPCNode& node : bots->objects_spawned) {
            pelagic::NPCBehaviour* npc = node.NPC();
            if (npc == nullptr)
                continue;
            const Vector3 p = npc->transform()->position();
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast({p.x, 700.0f, p.z}, Vector3::down, 800.0f,
                                          bots->layer_mask, hit) ||
                hit.gameObject()->layer != surface_layer)
                continue;
            ++over_surface;
            if (node.pull_key == c.kind)
                ++of_kind;
        }
        EXPECT_GE(over_surface, 2) << "born over the zone's own surface";
        EXPECT_GE(of_kind, 1) << "of " << over_surface;
    }
}

TEST_F(SeaPlaces, EveryCharacterCanBeSwumUpToAndTalkedTo) {
    const char* characters[] = {"Old Turtle", "Reef Keeper", "Drifter", "Dash",  "Pip",
                                "Lanterna",   "Old Pinch",   "Nerith",  "Skerry"};
    for (const char* name : characters) {
        const std::string path = std::string("World/") + name;
        SCOPED_TRACE(path);
        NPC* npc = Get<NPC>(path);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->characterName, name);
        // Twenty units short of the character, level with it or as high as the surface
        // allows, facing it; then swim ahead on the stick until the talk button shows.
        const Vector3 at = npc->transform()->position();
        Place({at.x, std::min(at.y, -1.0f), at.z - 20.0f});
        Step(2, kDt);
        const std::string talk = "HUD/ContextButtons/TalkButton";
        engine::testing::SetAxis("Vertical", 1.0f);
        for (int frame = 0; frame < 300 && !Find(talk)->activeSelf(); ++frame)
            Step(1, kDt);
        engine::testing::SetAxis("Vertical", 0.0f);
        ASSERT_TRUE(Find(talk)->activeSelf()) << "the whale came within reach";
        EXPECT_EQ(whale->npcToGiveItem.get(), npc);
        // Small talk: a window to read to its end, or one line floating over the character.
        ASSERT_TRUE(engine::testing::Tap(talk, kDt));
        for (int line = 0; line < 10 && Find("Talk/DialogWindow")->activeSelf(); ++line)
            ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next/Label", kDt));
        EXPECT_FALSE(Find("Talk/DialogWindow")->activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

}  // namespace
