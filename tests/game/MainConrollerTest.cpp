/*
 * Checks what MainConroller does as a scene wakes and what it keeps between scenes. Most tests
 * fill the key-value store, load the small scene built by Scene() and read the results from
 * StaticData and the scene's objects. Values have to be in the store before the load, because the
 * progress is read while the scene wakes. EarlyPoolUser is there to notice the order of waking
 * from the inside.
 */
#include <gtest/gtest.h>

#include "core/MonoPull.h"
#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/MainConroller.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::MainConroller;
using pelagic::StaticData;

// Takes a floating text in its own Awake: works only if the controller woke first and built
// the pool.
class EarlyPoolUser final : public engine::Component {
    PEL_COMPONENT(EarlyPoolUser)
public:
    bool got_popup = false;
    // No stored or default amount is expected to be -1, so it shows that Awake did not run.
    int gold_seen = -1;

protected:
    void Awake() override {
        // Instance is tested first, so a pool that is not up yet gives false instead of a call
        // through an empty reference.
        got_popup = pelagic::MonoPull::Instance && pelagic::MonoPull::Instance->Pop("Popup");
        gold_seen = StaticData::GoldCurrent;
    }
};
// Registered so the scene text can name the type; Reflect lists no fields, as nothing is set from
// the scene.
PEL_REGISTER_COMPONENT(EarlyPoolUser)
void EarlyPoolUser::Reflect(engine::TypeBuilder<EarlyPoolUser>&) {}

// Level 0 goes on from the stored progress, any other level starts at that mission afresh. User is
// listed before Game and Pull, so waking in plain list order would reach it too early. The
// tutorial and its skip button are inactive in the text, so finding one active means the
// controller opened it.
std::string Scene(int level) {
    return R"({"objects": [
      {"name": "User", "components": [{"type": "EarlyPoolUser"}]},
      {"name": "Game", "components": [{"type": "MainConroller", "level": )" +
           std::to_string(level) + R"(,
         "pull": {"ref": "Pull", "component": "MonoPull"},
         "gold": {"ref": "Canvas/Gold", "component": "Text"},
         "tutorialObj": {"ref": "Canvas/Tutorial"}, "skipButton": {"ref": "Canvas/Tutorial/Skip"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gold", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Tutorial", "active": false, "children": [{"name": "Skip", "active": false}]}]},
      {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
        {"name": "Popup", "children": [{"name": "Floating", "active": false}]}]}]})";
}

class MainConrollerTest : public engine::testing::GameTest {};

TEST_F(MainConrollerTest, WakesFirstAndStartsTheStoreAndPoolBeforeAnyoneElse) {
    engine::KeyValueStore::Default().SetInt("GoldCurrent", 777);
    engine::KeyValueStore::Default().SetInt("MissionLevel", 2);
    ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
    LoadScene(Scene(0));
    auto* user = Get<EarlyPoolUser>("User");
    EXPECT_TRUE(user->got_popup) << "the pool was ready when the first other component woke";
    EXPECT_EQ(user->gold_seen, 777) << "the progress store was loaded first";
    EXPECT_EQ(Get<engine::Text>("Canvas/Gold")->text, "777");
    EXPECT_EQ(MainConroller::Instance.get(), Get<MainConroller>("Game"));
    EXPECT_FALSE(Find("Canvas/Tutorial")->activeSelf()) << "no tutorial past mission 1";
}

TEST_F(MainConrollerTest, TutorialOpensOnMissionOneWithTheSkipButtonOnlyForAReplay) {
    LoadScene(Scene(0));  // first start: defaults, mission 1
    EXPECT_TRUE(Find("Canvas/Tutorial")->activeSelf());
    EXPECT_FALSE(Find("Canvas/Tutorial/Skip")->activeSelf());
    // Marks the tutorial as done while the mission stays at 1, which is what makes the second load
    // a replay.
    engine::KeyValueStore::Default().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
    LoadScene(Scene(0));
    EXPECT_TRUE(Find("Canvas/Tutorial/Skip")->activeSelf());
}

TEST_F(MainConrollerTest, PlayTimeCountsOnlyGameTime) {
    LoadScene(Scene(0));
    StaticData::sessionDuration = 0;
    // Fifty steps of 0.02 s; the tolerance of 0.03 leaves room for one step more or less.
    StepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(StaticData::sessionDuration, 1.0f, 0.03f);
    Get<MainConroller>("Game")->Pause();
    // If paused time counted, the total would be near 6 instead of 1.
    StepSeconds(5.0f, 0.02f);
    EXPECT_NEAR(StaticData::sessionDuration, 1.0f, 0.03f);
    Get<MainConroller>("Game")->Play();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(MainConrollerTest, RestartKeepsProgressAndMenuResetLosesEveryKey) {
    LoadScene(Scene(0));
    StaticData::AddGold(50);
    // The starting gold plus 50, so a load that falls back to the defaults cannot give the same
    // number.
    int gold = StaticData::GoldCurrent;
    Get<MainConroller>("Game")->MenuReset();
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("GoldCurrent"));
    LoadScene(Scene(0));
    EXPECT_NE(StaticData::GoldCurrent, gold);
    StaticData::AddGold(50);
    gold = StaticData::GoldCurrent;
    // Loaded with no MenuReset in between, so the added gold has to survive.
    LoadScene(Scene(0));  // what Restart loads, after its save
    EXPECT_EQ(StaticData::GoldCurrent, gold);
}

TEST_F(MainConrollerTest, ALevelSetInTheSceneStartsThereWithFreshProgress) {
    // Progress that would show up if the scene's level did not override it: the mission would be 7
    // and the gold 5000.
    engine::KeyValueStore::Default().SetInt("GoldCurrent", 5000);
    engine::KeyValueStore::Default().SetInt("MissionLevel", 7);
    ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
    LoadScene(Scene(3));
    EXPECT_EQ(StaticData::MissionLevel, 3);
    EXPECT_NE(StaticData::GoldCurrent, 5000);
}

// Issue 19, fault 11: a scene with two controllers would wake the progress store twice and
// leave one of them as Instance; the second is refused where it stands.
TEST_F(MainConrollerTest, ASecondSceneControllerIsRefused) {
    // The second controller is a child under another root, so the search for a duplicate has to
    // cover the whole tree and not just the top objects.
    auto result = TryLoadScene(R"({"objects": [
        {"name": "Game", "components": [{"type": "MainConroller"}]},
        {"name": "World", "children": [{"name": "Again", "components": [{"type": "MainConroller"}]}]}]})",
                               "two.json");
    ASSERT_FALSE(result.ok());
    // The message has to begin with the place of the second controller and also give the place of
    // the first.
    EXPECT_EQ(result.error().rfind("two.json: /objects/1/children/0/components/0/type: a second "
                                   "MainConroller in the scene (the first is at two.json: "
                                   "/objects/0/components/0)",
                                   0),
              0u)
        << result.error();
    // A refused load leaves no objects behind, not even the first controller's.
    EXPECT_TRUE(engine::Scene::Get().roots().empty());
}

}  // namespace
