#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsProbes.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// A static box "Wall" at the origin and a sphere trigger "Probe" far to its left, both recording.
constexpr const char* kWallAndProbe = R"({"objects": [
  {"name": "Wall", "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
                                  {"type": "PhysicsRecorder"}]},
  {"name": "Probe", "transform": {"position": [-5, 0, 0]},
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                  {"type": "PhysicsRecorder"}]}
]})";

// Stay listeners beside the recorder: one whose handler comes from its base type, and a component
// that hears no trigger at all.
class StayListener : public Component {
    PEL_COMPONENT(StayListener)
protected:
    void OnTriggerStay(Collider* other) override {
        PhysicsRecorder::Log().push_back(gameObject()->name + ":" + GetType().name + ":" +
                                         other->gameObject()->name);
    }
};
PEL_REGISTER_COMPONENT(StayListener)
void StayListener::Reflect(TypeBuilder<StayListener>&) {}

class InheritedStayListener final : public StayListener {
    PEL_COMPONENT(InheritedStayListener)
};
PEL_REGISTER_COMPONENT(InheritedStayListener)
void InheritedStayListener::Reflect(TypeBuilder<InheritedStayListener>& r) {
    r.Base<StayListener>();
}

class Deaf final : public Component {
    PEL_COMPONENT(Deaf)
};
PEL_REGISTER_COMPONENT(Deaf)
void Deaf::Reflect(TypeBuilder<Deaf>& r) {
    r.AllowMultiple();
}

class Triggers : public PhysicsTest {
protected:
    void MoveProbe(float x) { Find("Probe")->transform()->localPosition = Vector3(x, 0, 0); }
};

TEST_F(Triggers, MovedTriggerGetsOneEnterAndOneExitOnBothObjects) {
    LoadScene(kWallAndProbe);
    Steps(2);
    EXPECT_EQ(TakeLog(), Log{});

    MoveProbe(0.8f);  // overlaps the box's face
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Wall:Enter:Probe", "Probe:Enter:Wall"}));
    Steps(2);
    EXPECT_EQ(TakeLog(),
              (Log{"Wall:Stay:Probe", "Probe:Stay:Wall", "Wall:Stay:Probe", "Probe:Stay:Wall"}));

    MoveProbe(1.51f);  // 0.01 clear of the face: close, but not touching
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Wall:Exit:Probe", "Probe:Exit:Wall"}));
    Steps(3);
    EXPECT_EQ(TakeLog(), Log{});
}

