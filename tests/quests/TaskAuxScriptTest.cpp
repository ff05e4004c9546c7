// The stand-alone zone marker: its entries with and without a zone, and its debug line.
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "quests/TaskAuxScript.h"
#include "tests/testkit/GameTest.h"

namespace {

// The three arrays run in parallel, indexed by entry number: entry 0 is Here with radius 0, which
// means no zone, and entry 1 is There with radius 5. The collider's own radius of 1 matches
// neither, so a 5 read later must come from SetMission.
constexpr const char* kScene = R"({"objects": [
  {"name": "Here", "transform": {"position": [0, 0, 0]}},
  {"name": "There", "transform": {"position": [10, -2, 30]}},
  {"name": "Arrow"},
  {"name": "Marker", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
    {"type": "TaskAuxScript", "arrow": {"ref": "Arrow"},
     "positions": [{"ref": "Here"}, {"ref": "There"}], "radiuses": [0, 5],
     "special_names": ["start", "the rock"]}]}]})";

class TaskAuxScriptTest : public engine::testing::GameTest {};

TEST_F(TaskAuxScriptTest, AnEntryWithoutAZoneCountsAsReachedAndTheDebugLineNamesTheEntry) {
    LoadScene(kScene);
    Step();
    auto* aux = Get<pelagic::TaskAuxScript>("Marker");
    auto* zone = Get<engine::SphereCollider>("Marker");
    aux->SetMission(0);
    EXPECT_TRUE(aux->correct_zone);
    EXPECT_FALSE(zone->enabled());
    EXPECT_FALSE(Find("Arrow")->activeSelf());

    // Runs on the marker entry 0 just left, so it also checks that the reached flag is cleared and
    // the collider switched back on.
    aux->SetMission(1);
    EXPECT_FALSE(aux->correct_zone);
    EXPECT_TRUE(zone->enabled());
    EXPECT_EQ(zone->radius, 5.0f);
    EXPECT_EQ(Find("Marker")->transform()->position(), (engine::Vector3{10, -2, 30}));

    // Asks for entry 0 while entry 1 is current, so a call that switched entries would show in ID.
    // Both fields print as dashes although Here has a position.
    aux->DebugActivateTask(0);
    EXPECT_TRUE(LogContains("ID: 0, Position: -, Radius: -, Special: start"));
    EXPECT_EQ(aux->ID, 1) << "the debug call leaves the current entry";
    aux->DebugActivateTask(1);
    EXPECT_TRUE(
        LogContains("ID: 1, Position: (10.00, -2.00, 30.00), Radius: 5, Special: the rock"));
}

}  // namespace
