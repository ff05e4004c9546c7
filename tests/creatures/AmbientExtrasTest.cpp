// Small helpers placed on scene objects: the whale's knocking volume, the halo kept off as an
// object appears, and the developer check that lists badly set-up colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "items/ItemBehavoiur.h"
#include "items/ItemInfo.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

// One step is a fiftieth of a second, so 50 steps make a second of game time.
constexpr float kDt = 0.02f;

// ---- Knocking volume ----------------------------------------------------------------------------

std::vector<int32_t> g_scores;
// The listener is a plain function without an object, so it leaves its result in a file-level
// vector that each fixture clears before listening.
void CountScore(int32_t scores) {
    g_scores.push_back(scores);
}

// Quest hits the knocked object reported.
struct HitCounter : engine::Object {
    // Counted apart from the score message, since a knock reports to the item's own OnHit event as
    // well.
    int hits = 0;
    void OnHit(pelagic::ItemBehavoiur*) { ++hits; }
};

class DestroyerTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_scores.clear();
        pelagic::Messenger<int32_t>::AddListener(pelagic::GameEvents::ITEM_HITTED, &CountScore);
    }
    void TearDown() override {
        // Taken off again with the same function, because the next fixture adds it anew and would
        // otherwise have each score counted twice.
        pelagic::Messenger<int32_t>::RemoveListener(pelagic::GameEvents::ITEM_HITTED, &CountScore);
        GameTest::TearDown();
    }

    // The whale swims along +z at `speed`; its knocking volume (radius 2) reaches the object
    // placed 1 to the side and 6 ahead within a second.
    void Load(float speed, const std::string& tag, const std::string& object_components) {
        // object_components is pasted in right after the barrel's collider, so it must be empty or
        // begin with a comma. The whale has neither gravity nor drag, which keeps its speed
        // constant until the knock. The sound does not start by itself, so a playing source means
        // that the knock started it.
        LoadScene(R"({"objects": [
          {"name": "Whale", "components": [
            {"type": "Rigidbody", "useGravity": false, "drag": 0, "velocity": [0, 0, )" +
                  std::to_string(speed) + R"(]},
            {"type": "SphereCollider", "radius": 0.1}],
           "children": [{"name": "Knock", "components": [
             {"type": "SphereCollider", "isTrigger": true, "radius": 2},
             {"type": "AudioSource", "clip": "sound/break_wood.wav", "playOnAwake": false},
             {"type": "Destroyer", "playerRigidbody": {"ref": "Whale", "component": "Rigidbody"}}]}]},
          {"name": "Barrel", "tag": ")" +
                  tag + R"(", "transform": {"position": [1, 0, 6]}, "components": [
            {"type": "SphereCollider", "radius": 0.5})" +
                  object_components + "]}]}");
    }
    // Steps until the object has a body (it was knocked), at most two seconds.
    engine::Rigidbody* KnockedBody() {
        // Looks before each step, so the body is returned right after the step that added it,
        // before drag or a collision can change its velocity much.
        for (int i = 0; i < 100; ++i) {
            if (auto* body = Find("Barrel")->GetComponent<engine::Rigidbody>())
                return body;
            Step(1, kDt);
        }
        return nullptr;
    }
    bool SoundPlayed() {
        return Find("Whale/Knock")->GetComponent<engine::AudioSource>()->isPlaying();
    }
};

TEST_F(DestroyerTest, ALooseObjectIsShovedAwayAtTwiceTheWhalesSpeed) {
    Load(5, "IsDynamic", "");
    // The volumes touch when their centres are 2 + 0.5 = 2.5 apart. With 1 unit to the side this
    // means 2.29 ahead, so the whale swims about 3.71 units, or 0.74 s at speed 5.
    engine::Rigidbody* body = KnockedBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->interpolation, engine::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousDynamic);
    const engine::Vector3 away =
        Find("Barrel")->transform()->position() - Find("Whale/Knock")->transform()->position();
    engine::Vector3 flat = body->velocity;
    flat.y = 0;  // it falls once it has a body
    EXPECT_NEAR(flat.magnitude(), 10.0f, 0.3f) << "push power 2 x 5 units/s";
    // A dot product above 0.95 allows about 18 degrees between the push and the line from the
    // volume to the barrel.
    EXPECT_GT(engine::Vector3::Dot(flat.normalized(), away.normalized()), 0.95f) << "away";
    EXPECT_TRUE(g_scores.empty()) << "nothing to pay without a score mark";
    // Without an ItemInfo the knock is silent too.
    EXPECT_FALSE(SoundPlayed());
}