// Every way of taking a trigger out of play ends its pairs with an exit; destroying an object
// sends nothing to the object itself.
TEST_F(Triggers, TakingTheTriggerOutOfPlaySendsTheExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject* probe)> act;
        Log expected;
    };
    const Case cases[] = {
        {"object switched off",
         [](GameObject* p) { p->SetActive(false); },
         {"Wall:Exit:Probe", "Probe:Exit:Wall"}},
        {"collider disabled",
         [](GameObject* p) { p->GetComponent<SphereCollider>()->SetEnabled(false); },
         {"Wall:Exit:Probe", "Probe:Exit:Wall"}},
        // Destroy waits for the end of the frame, so that frame's step still sees the pair.
        {"object destroyed",
         [](GameObject* p) { Destroy(p); },
         {"Wall:Stay:Probe", "Probe:Stay:Wall", "Wall:Exit:Probe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Get().Clear();
        LoadScene(kWallAndProbe);
        MoveProbe(0.0f);
        Steps(2);
        TakeLog();
        c.act(Find("Probe"));
        Steps(1);
        EXPECT_EQ(TakeLog(), c.expected);
        Steps(2);
        EXPECT_EQ(TakeLog(), Log{});
    }
}

// A trigger resting in the wall keeps reporting its stay while neither moves; however either is
// then moved just clear (0.01 apart, still close enough for the broad phase to keep the pair),
// in a frame, synced into the world before the step or while the game is paused, the next step
// sees them apart.
TEST_F(Triggers, RestingPairStaysUntilEitherMovesHoweverTheMoveArrives) {
    struct Case {
        const char* name;
        std::function<void()> move_out;
    };
    const Case cases[] = {
        {"moved in a frame", [this] { MoveProbe(1.51f); }},
        {"moved and synced",
         [this] {
             MoveProbe(1.51f);
             Physics::SyncTransforms();
         }},
        {"moved while paused",
         [this] {
             Time::timeScale = 0.0f;
             MoveProbe(1.51f);
             Steps(2);
             Time::timeScale = 1.0f;
         }},
        {"the wall moved away",
         [this] { Find("Wall")->transform()->localPosition = Vector3(-1.51f, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Get().Clear();
        LoadScene(kWallAndProbe);
        MoveProbe(0.0f);
        Steps(1);
        TakeLog();
        Steps(3);
        EXPECT_EQ(TakeLog().size(), 6u);  // a stay on each side, each step
        c.move_out();
        Steps(1);
        EXPECT_EQ(TakeLog(), (Log{"Wall:Exit:Probe", "Probe:Exit:Wall"}));
    }
}

TEST_F(Triggers, SwitchedBackOnItEntersAgain) {
    LoadScene(kWallAndProbe);
    MoveProbe(0.0f);
    Steps(1);
    Find("Probe")->SetActive(false);
    Find("Probe")->SetActive(true);
    EXPECT_EQ(TakeLog(),
              (Log{"Wall:Enter:Probe", "Probe:Enter:Wall", "Wall:Exit:Probe", "Probe:Exit:Wall"}));
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Wall:Enter:Probe", "Probe:Enter:Wall"}));
}

// A callback may switch things off in the middle of the deliveries of a step: what it switched
// off gets its exit at once and nothing stale afterwards.
TEST_F(Triggers, CallbackThatSwitchesTheOtherOffEndsThePairCleanly) {
    LoadScene(kWallAndProbe);
    PhysicsRecorder::Hook() = [](PhysicsRecorder* self, const std::string& what, Collider* other) {
        if (self->gameObject()->name == "Wall" && what == "Enter") {
            other->gameObject()->SetActive(false);
        }
    };
    MoveProbe(0.0f);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Wall:Enter:Probe", "Wall:Exit:Probe", "Probe:Exit:Wall"}));
    Steps(2);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(Triggers, CallbackThatDestroysEverythingStopsTheDeliveries) {
    LoadScene(kWallAndProbe);
    PhysicsRecorder::Hook() = [](PhysicsRecorder*, const std::string&, Collider*) {
        Scene::Get().Clear();
    };
    MoveProbe(0.0f);
    Steps(1);
    EXPECT_EQ(TakeLog(), Log{"Wall:Enter:Probe"});
}

// A stay is heard by every component that listens for it, in the object's order, however many
// components in between do not, and each is called only while the pair still holds.
TEST_F(Triggers, StaysReachEveryListenerInOrderWhileThePairHolds) {
    LoadScene(R"({"objects": [
      {"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3},
                                      {"type": "Deaf"}, {"type": "InheritedStayListener"},
                                      {"type": "Deaf"}, {"type": "PhysicsRecorder"},
                                      {"type": "StayListener"}]},
      {"name": "Fish", "transform": {"position": [2, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true}]}
    ]})");
    Steps(1);
    EXPECT_EQ(TakeLog(), Log{"Zone:Enter:Fish"});
    Steps(1);
    EXPECT_EQ(TakeLog(),
              (Log{"Zone:InheritedStayListener:Fish", "Zone:Stay:Fish", "Zone:StayListener:Fish"}));

    // The recorder switches the fish off: the listener after it hears nothing more of the pair.
    PhysicsRecorder::Hook() = [](PhysicsRecorder*, const std::string& what, Collider* other) {
        if (what == "Stay")
            other->gameObject()->SetActive(false);
    };
    Steps(2);
    EXPECT_EQ(TakeLog(),
              (Log{"Zone:InheritedStayListener:Fish", "Zone:Stay:Fish", "Zone:Exit:Fish"}));
}

TEST_F(Triggers, EntersOfOneStepComeInCreationOrder) {
    // Listed, and so created, in the order C, A, B: neither names nor positions sort that way.
    LoadScene(R"({"objects": [
      {"name": "Wall", "components": [{"type": "BoxCollider", "size": [10, 2, 2]},
                                      {"type": "PhysicsRecorder"}]},
      {"name": "C", "transform": {"position": [3, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true}]},
      {"name": "A", "transform": {"position": [-3, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true}]},
      {"name": "B", "components": [{"type": "SphereCollider", "isTrigger": true}]}
    ]})");
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Wall:Enter:C", "Wall:Enter:A", "Wall:Enter:B"}));
}

