/*
 * Checks how transforms combine poses, how objects move within the hierarchy and are found in it,
 * and how a scene is loaded in the background. The pose tests build a small tree from JSON, change
 * it through local fields or setters, and read the world values back. Two of them compare bit
 * patterns with the same step written out by hand, because ordinary comparison hides the sign of a
 * zero. The AsyncLoad tests advance frames themselves and watch the operation object.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Probes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class TransformTest : public engine::testing::GameTest {};

TEST_F(TransformTest, ChildPoseComposesParentPositionRotationAndScale) {
    LoadScene(R"({"objects": [{"name": "P", "transform": {"position": [10, 0, 0],
        "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "children": [{"name": "C", "transform": {"position": [0, 0, 1]}}]}]})");
    engine::Transform* c = Find("P/C")->transform();
    // Forward one unit, scaled by 2, turned a quarter to the right: +x.
    EXPECT_EQ(c->position(), Vector3(12, 0, 0));
    EXPECT_EQ(c->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(c->lossyScale(), Vector3(2, 2, 2));
    // The way back undoes each part in reverse: (12, 0, 0) less the parent's position is (2, 0,
    // 0), turned back it is (0, 0, 2), and divided by the scale of 2 it is (0, 0, 1).
    EXPECT_EQ(c->parent()->InverseTransformPoint(c->position()), Vector3(0, 0, 1));
    // The world offset from P is (0, 4, 0). A turn about y leaves it alone and the scale halves
    // it, so the local position becomes (0, 2, 0).
    c->SetPosition(Vector3(10, 4, 0));
    EXPECT_EQ(c->localPosition, Vector3(0, 2, 0));
}

// A creature sits two levels under the pool's category objects, which stay at the origin. Reading
// and writing its world pose through them must give the very bits the composition gives, signed
// zeros included, whatever shortcut is taken; the physics step and the saved poses compare them.
TEST_F(TransformTest, PosesUnderParentsAtTheOriginAreTheCompositionToTheBit) {
    LoadScene(R"({"objects": [{"name": "Pool", "children": [{"name": "Kind",
        "children": [{"name": "Fish", "transform": {"rotation": [0, 30, 0]}}]}]},
        {"name": "Tilted", "transform": {"position": [-0.0, 0, 0]}}]})");
    engine::Transform* fish = Find("Pool/Kind/Fish")->transform();
    // Float comparison takes -0 and 0 for equal; their bit patterns differ.
    const auto bits = [](const Vector3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    // One step into a parent, written out in full.
    const auto up = [](const engine::Transform* t, const Vector3& p) {
        // The order is fixed: scale in the parent's axes, then rotate, then add the parent's
        // position.
        return t->localPosition + t->localRotation * Vector3::Scale(t->localScale, p);
    };
    // An ordinary point, one made of zeros of both signs, and one that mixes a tiny value with a
    // -0. The zeros matter because 0 + -0 is +0: a shortcut that skipped adding a parent's zero
    // position would hand back the -0 unchanged.
    const Vector3 cases[] = {{1.5f, -2.0f, 3.25f}, {-0.0f, 0.0f, -0.0f}, {1e-30f, -7.0f, -0.0f}};
    for (const Vector3& at : cases) {
        SCOPED_TRACE(::testing::Message() << at.x << " " << at.y << " " << at.z);
        fish->localPosition = at;
        const engine::Transform* kind = fish->parent();
        const engine::Transform* pool = kind->parent();
        // Upwards the nearest parent comes first: Kind, then Pool.
        const Vector3 composed = up(pool, up(kind, at));
        EXPECT_EQ(bits(fish->position()), bits(composed));
        // A point in the fish's own space takes one step more than its position does, through the
        // fish's own scale and rotation.
        EXPECT_EQ(bits(fish->TransformPoint(Vector3(0, 0, 0))),
                  bits(up(pool, up(kind, up(fish, {})))));
        Vector3 point, scale;
        Quaternion rotation;
        // The combined call has to agree with the separate getters, or callers would see different
        // poses depending on which they use.
        fish->GetWorldPose(Vector3(0, 0, 0), point, rotation, scale);
        EXPECT_EQ(bits(point), bits(fish->TransformPoint(Vector3(0, 0, 0))));
        EXPECT_EQ(rotation, fish->rotation());
        EXPECT_EQ(bits(scale), bits(fish->lossyScale()));
        fish->SetPosition(composed);
        // And back down, written out in full (their scales are 1).
        const auto down = [](const engine::Transform* t, const Vector3& p) {
            // Undoes up in reverse order: take the position off first, then turn back.
            return Quaternion::Inverse(t->localRotation) * (p - t->localPosition);
        };
        // Downwards the outermost parent comes first, so Pool is undone before Kind.
        EXPECT_EQ(bits(fish->localPosition), bits(down(kind, down(pool, composed))));
    }
    // A parent at -0 is not taken for one at the origin: the full step runs and keeps its sign.
    engine::Transform* tilted = Find("Tilted")->transform();
    // Passing false asks for no adjustment to keep the world pose; the local position is set by
    // hand on the next line in any case.
    fish->SetParent(tilted, false);
    fish->localPosition = Vector3(-0.0f, 1, 2);
    // The parent's sign can show in the sum, since -0 + -0 is -0 while 0 + -0 is 0.
    EXPECT_EQ(bits(fish->position()), bits(up(tilted, fish->localPosition)));
}

// The physics step reads a root's world pose for its collider's centre; at the object's own
// centre the rotation is skipped where it can only add a zero. Whatever the pose, the point must
// be the written-out step to the bit: signed zeros, infinities and NaNs included.
TEST_F(TransformTest, ARootsWorldPoseOfItsCentreIsTheFullStepToTheBit) {
    LoadScene(R"({"objects": [{"name": "Root"}]})");
    engine::Transform* t = Find("Root")->transform();
    // Bit patterns are also what makes NaN testable here: a NaN is never equal to itself as a
    // float, but two identical patterns are.
    const auto bits = [](const Vector3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternion turned = Quaternion::Euler(10, 200, -30);
    struct Case {
        const char* what;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Vector3 centre;
    };
    // Rows where leaving out the rotation could show. A negative scale turns a zero centre into
    // -0, and a position of -0 keeps or loses its sign depending on which zero is added. An
    // infinite scale times 0 is NaN, and a NaN in the rotation spreads to the point even at a zero
    // centre. With the centre off by 0.5 the rotation plainly counts.
    const Case cases[] = {
        {"swimming", {12.5f, -20.0f, 7.0f}, turned, {1, 1, 1}, {0, 0, 0}},
        {"mirrored", {12.5f, -20.0f, 7.0f}, turned, {-1, 2, -3}, {0, 0, 0}},
        {"on an axis", {0.0f, -20.0f, 7.0f}, turned, {1, 1, 1}, {0, 0, 0}},
        {"at -0", {-0.0f, -20.0f, -0.0f}, turned, {-1, 1, 1}, {0, 0, 0}},
        {"at -0, unturned", {-0.0f, -0.0f, -0.0f}, Quaternion::identity, {1, 1, 1}, {0, 0, 0}},
        {"centre at -0", {3, 4, 5}, turned, {1, 1, 1}, {-0.0f, 0, 0}},
        {"centre off", {3, 4, 5}, turned, {1, 1, 1}, {0, 0.5f, 0}},
        {"endless scale", {3, 4, 5}, turned, {inf, 1, 1}, {0, 0, 0}},
        {"no rotation", {3, 4, 5}, {nan, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->localPosition = c.position;
        t->localRotation = c.rotation;
        t->localScale = c.scale;
        // Root has no parent, so this single step is already the world position.
        const Vector3 full = c.position + c.rotation * Vector3::Scale(c.scale, c.centre);
        Vector3 point, scale;
        Quaternion rotation;
        t->GetWorldPose(c.centre, point, rotation, scale);
        EXPECT_EQ(bits(point), bits(full));
        EXPECT_EQ(bits(point), bits(t->TransformPoint(c.centre)));
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivation) {
    LoadScene(R"({"objects": [
        {"name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 30, 0]}},
        {"name": "Off", "active": false, "transform": {"position": [5, 5, 5], "rotation": [0, -90, 0]}}]})");
    engine::Transform* a = Find("A")->transform();
    Vector3 before = a->position();
    Quaternion rotation_before = a->rotation();
    // The world pose is kept by default, so the local values are worked out anew under a parent
    // that is moved and turned.
    a->SetParent(Find("Off")->transform());
    EXPECT_EQ(a->position(), before);
    EXPECT_EQ(a->rotation(), rotation_before);
    // A was not switched off itself; it is inactive because its new parent is.
    EXPECT_FALSE(Find("Off/A")->activeInHierarchy());
    // A null parent makes A a root again and frees it from Off's state. The world pose is not
    // checked here, since false does not ask for it to be kept.
    a->SetParent(nullptr, /*world_position_stays=*/false);
    EXPECT_TRUE(Find("A")->activeInHierarchy());
    // An object that becomes a root goes to the end of the list, behind Off.
    EXPECT_EQ(engine::Scene::Get().roots().back(), Find("A"));
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldSpace) {
    LoadScene(R"({"objects": [{"name": "A", "transform": {"rotation": [0, 90, 0]}}]})");
    engine::Transform* a = Find("A")->transform();
    a->Translate(Vector3(0, 0, 2));  // own forward is world +x
    EXPECT_EQ(a->position(), Vector3(2, 0, 0));
    a->Translate(Vector3(0, 0, 2), engine::Space::World);
    EXPECT_EQ(a->position(), Vector3(2, 0, 2));
    // The turn adds to the 90 degrees already there, and 180 degrees about y faces -z.
    a->Rotate(Vector3(0, 90, 0));
    EXPECT_EQ(a->forward(), Vector3(0, 0, -1));
    // A stands at (2, 0, 2), so a target at (2, 0, 10) lies straight along +z.
    a->LookAt(Vector3(2, 0, 10));
    EXPECT_EQ(a->forward(), Vector3(0, 0, 1));
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    LoadScene(
        R"({"objects": [{"name": "P", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]}]})");
    engine::Transform* p = Find("P")->transform();
    // Moving c to the front turns a, b, c into c, a, b, so the last child is then b.
    Find("P/c")->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0)->gameObject()->name, "c");
    EXPECT_EQ(p->GetChild(2)->gameObject()->name, "b");
    Find("P/c")->transform()->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2)->gameObject()->name, "c");
    // Back in the order a, b, c, the middle one has index 1 again.
    EXPECT_EQ(Find("P/b")->transform()->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindByNameSkipsInactiveObjectsButPathsFromTheLoaderDoNot) {
    LoadScene(R"({"objects": [{"name": "World", "children": [
        {"name": "Hidden", "active": false}, {"name": "Shown", "tag": "Player"}]}]})");
    // The engine's GameObject::Find passes over an inactive object, while the fixture's own Find,
    // called without a qualifier, returns it in the last check.
    EXPECT_EQ(engine::GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("World/Shown"), Find("World/Shown"));
    EXPECT_EQ(engine::GameObject::FindWithTag("Player"), Find("World/Shown"));
    EXPECT_NE(Find("World/Hidden"), nullptr);
}