TEST_F(DestroyerTest, OnlyTheFirstKnockOfAScoringObjectPays) {
    Load(5, "IsDynamic", R"(, {"type": "ItemInfo", "scores": 7}, {"type": "ItemBehavoiur"})");
    HitCounter counter;
    // Subscribed before the first step, so the first knock cannot be missed.
    Find("Barrel")->GetComponent<pelagic::ItemBehavoiur>()->OnHit.Subscribe(&counter,
                                                                            &HitCounter::OnHit);
    ASSERT_NE(KnockedBody(), nullptr);
    EXPECT_EQ(g_scores, std::vector<int32_t>{7});
    EXPECT_EQ(counter.hits, 1);
    EXPECT_TRUE(Find("Barrel")->GetComponent<pelagic::ItemInfo>()->itemHitted);
    EXPECT_TRUE(SoundPlayed());

    // The volume touches it again: another shove, no more pay.
    engine::Rigidbody* body = Find("Barrel")->GetComponent<engine::Rigidbody>();
    // With the body at rest and gravity off, any speed measured later must come from the second
    // shove.
    body->velocity = engine::Vector3();
    body->useGravity = false;
    // 1.5 ahead lies well inside the volume's radius of 2, so the two overlap as soon as the
    // volume is back.
    Find("Barrel")->transform()->SetPosition(Find("Whale")->transform()->position() +
                                             engine::Vector3(0, 0, 1.5f));
    // Switching the volume off for a step ends the contact, and switching it on makes the overlap
    // begin afresh, as a new knock would.
    Find("Whale/Knock")->SetActive(false);
    Step(1, kDt);
    Find("Whale/Knock")->SetActive(true);
    Step(2, kDt);
    EXPECT_GT(body->velocity.magnitude(), 5.0f) << "shoved again";
    EXPECT_EQ(g_scores, std::vector<int32_t>{7});
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(DestroyerTest, WhatIsNotLooseOrNotMovingIsNotShoved) {
    struct Case {
        const char* what;
        float whale_speed;
        const char* tag;
        bool gets_body;
    };
    // The two cases separate the conditions. The tag decides whether the object gets a body and
    // pays, and the whale's speed decides how hard it is pushed: twice 0 is no push at all.
    for (const Case c : {Case{"fixed scenery", 5, "Untagged", false},
                         Case{"a whale at rest", 0, "IsDynamic", true}}) {
        SCOPED_TRACE(c.what);
        Load(c.whale_speed, c.tag, R"(, {"type": "ItemInfo", "scores": 3})");
        // A whale at rest would never come to a barrel 6 units away.
        if (c.whale_speed == 0)
            Find("Barrel")->transform()->SetPosition({0, 0, 1});  // already within reach
        StepSeconds(2.0f, kDt);
        engine::Rigidbody* body = Find("Barrel")->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(body != nullptr, c.gets_body);
        if (body != nullptr) {
            engine::Vector3 flat = body->velocity;
            // The barrel falls once it has a body, so the vertical part says nothing about a
            // shove.
            flat.y = 0;
            EXPECT_LT(flat.magnitude(), 1e-3f);
        }
        EXPECT_EQ(g_scores.size(), c.gets_body ? 1u : 0u) << "a first knock pays, shove or not";
        // SetUp runs once for the whole test, so the scores of this case must be dropped before
        // the next.
        g_scores.clear();
    }
}

// The same knock scores, counted over the real game scene.
class DestroyerGameTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        g_scores.clear();
        pelagic::Messenger<int32_t>::AddListener(pelagic::GameEvents::ITEM_HITTED, &CountScore);
    }
    void TearDown() override {
        pelagic::Messenger<int32_t>::RemoveListener(pelagic::GameEvents::ITEM_HITTED, &CountScore);
        GameSceneTest::TearDown();
    }
};