TEST_F(Triggers, TwoTriggersReportEachOther) {
    LoadScene(R"({"objects": [
      {"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3},
                                      {"type": "PhysicsRecorder"}]},
      {"name": "Fish", "transform": {"position": [2, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true},
                      {"type": "PhysicsRecorder"}]}
    ]})");
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Zone:Enter:Fish", "Fish:Enter:Zone"}));
}

// The whale's reach volume sits on a child of its body: it never reports the whale itself, and
// what it finds is heard by the body's object as well.
TEST_F(Triggers, ReachVolumeOnABodyIgnoresItsOwnBodyAndTellsTheBody) {
    LoadScene(R"({"objects": [
      {"name": "Whale",
       "components": [{"type": "Rigidbody", "isKinematic": true},
                      {"type": "SphereCollider", "radius": 1}, {"type": "PhysicsRecorder"}],
       "children": [{"name": "Reach", "transform": {"position": [0, 0, 1]},
                     "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2},
                                    {"type": "PhysicsRecorder"}]}]},
      {"name": "Food", "transform": {"position": [0, 0, 10]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}
    ]})");
    Steps(2);
    EXPECT_EQ(TakeLog(), Log{});
    Find("Whale")->transform()->localPosition = Vector3(0, 0, 7);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Reach:Enter:Food", "Whale:Enter:Food"}));
}

TEST_F(Triggers, IgnoredLayerPairsStopReportingAtTheNextStep) {
    const int player = Layers::NameToLayer("Player");
    const int creature = Layers::NameToLayer("Creature");
    LoadScene(R"({"objects": [
      {"name": "Whale", "layer": "Player",
       "components": [{"type": "SphereCollider", "isTrigger": true},
                      {"type": "PhysicsRecorder"}]},
      {"name": "Shark", "layer": "Creature", "components": [{"type": "SphereCollider"}]}
    ]})");
    Steps(1);
    EXPECT_EQ(TakeLog(), Log{"Whale:Enter:Shark"});
    Physics::IgnoreLayerCollision(player, creature);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(creature, player));
    Steps(1);
    EXPECT_EQ(TakeLog(), Log{"Whale:Exit:Shark"});
    Physics::IgnoreLayerCollision(player, creature, false);
    Steps(1);
    EXPECT_EQ(TakeLog(), Log{"Whale:Enter:Shark"});
}

// ---- The layer collision table from assets/layers.json ----------------------------------------

class LayerCollisionFile : public PhysicsTest {
protected:
    void TearDown() override {
        Assets::SetRoot(PELAGIC_ASSETS_DIR);
        ASSERT_TRUE(LayerCollisionMatrix::Reload().ok());
        PhysicsTest::TearDown();
    }
    Result<void> LoadCollisions(const std::string& collisions_json) {
        std::filesystem::path root = dataDir() / "assets";
        std::filesystem::create_directories(root);
        std::ofstream(root / "layers.json")
            << R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
                             "", "", "Player", "Creature"],
                  "collisions": )"
            << collisions_json << "}";
        Assets::SetRoot(root);
        return Physics::ReloadLayerCollisions();
    }
};

TEST_F(LayerCollisionFile, IgnoredPairsAreReadByName) {
    ASSERT_TRUE(LoadCollisions(R"({"ignore": [["Player", "Creature"], ["Water", "Water"]]})").ok());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 4));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
}

TEST_F(LayerCollisionFile, BadContentNamesWhereAndWhat) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"ignore": [["Player", "Kraken"]]})",
         "/collisions/ignore/0/1: \"Kraken\" is not a layer named in /layers"},
        {R"({"ignore": [["Player"]]})", "/collisions/ignore/0: expected a pair of layer names"},
        {R"({"ignore": {}})", "/collisions/ignore: expected an array"},
        {R"({"skip": []})", "/collisions/skip: unknown key"},
        {R"([])", "/collisions: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto result = LoadCollisions(c.json);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        // A bad table leaves every layer touching every layer.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    }
}

}  // namespace
}  // namespace engine::testing
