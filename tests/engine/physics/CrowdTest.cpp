#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/engine/physics/PhysicsProbes.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// A crowd swimmer: a solid sphere that game code moves, far from everything else, beside a
// trigger "Probe" and a sleeping-free ball "Ball" (a body with gravity off) far away too. Solid
// spheres that game code moves are kept out of the physics engine while nothing is near; these
// tests drive them the way the game does and check nothing of that shows.
constexpr const char* kCrowd = R"({"objects": [
  {"name": "Swimmer", "components": [{"type": "SphereCollider", "radius": 0.5},
                                     {"type": "PhysicsRecorder"}]},
  {"name": "Probe", "transform": {"position": [-60, 0, 0]},
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                  {"type": "PhysicsRecorder"}]},
  {"name": "Ball", "transform": {"position": [60, 0, 0]},
   "components": [{"type": "SphereCollider", "radius": 0.5},
                  {"type": "Rigidbody", "useGravity": false}, {"type": "PhysicsRecorder"}]}
]})";

class Crowd : public PhysicsTest {
protected:
    // A few steps of swimming in place, far from the probe and the ball.
    void Swim(int steps) {
        for (int i = 0; i < steps; ++i) {
            Find("Swimmer")->transform()->localPosition += Vector3(0, 0, 0.01f);
            Steps(1);
        }
    }
    Vector3 SwimmerAt() { return Find("Swimmer")->transform()->localPosition; }
};