TEST_F(DestroyerGameTest, TheWhaleInTheGameKnocksAShellAndItsFirstKnockPays) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene(0));
    engine::GameObject* conch = engine::Scene::Get().FindByName("Conch", false);
    ASSERT_NE(conch, nullptr);
    auto* whale = pelagic::PlayerController::Instance();
    // Ten units short of the shell, nose toward it, swimming at full stick.
    whale->transform()->SetPosition(conch->transform()->position() - engine::Vector3(0, 0, 10));
    Step(2, kDt);
    engine::testing::SetAxis("Vertical", 1);
    // Stops at the step in which the shell gets its body, so the velocity checked below is that of
    // the fresh shove. After 150 steps, or 3 s, it gives up.
    for (int i = 0; i < 150 && conch->GetComponent<engine::Rigidbody>() == nullptr; ++i)
        Step(1, kDt);
    engine::testing::SetAxis("Vertical", 0);
    engine::Rigidbody* body = conch->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << "knocked";
    EXPECT_GT(body->velocity.z, 5.0f) << "shoved on ahead of the whale";
    EXPECT_EQ(g_scores, std::vector<int32_t>{5});
}

// Issue 17: knocked shells, vases and crates flew 100 to 150 units. A knock at full stick is a
// shove: the thing goes on a few units ahead of the whale and settles.
TEST_F(DestroyerGameTest, AKnockAtFullStickShovesAThingAFewUnitsAndItSettles) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene(0));
    struct Case {
        const char* name;  // the object's name in the game scene
        bool breakable;    // a crate breaks loose through its own trigger
    };
    // All three cases run in one loaded scene, so the whale starts each one from wherever the last
    // one left it.
    for (const Case& c :
         {Case{"Conch", false}, Case{"Old Vase", false}, Case{"Breakable Crate", true}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* thing = engine::Scene::Get().FindByName(c.name, false);
        ASSERT_NE(thing, nullptr);
        auto* whale = pelagic::PlayerController::Instance();
        // Taken before the whale comes near, because both the approach and the distance moved are
        // measured from here.
        const engine::Vector3 start = thing->transform()->position();
        // With no rotation the whale faces along +z, straight at the thing 12 units ahead.
        // Resetting it matters because an earlier case may have turned the whale.
        whale->transform()->SetPositionAndRotation(start - engine::Vector3(0, 0, 12),
                                                   engine::Quaternion::identity);
        Step(2, kDt);
        engine::testing::SetAxis("Vertical", 1);
        for (int i = 0; i < 200 && thing->GetComponent<engine::Rigidbody>() == nullptr; ++i)
            Step(1, kDt);
        ASSERT_NE(thing->GetComponent<engine::Rigidbody>(), nullptr) << "knocked";
        engine::testing::SetAxis("Vertical", 0);
        // Out of the way, so the whale does not push it again.
        whale->transform()->SetPosition(start + engine::Vector3(60, 0, 0));
        StepSeconds(8.0f, kDt);
        engine::Vector3 moved = thing->transform()->position() - start;
        // Dropping or rolling downhill changes the height, which is not part of the shove.
        moved.y = 0;
        // The lower bound keeps the test from passing when a thing merely gets a body and stays
        // where it was.
        EXPECT_GT(moved.magnitude(), 0.5f) << "not shoved at all";
        EXPECT_LT(moved.magnitude(), 12.0f) << "thrown, not shoved";
        EXPECT_LT(thing->GetComponent<engine::Rigidbody>()->velocity.magnitude(), 1.0f)
            << "still flying after 8 s";
    }
}

// ---- Halo ---------------------------------------------------------------------------------------

class HideHaloTest : public engine::testing::GameTest {
protected:
    void Load() {
        // The scene has the two kinds of glow, a child named Halo and a Light on the object
        // itself, plus an object that starts inactive like one waiting in a pool.
        LoadScene(R"({"objects": [
          {"name": "Pearl", "components": [{"type": "HideHalo"}], "children": [
            {"name": "Halo"}, {"name": "Shell"}]},
          {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point"}, {"type": "HideHalo"}]},
          {"name": "Coin", "active": false, "components": [{"type": "HideHalo"}], "children": [
            {"name": "Halo"}]}]})");
    }
};

