/*
 * Runs bodies through fixed steps of 0.02 s and compares their positions, speeds and reported
 * collisions with values worked out by hand. A scene comes from JSON, a test may then change
 * fields, velocities or transforms, and the following steps carry the change into the simulation.
 * Collision tests read what the recorder component keeps: a text log and the collisions stored per
 * object. Tests that loop over cases clear the scene before each one, since objects are looked up
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "tests/engine/physics/PhysicsProbes.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// Notes where its object stands each time FixedUpdate runs.
class FixedStepProbe final : public Component {
    PEL_COMPONENT(FixedStepProbe)
public:
    // One entry per step. FixedUpdate runs before the step moves the body, so entry 0 is the
    // starting position and entry 1 the pose after the first step.
    std::vector<float> xs;

protected:
    void FixedUpdate() override { xs.push_back(transform()->position().x); }
};
// Scene JSON refers to the component by this name, so the type has to be registered. It has no
// fields to read from JSON, hence the empty Reflect.
PEL_REGISTER_COMPONENT(FixedStepProbe)
void FixedStepProbe::Reflect(TypeBuilder<FixedStepProbe>&) {}

// Without a Rigidbody the box is static. It is 1 high and centred on the origin, so its top is at
// y = 0.5 and a sphere of radius 0.5 rests with its centre at 1.0.
constexpr const char* kFloor = R"(
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]},
                                   {"type": "PhysicsRecorder"}]})";

class Bodies : public PhysicsTest {
protected:
    void LoadWithFloor(const std::string& others) {
        LoadScene(std::string(R"({"objects": [)") + kFloor + (others.empty() ? "" : ",") + others +
                  "]}");
    }
};

TEST_F(Bodies, BodyAddedAtRunTimeFallsUnderGravity) {
    LoadScene(R"({"objects": [{"name": "Rock", "transform": {"position": [0, 10, 0]},
                               "components": [{"type": "SphereCollider"}]}]})");
    Steps(5);
    GameObject* rock = Find("Rock");
    EXPECT_FLOAT_EQ(rock->transform()->position().y, 10.0f);

    auto* rb = rock->AddComponent<Rigidbody>();
    // The collider is linked to the new body at once, before another step has run.
    EXPECT_EQ(rock->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    Steps(50);  // one second
    // Semi-implicit Euler over 50 steps falls 0.5·g·t²·(1 + 1/50).
    EXPECT_NEAR(rock->transform()->position().y, 10.0f - 0.5f * 9.81f * 1.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
}

TEST_F(Bodies, RemovedBodyLeavesAStaticColliderWhereItStopped) {
    LoadScene(R"({"objects": [{"name": "Rock", "transform": {"position": [0, 10, 0]},
                               "components": [{"type": "Rigidbody"},
                                              {"type": "SphereCollider"}]}]})");
    Steps(10);
    GameObject* rock = Find("Rock");
    Destroy(rock->GetComponent<Rigidbody>());
    Steps(1);  // the body falls one more step, then goes at the end of the frame
    const float stopped = rock->transform()->position().y;
    EXPECT_LT(stopped, 10.0f);
    Steps(10);
    EXPECT_EQ(rock->transform()->position().y, stopped);
    EXPECT_EQ(rock->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    // The collision shape must stay where the body stopped and not return to y = 10. The sphere's
    // top is 0.5 above its centre.
    auto hit = Physics::Raycast(Vector3(0, 20, 0), Vector3::down);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, stopped + 0.5f, 1e-3f);
}

// A box dropped on one edge tips over unless its rotation is frozen.
TEST_F(Bodies, FrozenRotationStaysFrozen) {
    struct Case {
        const char* constraints;
        bool frozen;
    };
    // Each string is pasted into the JSON as it stands, so it carries its own quotes or brackets.
    // The last case shows that three single axes freeze as much as the combined name.
    const Case cases[] = {
        {"\"None\"", false},
        {"\"FreezeRotation\"", true},
        {"[\"FreezeRotationX\", \"FreezeRotationY\", \"FreezeRotationZ\"]", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraints);
        Scene::Get().Clear();
        LoadWithFloor(std::string(R"({"name": "Crate",
             "transform": {"position": [0, 2, 0], "rotation": [0, 0, 30]},
             "components": [{"type": "BoxCollider"},
                            {"type": "Rigidbody", "constraints": )") +
                      c.constraints + "}]}");
        auto* rb = Find("Crate")->GetComponent<Rigidbody>();
        const Quaternion start = rb->rotation();
        // This spin about y would turn a free crate even without the landing, so a frozen one has
        // to resist both the torque and the contact.
        rb->AddTorque(Vector3(0, 5, 0), ForceMode::Impulse);
        Steps(100);
        const float turned = Quaternion::Angle(start, rb->rotation());
        if (c.frozen) {
            EXPECT_LT(turned, 1e-3f);
            EXPECT_EQ(rb->angularVelocity, Vector3::zero);
        } else {
            EXPECT_GT(turned, 10.0f);
        }
        // Tilted by 30 degrees, the unit box reaches 0.5 · (cos 30° + sin 30°) ≈ 0.68 below its
        // centre, so even the frozen crate rests near 0.5 + 0.68 = 1.18.
        EXPECT_LT(rb->position().y, 1.5f);  // it came down either way
    }
}

TEST_F(Bodies, FrozenPositionAxisStaysPut) {
    LoadScene(R"({"objects": [{"name": "Fish", "transform": {"position": [1, 5, 0]},
        "components": [{"type": "SphereCollider"},
                       {"type": "Rigidbody", "constraints": ["FreezePositionX", "FreezeRotation"],
                        "velocity": [4, 0, 2]}]}]})");
    // 20 steps are 0.4 s, so z moves 2 · 0.4 = 0.8. The x speed of 4 must have no effect at all,
    // which is why x is compared exactly.
    Steps(20);
    Vector3 p = Find("Fish")->transform()->position();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_NEAR(p.z, 0.8f, 1e-4f);
    EXPECT_LT(p.y, 5.0f);
}

TEST_F(Bodies, ForceModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected_speed;  // after one step of 0.02 s, mass 2, argument 10
    };
    // Force divides by the mass and multiplies by the step: 10 / 2 · 0.02 = 0.1. Acceleration
    // leaves out the mass, 10 · 0.02 = 0.2; Impulse leaves out the step, 10 / 2 = 5;
    // VelocityChange leaves out both.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        Scene::Get().Clear();
        LoadScene(R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider"}]}]})");
        auto* rb = Find("Ball")->AddComponent<Rigidbody>();
        rb->mass = 2.0f;  // fields set after adding apply at the next step
        rb->useGravity = false;
        rb->AddForce(Vector3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected_speed, 1e-4f);
        EXPECT_EQ(rb->velocity.y, 0.0f);
        Steps(1);  // applied once, not every step
        EXPECT_NEAR(rb->velocity.x, c.expected_speed, 1e-4f);
    }
}

TEST_F(Bodies, GameCodeSetsVelocityAndPlacesTheBody) {
    LoadScene(R"({"objects": [{"name": "Whale", "components": [
        {"type": "CapsuleCollider", "direction": 2}, {"type": "Rigidbody", "useGravity": false}]}]})");
    GameObject* whale = Find("Whale");
    auto* rb = whale->GetComponent<Rigidbody>();
    rb->velocity = Vector3(3, 0, 0);
    Steps(50);
    EXPECT_NEAR(whale->transform()->position().x, 3.0f, 1e-3f);
    whale->transform()->localPosition = Vector3(0, 0, 10);  // a respawn
    // The new place was written to the transform, not the body. This step must start from it with
    // the velocity kept, so x becomes 3 · 0.02 = 0.06 instead of going on from 3.
    Steps(1);
    EXPECT_NEAR(whale->transform()->position().x, 0.06f, 1e-4f);
    EXPECT_NEAR(whale->transform()->position().z, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity.x, 3.0f, 1e-4f);
}

TEST_F(Bodies, LandingReportsOneCollisionWithItsImpulseToBothObjects) {
    LoadWithFloor(R"({"name": "Ball", "transform": {"position": [0, 3, 0]},
        "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "mass": 2},
                       {"type": "PhysicsRecorder"}]})");
    // The centre falls 2, from 3 to its rest at 1, in about 0.64 s or 32 steps. The ball then lies
    // on the floor for the remaining steps, which must add no second report.
    Steps(60);
    EXPECT_EQ(TakeLog(), (Log{"Floor:Collision:Ball", "Ball:Collision:Floor"}));
    auto* ball = Get<PhysicsRecorder>("Ball");
    auto* floor = Get<PhysicsRecorder>("Floor");
    ASSERT_EQ(ball->collisions.size(), 1u);
    ASSERT_EQ(floor->collisions.size(), 1u);
    const Collision& on_ball = ball->collisions[0];
    const Collision& on_floor = floor->collisions[0];
    // About 2 kg × 6.3 m/s stopped by the floor, pushing the ball up and the floor down.
    EXPECT_GT(on_ball.impulse.y, 5.0f);
    EXPECT_NEAR(on_floor.impulse.y, -on_ball.impulse.y, 1e-4f);
    EXPECT_LT(on_ball.relativeVelocity.y, -5.0f);
    // Each record describes the other side. The ball's names the floor, which has no body, so its
    // rigidbody is null; the floor's holds the ball's body.
    EXPECT_EQ(on_ball.gameObject(), Find("Floor"));
    EXPECT_EQ(on_ball.rigidbody, nullptr);
    EXPECT_EQ(on_floor.rigidbody, Find("Ball")->GetComponent<Rigidbody>());
    ASSERT_GT(on_ball.contactCount(), 0);
    // In the ball's record the normal points up, from the floor towards the ball, and the contact
    // lies on the floor's top at 0.5.
    EXPECT_NEAR(on_ball.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(on_ball.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_NEAR(Find("Ball")->transform()->position().y, 1.0f, 0.05f);  // resting on top
}

TEST_F(Bodies, CollisionsNeedABodyTheSimulationMoves) {
    struct Case {
        const char* body;
        Log expected;
    };
    const Case cases[] = {
        {R"({"type": "Rigidbody", "isKinematic": true})", {}},
        {R"({"type": "Rigidbody", "useGravity": false})",
         {"Floor:Collision:Mover", "Mover:Collision:Floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Scene::Get().Clear();
        LoadWithFloor(std::string(R"({"name": "Mover", "transform": {"position": [0, 3, 0]},
            "components": [{"type": "BoxCollider"}, {"type": "PhysicsRecorder"}, )") +
                      c.body + "]}");
        auto* rb = Find("Mover")->GetComponent<Rigidbody>();
        // Both movers go down 0.1 a step, 5 · 0.02 for the dynamic one, and start with a gap of 2
        // to the floor. They reach it after about 20 of the 30 steps, so the kinematic case's
        // empty log is not for want of contact.
        for (int i = 0; i < 30; ++i) {
            if (rb->isKinematic) {
                rb->MovePosition(rb->position() + Vector3(0, -0.1f, 0));
            } else {
                rb->velocity = Vector3(0, -5, 0);
            }
            Steps(1);
        }
        EXPECT_EQ(TakeLog(), c.expected);
    }
}

// Between steps an interpolating body is drawn between its last two step poses; game code
// still reads the step pose.
TEST_F(Bodies, InterpolationShowsInBetweenPosesOnly) {
    LoadScene(R"({"objects": [{"name": "Seal", "components": [
        {"type": "SphereCollider"}, {"type": "FixedStepProbe"},
        {"type": "Rigidbody", "useGravity": false, "interpolation": "Interpolate",
         "velocity": [1, 0, 0]}]}]})");
    Transform* seal = Find("Seal")->transform();
    auto* probe = Find("Seal")->GetComponent<FixedStepProbe>();
    const float half = kStep * 0.5f;
    // Two half-step frames add up to one step with nothing left over, so the body is drawn at the
    // earlier of its two poses, x = 0.
    Step(2, half);  // one step: at 0.02, drawn at the start of the step
    EXPECT_NEAR(seal->position().x, 0.0f, 1e-5f);
    // Now half a step is left over, so the drawn place is halfway between 0 and 0.02.
    Step(1, half);  // no step: drawn halfway
    EXPECT_NEAR(seal->position().x, 0.01f, 1e-5f);
    // The drawn 0.01 has to give way to the step pose before FixedUpdate reads the transform;
    // otherwise the second entry would be 0.01.
    Step(1, half);  // the next step starts from the step pose
    ASSERT_EQ(probe->xs.size(), 2u);
    EXPECT_NEAR(probe->xs[1], 0.02f, 1e-5f);
}

// Scene files write constraints as one name or a list; heightfield rows must form a grid.
TEST_F(Bodies, BrokenPhysicsFieldsNameWhereAndWhat) {
    struct Case {
        const char* component;
        const char* error;  // "" when it loads
    };
    // Paths count from 0: constraints/1 is the second name in the list, heights/1/1 the second
    // number of the second row.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "constraints": ["FreezePositionY", "FreezeRotation"]})", ""},
        {R"({"type": "Rigidbody", "constraints": ["FreezeRotationX", "Sideways"]})",
         "test.json: /objects/0/components/0/constraints/1: expected one of \"None\""},
        {R"({"type": "Rigidbody", "constraints": 3})",
         "/objects/0/components/0/constraints: expected one of"},
        {R"({"type": "HeightfieldCollider", "heights": [[0, 1], [2, 3, 4]]})",
         "/objects/0/components/0/heights/1: expected a row of 2 numbers like row 0, found 3"},
        {R"({"type": "HeightfieldCollider", "heights": [[0, 1]]})",
         "/objects/0/components/0/heights: expected an array of at least 2 rows"},
        {R"({"type": "HeightfieldCollider", "heights": [[0, 1], [2, "deep"]]})",
         "/objects/0/components/0/heights/1/1: expected a number"},
        {R"({"type": "HeightfieldCollider", "heightmap": "terrain/none.png"})",
         "cannot read the height image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Scene::Get().Clear();
        auto result = TryLoadScene(std::string(R"({"objects": [{"name": "X", "components": [)") +
                                   c.component + "]}]}");
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(result.ok()) << result.error();
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
    }
    // The later cases have cleared the first one's scene, so it is loaded again to check that a
    // list combines its flags and does not keep just one of them.
    Scene::Get().Clear();
    LoadScene(std::string(R"({"objects": [{"name": "X", "components": [)") + cases[0].component +
              "]}]}");
    EXPECT_EQ(Get<Rigidbody>("X")->constraints,
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

}  // namespace
}  // namespace engine::testing