TEST_F(Crowd, ATriggerThatComesNearASwimmerMeetsItAsItWouldAnyCollider) {
    struct Case {
        const char* name;
        float gap;  // where the probe is put, from touching
        Log expected;
    };
    const Case cases[] = {
        {"put right onto it", -0.2f, {"Swimmer:Enter:Probe", "Probe:Enter:Swimmer"}},
        {"put just clear of it", 0.01f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Get().Clear();
        LoadScene(kCrowd);
        Swim(5);
        TakeLog();
        Find("Probe")->transform()->localPosition = SwimmerAt() + Vector3(1.0f + c.gap, 0, 0);
        Steps(1);
        EXPECT_EQ(TakeLog(), c.expected);
    }
    // The swimmer swims into the probe, and on out of it.
    Find("Probe")->transform()->localPosition = SwimmerAt() + Vector3(0, 0, 1.05f);
    Steps(1);
    TakeLog();
    Swim(30);  // 0.05 apart: in touch after a few steps
    Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Swimmer:Enter:Probe");
    Find("Swimmer")->transform()->localPosition += Vector3(0, 0, -20);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Swimmer:Exit:Probe", "Probe:Exit:Swimmer"}));
}

// One trigger close beside a swimmer (not yet touching) must not hide another that comes onto it
// in the same step, whichever of the two the world knew first.
TEST_F(Crowd, ASwimmerBesideOneTriggerStillMeetsAnotherThatComesOntoIt) {
    LoadScene(R"({"objects": [
      {"name": "Swimmer", "components": [{"type": "SphereCollider", "radius": 0.5},
                                         {"type": "PhysicsRecorder"}]},
      {"name": "Beside", "transform": {"position": [-60, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
      {"name": "Probe", "transform": {"position": [-80, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                      {"type": "PhysicsRecorder"}]}
    ]})");
    Swim(5);
    TakeLog();
    Find("Beside")->transform()->localPosition = SwimmerAt() + Vector3(-2.5f, 0, 0);
    Find("Probe")->transform()->localPosition = SwimmerAt() + Vector3(0.8f, 0, 0);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Log{"Swimmer:Enter:Probe", "Probe:Enter:Swimmer"}));
}

TEST_F(Crowd, ABodyThrownAtASwimmerBumpsIt) {
    LoadScene(kCrowd);
    Swim(5);
    TakeLog();
    auto* ball = Find("Ball")->GetComponent<Rigidbody>();
    Find("Ball")->transform()->localPosition = SwimmerAt() + Vector3(10, 0, 0);
    ball->velocity = Vector3(-10, 0, 0);
    Steps(60);
    const Log log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Swimmer:Collision:Ball");
    EXPECT_EQ(log[1], "Ball:Collision:Swimmer");
    EXPECT_GT(ball->velocity.x, 0.0f) << "the swimmer is solid: the ball bounced back";
}

TEST_F(Crowd, ASwimmerThatSwimsIntoASleepingBodyWakesAndPushesIt) {
    LoadScene(kCrowd);
    Swim(5);
    TakeLog();
    // The ball lies asleep just ahead of the swimmer, out of its way until it swims on.
    auto* ball = Find("Ball")->GetComponent<Rigidbody>();
    Find("Ball")->transform()->localPosition = SwimmerAt() + Vector3(0, 0, 3.0f);
    Steps(1);
    ball->Sleep();
    Steps(5);
    ASSERT_TRUE(ball->IsSleeping());
    const Vector3 ball_at = Find("Ball")->transform()->localPosition;
    for (int i = 0; i < 40; ++i) {
        Find("Swimmer")->transform()->localPosition += Vector3(0, 0, 0.1f);
        Steps(1);
    }
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_GT(Find("Ball")->transform()->localPosition.z, ball_at.z + 0.5f)
        << "the swimmer moves as a kinematic collider: it shoves the ball ahead of it";
}

TEST_F(Crowd, ASwimmerGrownOrMovedToAnotherLayerFarFromEverythingStillMeetsTriggers) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> change;
        float reach;  // the swimmer's radius afterwards
        float side;   // the probe comes from +x or -x
    };
    const Case cases[] = {
        {"grown", [](GameObject* go) { go->GetComponent<SphereCollider>()->radius = 2.0f; }, 2.0f,
         1.0f},
        {"grown big, met from afar",
         [](GameObject* go) { go->GetComponent<SphereCollider>()->radius = 7.0f; }, 7.0f, -1.0f},
        {"another layer", [](GameObject* go) { go->layer = 4; }, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Get().Clear();
        LoadScene(kCrowd);
        Swim(5);  // out of everyone's way
        c.change(Find("Swimmer"));
        Swim(5);
        TakeLog();
        Find("Probe")->transform()->localPosition =
            SwimmerAt() + Vector3(c.side * (c.reach + 0.3f), 0, 0);
        Steps(1);
        EXPECT_EQ(TakeLog(), (Log{"Swimmer:Enter:Probe", "Probe:Enter:Swimmer"}));
        EXPECT_TRUE(Physics::Raycast(SwimmerAt() + Vector3(0, 10, 0), Vector3::down, 20.0f,
                                     LayerMask::kDefaultRaycastLayers | (1 << 4))
                        .has_value());
    }
}

TEST_F(Crowd, QueriesFindASwimmerNothingIsNear) {
    LoadScene(kCrowd);
    Swim(5);
    const Vector3 at = SwimmerAt();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 10, 0), Vector3::down, 20.0f,
                                 LayerMask::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), Find("Swimmer"));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll(at + Vector3(-10, 0, 0), Vector3::right, 20.0f).size(), 1u);
    EXPECT_FALSE(Physics::Raycast(at + Vector3(0, 10, 0), Vector3::up, 20.0f).has_value());
    const std::vector<Collider*> touching = Physics::OverlapSphere(at + Vector3(0.9f, 0, 0), 0.5f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0]->gameObject(), Find("Swimmer"));
    EXPECT_TRUE(Physics::OverlapSphere(at + Vector3(1.1f, 0, 0), 0.5f).empty());

    // Moved between steps, it is found where it now is once the move is synced.
    Find("Swimmer")->transform()->localPosition = at + Vector3(0, 0, 5);
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(at + Vector3(0, 10, 0), Vector3::down, 20.0f).has_value());
    EXPECT_TRUE(Physics::Raycast(at + Vector3(0, 10, 5), Vector3::down, 20.0f).has_value());
}