TEST_F(HideHaloTest, TheGlowStaysOffForOneSecondEachTimeTheObjectIsEnabled) {
    struct Case {
        const char* object;
        // A function, so that the object is looked up at each check: Load replaces the scene for
        // every case, and a stored pointer would be left from the old one.
        std::function<bool()> glowing;
    };
    const Case cases[] = {
        {"Pearl", [this] { return Find("Pearl/Halo")->activeSelf(); }},
        {"Lamp", [this] { return Find("Lamp")->GetComponent<engine::Light>()->enabled(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Load();
        engine::GameObject* obj = Find(c.object);
        Step(1, kDt);
        EXPECT_FALSE(c.glowing()) << "off as the scene starts";
        // One step plus 0.9 s is 0.92 s, just short of the full second. The next 0.2 s bring it to
        // 1.12 s.
        StepSeconds(0.9f, kDt);
        EXPECT_FALSE(c.glowing());
        StepSeconds(0.2f, kDt);
        EXPECT_TRUE(c.glowing()) << "on after a second";

        // Switched off half-way through the next hide: it starts over when shown again.
        obj->SetActive(false);
        obj->SetActive(true);
        // Half of this hide passes before the object goes off again. If its timer ran on, 0.5 +
        // 0.1 + 0.8 = 1.4 s would have brought the glow back by the check below, but a restarted
        // timer stands at 0.8 s.
        StepSeconds(0.5f, kDt);
        obj->SetActive(false);
        Step(5, kDt);
        obj->SetActive(true);
        StepSeconds(0.8f, kDt);
        EXPECT_FALSE(c.glowing()) << "a full second from the last enabling";
        StepSeconds(0.3f, kDt);
        EXPECT_TRUE(c.glowing());
    }
    EXPECT_TRUE(Find("Pearl/Shell")->activeSelf()) << "only the halo";
}

TEST_F(HideHaloTest, APooledObjectGlowsOnlyASecondAfterItIsTakenOut) {
    Load();
    engine::GameObject* halo = Find("Coin/Halo");
    // The parent is inactive all this time, so its hide has not begun. activeSelf reads the halo's
    // own flag, which stays true although nothing of the object is shown.
    StepSeconds(2.0f, kDt);
    EXPECT_TRUE(halo->activeSelf()) << "never enabled yet: left as authored";
    Find("Coin")->SetActive(true);
    Step(1, kDt);
    EXPECT_FALSE(halo->activeSelf());
    StepSeconds(1.1f, kDt);
    EXPECT_TRUE(halo->activeSelf());
}

// ---- Collider check -----------------------------------------------------------------------------

class FindColliderTest : public engine::testing::GameTest {};

TEST_F(FindColliderTest, TheFirstCheckSetListsItsObjectsOnly) {
    // GoodChest has a mesh and a collider and is in no case's list, so it must not be named by any
    // of the checks.
    const std::set<std::string> all = {"HullWithoutCollider", "MastWithTwoColliders",
                                       "InvisibleWall", "LidWithoutCollider", "GoodChest"};
    struct Case {
        const char* flags;
        std::set<std::string> listed;
    };
    // When two flags are set, the double collider check wins and InvisibleWall goes unlisted. A
    // trigger counts as a second collider, as on the mast, and the search goes down to nested and
    // inactive objects, as with the lid. A flag that is present but false lists nothing.
    const Case cases[] = {
        {R"("missingCollider": true)", {"HullWithoutCollider", "LidWithoutCollider"}},
        {R"("doubleCollider": true)", {"MastWithTwoColliders"}},
        {R"("colliderWithoutMesh": true)", {"InvisibleWall"}},
        {R"("doubleCollider": true, "colliderWithoutMesh": true)", {"MastWithTwoColliders"}},
        {R"("missingCollider": false)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Cleared before the scene is loaded, because names logged by the previous case would
        // otherwise still be found.
        engine::Log::ClearLines();
        LoadScene(std::string(R"({"objects": [
          {"name": "Wreck", "components": [{"type": "FindCollider", )") +
                  c.flags + R"(}], "children": [
            {"name": "HullWithoutCollider", "components": [{"type": "MeshRenderer", "mesh": "Box"}]},
            {"name": "MastWithTwoColliders", "components": [{"type": "MeshRenderer", "mesh": "Cylinder"},
              {"type": "BoxCollider"}, {"type": "SphereCollider", "isTrigger": true}]},
            {"name": "InvisibleWall", "components": [{"type": "BoxCollider"}]},
            {"name": "GoodChest", "components": [{"type": "MeshRenderer", "mesh": "Chest"}, {"type": "BoxCollider"}],
             "children": [{"name": "LidWithoutCollider", "active": false,
               "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]}]}]})");
        Step(1, kDt);
        for (const std::string& name : all) {
            // Checked in both directions, so a name that is listed without reason fails as well as
            // one that is missing. This works because no object's name is part of another's.
            EXPECT_EQ(LogContains(name), c.listed.count(name) == 1) << name;
        }
    }
}

}  // namespace