class AsyncLoad : public engine::testing::GameTest {
protected:
    // As a member it covers the whole test body, which a background load needs because it reads
    // its files over several frames.
    engine::testing::ScopedAssetsRoot fixtures_{PELAGIC_TEST_FIXTURES};
};

TEST_F(AsyncLoad, BackgroundLoadReportsProgressAcrossFramesThenSwapsScenes) {
    LoadScene(R"({"objects": [{"name": "Old"}]})");
    // A handle and not a raw pointer: it turns false once the object is destroyed, and the test
    // checks it after the swap.
    engine::Handle<engine::GameObject> old = Find("Old");
    auto op = engine::Scene::Get().LoadSceneAsync("probes");
    // Lies below any progress the operation starts with, so the first comparison passes.
    float last = -1;
    int frames = 0;
    // The limit of 10 frames keeps a load that never ends from hanging the test; the check of
    // isDone after the loop then fails.
    while (!op->isDone && frames < 10) {
        EXPECT_GE(op->progress, last);
        last = op->progress;
        EXPECT_TRUE(old) << "the old scene runs until the new one is ready";
        Step();
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_GT(frames, 1) << "loads across frames";
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(op->error.empty()) << op->error;
    // The old scene goes in the swap, so its handle must be empty by the time the new objects can
    // be found.
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::Scene::Get().name(), "probes");
    EXPECT_NE(Find("Probed"), nullptr);
}

TEST_F(AsyncLoad, AFailedBackgroundLoadKeepsTheRunningScene) {
    LoadScene(R"({"objects": [{"name": "Old"}]})");
    auto op = engine::Scene::Get().LoadSceneAsync("no-such-scene");
    // A failed load must finish too: after five frames isDone is expected to be set, with the
    // reason in error, so a caller waiting on it is not left waiting.
    Step(5);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(op->error.find("no-such-scene"), std::string::npos);
    EXPECT_NE(Find("Old"), nullptr);
}

}  // namespace
