/*
 * Checks the object pool against a small scene in which each child of "Pull" is a category and
 * holds an inactive template, with or without ready-made instances. The fixture loads that scene
 * and initialises the pool, and the tests then pop and return objects, comparing the results with
 * what Find reports for the hierarchy. They pin down reuse before growth, lookup of an object's
 * category and the handling of unknown names. The last test needs no pool object and covers the
 * key type that stores category names.
 */
#include <gtest/gtest.h>

#include "core/MonoPull.h"
#include "core/PoolKey.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::MonoPull;

class Pool : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The two categories differ on purpose: Popup has two spare instances beside its template,
        // while Shark has a template alone and must grow at once. The scene has to be loaded
        // before Init.
        LoadScene(
            R"({"objects": [{"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
            {"name": "Popup", "children": [
                {"name": "PopupTemplate", "active": false},
                {"name": "Ready1", "active": false},
                {"name": "Ready2", "active": false}]},
            {"name": "Shark", "children": [{"name": "SharkTemplate", "active": false}]}]}]})");
        pool = Get<MonoPull>("Pull");
        pool->Init();
    }
    MonoPull* pool = nullptr;
};

TEST_F(Pool, HandsOutReadyMadeInstancesFirstThenGrowsUnderTheCategory) {
    engine::GameObject* first = pool->Pop("Popup");
    engine::GameObject* second = pool->Pop("Popup");
    EXPECT_EQ(first, Find("Pull/Popup/Ready1"));
    EXPECT_EQ(second, Find("Pull/Popup/Ready2"));
    EXPECT_TRUE(first->activeSelf());
    engine::GameObject* third = pool->Pop("Popup");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, Find("Pull/Popup/PopupTemplate")) << "the template is never handed out";
    EXPECT_EQ(third->transform()->parent(), Find("Pull/Popup")->transform());
    EXPECT_TRUE(third->activeSelf());
    // Ready1, Ready2 and the instance made by the third Pop; the template is not counted as a
    // node.
    EXPECT_EQ(pool->Nodes("Popup")->size(), 3u);

    pool->Return(second, "Popup");
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(pool->Pop("Popup"), second) << "a returned instance is handed out again";
}

TEST_F(Pool, CategoryWithOnlyATemplateMakesAnInstanceAtTheFirstPop) {
    engine::GameObject* shark = pool->Pop("Shark");
    ASSERT_NE(shark, nullptr);
    EXPECT_NE(shark, Find("Pull/Shark/SharkTemplate"));
    EXPECT_TRUE(shark->activeInHierarchy());
    EXPECT_FALSE(Find("Pull/Shark/SharkTemplate")->activeSelf());
}

TEST_F(Pool, ReturnWithoutAKeyFindsTheCategoryAndTwiceIsHarmless) {
    engine::GameObject* shark = pool->Pop("Shark");
    pool->Return(shark);
    EXPECT_FALSE(shark->activeSelf());
    // The node carries its own active flag, which has to follow the object's state.
    EXPECT_FALSE(pool->Nodes("Shark")->front().active);
    pool->Return(shark);
    EXPECT_FALSE(shark->activeSelf());
    EXPECT_EQ(pool->Pop("Shark"), shark);
}

TEST_F(Pool, AnInstanceMovedOutWhileHandedOutComesBackUnderItsCategoryWhereItWas) {
    // The offset exposes a mix-up of local and world space: if Return kept the local position of 3
    // under a parent at x = 10, the shark would end up at x = 13 instead of 3.
    Find("Pull")->transform()->localPosition = {10, 0, 0};  // the pool's pose is not identity
    engine::GameObject* shark = pool->Pop("Shark");
    ASSERT_NE(shark, nullptr);
    shark->transform()->SetParent(nullptr, true);
    shark->transform()->SetPosition({3, -4, 5});
    ASSERT_NE(pool->KeyOf(shark), nullptr);
    EXPECT_EQ(*pool->KeyOf(shark), "Shark") << "known by its category wherever it is";
    EXPECT_EQ(*pool->KeyOf(Find("Pull/Popup/Ready2")), "Popup");
    EXPECT_EQ(pool->KeyOf(Find("Pull/Popup/PopupTemplate")), nullptr) << "the template is none";
    EXPECT_EQ(pool->KeyOf(Find("Pull")), nullptr);

    pool->Return(shark);
    EXPECT_FALSE(shark->activeSelf());
    EXPECT_EQ(shark->transform()->parent(), Find("Pull/Shark")->transform());
    const engine::Vector3 at = shark->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, -4.0f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);
    EXPECT_EQ(pool->Pop("Shark"), shark);
}

TEST_F(Pool, UnknownCategoryGivesNothingAndSaysSo) {
    EXPECT_EQ(pool->Pop("Kraken"), nullptr);
    EXPECT_TRUE(LogContains("no category \"Kraken\""));
    pool->Return(Find("Pull/Popup/Ready1"), "Kraken");  // ignored
}

}  // namespace

namespace {

TEST_F(Pool, AKeyKeptByARecordReadsComparesAndAssignsAsItsName) {
    using pelagic::PoolKey;
    std::string name = "Turtle";
    const PoolKey a = name;
    name += "s";  // the key keeps its own copy of the name
    const PoolKey b = std::string("Turtle");
    const PoolKey other = std::string("Squid");
    EXPECT_EQ(a, b);
    // Compares addresses, not text: keys built from equal strings share one stored name.
    EXPECT_EQ(&a.str(), &b.str()) << "one stored copy per name";
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a == "Turtle");
    EXPECT_FALSE(a == "Turtles");
    // Binds through the key's implicit conversion, so code that expects a std::string reference
    // can take a key directly.
    const std::string& read = a;
    EXPECT_EQ(read, "Turtle");
    PoolKey assigned;
    EXPECT_TRUE(assigned.empty());
    assigned = name;
    EXPECT_EQ(assigned.str(), "Turtles");
}

}  // namespace