// Queries right after the step in which a swimmer leaves the physics engine, and after the one in
// which it comes back, find it once, where it is.
TEST_F(Crowd, QueriesFindASwimmerInTheStepItLeavesOrComesBack) {
    LoadScene(kCrowd);
    GameObject* probe = Find("Probe");
    auto found = [&] {
        const Vector3 at = SwimmerAt();
        const std::vector<RaycastHit> hits =
            Physics::RaycastAll(at + Vector3(0, 10, 0), Vector3::down, 20.0f);
        const std::vector<Collider*> touching =
            Physics::OverlapSphere(at + Vector3(0.9f, 0, 0), 0.5f);
        return hits.size() == 1 && hits[0].collider->gameObject() == Find("Swimmer") &&
               std::abs(hits[0].distance - 9.5f) < 1e-3f && touching.size() == 1 &&
               touching[0]->gameObject() == Find("Swimmer");
    };
    probe->transform()->localPosition = SwimmerAt() + Vector3(0.8f, 0, 0);
    Swim(3);
    EXPECT_EQ(TakeLog(), (Log{"Swimmer:Enter:Probe", "Probe:Enter:Swimmer", "Swimmer:Stay:Probe",
                              "Probe:Stay:Swimmer", "Swimmer:Stay:Probe", "Probe:Stay:Swimmer"}));
    EXPECT_TRUE(found());

    probe->transform()->localPosition = Vector3(-60, 0, 0);
    Swim(1);
    EXPECT_EQ(TakeLog(), (Log{"Swimmer:Exit:Probe", "Probe:Exit:Swimmer"}));
    EXPECT_TRUE(found());
    Swim(1);
    EXPECT_TRUE(found());

    probe->transform()->localPosition = SwimmerAt() + Vector3(0, 0, 1.5f);
    Swim(1);
    EXPECT_TRUE(found());
}

// A whole school leaves the physics engine in one step (a net swept off it) while one swimmer
// stays beside an anchor: the net's exits come once, the anchor's pair goes on untouched, and a
// swimmer that left still meets a probe put onto it.
TEST_F(Crowd, ASchoolLeavingAtOnceKeepsTheOneThatStaysAndMeetsTriggersLater) {
    std::string objects;
    for (int i = 0; i < 6; ++i) {
        objects.append(R"({"name": "S)").append(std::to_string(i));
        objects.append(R"(", "transform": {"position": [)").append(std::to_string(3 * i));
        objects.append(R"(, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.5},
                       {"type": "PhysicsRecorder"}]},)");
    }
    LoadScene(R"({"objects": [)" + objects + R"(
      {"name": "Net", "transform": {"position": [7.5, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 10}]},
      {"name": "Anchor", "transform": {"position": [0.8, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
      {"name": "Probe", "transform": {"position": [-80, 0, 0]},
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}
    ]})");
    const char* const school[] = {"S0", "S1", "S2", "S3", "S4", "S5"};
    auto swim = [&] {
        for (const char* name : school)
            Find(name)->transform()->localPosition += Vector3(0, 0, 0.01f);
        Steps(1);
    };
    auto sorted = [](Log log) {
        std::sort(log.begin(), log.end());
        return log;
    };
    for (int i = 0; i < 5; ++i)
        swim();
    TakeLog();

    Find("Net")->transform()->localPosition = Vector3(-200, 0, 0);
    swim();
    EXPECT_EQ(sorted(TakeLog()), (Log{"S0:Exit:Net", "S0:Stay:Anchor", "S1:Exit:Net", "S2:Exit:Net",
                                      "S3:Exit:Net", "S4:Exit:Net", "S5:Exit:Net"}));
    for (int i = 0; i < 3; ++i) {
        swim();
        EXPECT_EQ(TakeLog(), (Log{"S0:Stay:Anchor"}));
    }

    Find("Probe")->transform()->localPosition =
        Find("S3")->transform()->localPosition + Vector3(0.8f, 0, 0);
    swim();
    EXPECT_EQ(sorted(TakeLog()), (Log{"S0:Stay:Anchor", "S3:Enter:Probe"}));
}

}  // namespace
}  // namespace engine::testing
