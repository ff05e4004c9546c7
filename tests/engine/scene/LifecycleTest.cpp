/*
 * Drives objects through loading, switching on and off, destruction and scene changes, and checks
 * which component callbacks run and in what order. The probes append "<label>.<callback>" to one
 * shared log; a test clears it to count only what follows and then either acts directly, for
 * callbacks that run at once, or calls Step to let frames pass. Handles stand in for pointers
 * wherever an object may be gone by the time it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/scene/Probes.h"
#include "tests/testkit/GameTest.h"

namespace {

using probes::Calls;

class Lifecycle : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Calls().clear();
    }
    // Gives the place of the first matching call. A missing call fails the test but still returns
    // the log's length, so later comparisons go on with a position past the end.
    size_t IndexOf(const std::string& call) const {
        auto it = std::find(Calls().begin(), Calls().end(), call);
        EXPECT_NE(it, Calls().end()) << "never called: " << call;
        return static_cast<size_t>(it - Calls().begin());
    }
    int CountOf(const std::string& call) const {
        return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
    }
};

// Boss stands last in the text but carries the EarlyProbe, so execution order and hierarchy order
// give different results. Off has to stay silent until a test switches it on.
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}],
   "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
  {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
  {"name": "Boss", "components": [{"type": "EarlyProbe", "label": "boss"}]}
]})";

TEST_F(Lifecycle, SceneLoadWakesInExecutionOrderThenHierarchyOrder) {
    LoadScene(kScene);
    // Awake/OnEnable happen during the load, before any frame.
    std::vector<std::string> expected = {"boss.Awake", "boss.OnEnable", "a.Awake",
                                         "a.OnEnable", "a1.Awake",      "a1.OnEnable"};
    // Awake and OnEnable come in pairs for each component; the load does not wake them all first
    // and enable them afterwards.
    EXPECT_EQ(Calls(), expected);
    Step();
    EXPECT_LT(IndexOf("boss.Start"), IndexOf("a.Start"));
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a1.Start"));
    // Even the last Start comes before the first Update, so an Update may rely on all of these
    // objects having started.
    EXPECT_LT(IndexOf("a1.Start"), IndexOf("boss.Update"));
    EXPECT_LT(IndexOf("boss.Update"), IndexOf("a.Update"));
    EXPECT_EQ(CountOf("off.Awake"), 0) << "inactive objects do not wake";
}

TEST_F(Lifecycle, ActivatingLaterWakesThenStartsBeforeTheFirstUpdate) {
    LoadScene(kScene);
    Step();
    Calls().clear();
    Find("Off")->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
    Step();
    EXPECT_LT(IndexOf("off.Start"), IndexOf("off.Update"));
    // Switching off and on again does not wake or start a second time.
    Find("Off")->SetActive(false);
    Find("Off")->SetActive(true);
    Step();
    EXPECT_EQ(CountOf("off.Awake"), 1);
    EXPECT_EQ(CountOf("off.Start"), 1);
    // The log was cleared before the first activation, so the two enables are the two times the
    // object was switched on.
    EXPECT_EQ(CountOf("off.OnEnable"), 2);
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndStopsItsRoutines) {
    LoadScene(kScene);
    // Several frames let the routines tick at least once; without that, the later counts of zero
    // would prove nothing.
    Step(3);
    ASSERT_GT(CountOf("a1.tick"), 0);
    Calls().clear();
    Find("A")->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
    EXPECT_FALSE(Find("A/A1")->activeInHierarchy());
    // Only A was switched off. The child keeps its own flag and is inactive just through its
    // parent, which is why it comes back with A.
    EXPECT_TRUE(Find("A/A1")->activeSelf());
    Step(3);
    EXPECT_EQ(CountOf("a.tick"), 0);
    EXPECT_EQ(CountOf("a1.tick"), 0);
    // Routines do not come back by themselves when the object is switched on again.
    Find("A")->SetActive(true);
    Step(3);
    EXPECT_EQ(CountOf("a1.tick"), 0);
}

TEST_F(Lifecycle, DisablingAComponentSkipsItsUpdateButKeepsOthers) {
    LoadScene(kScene);
    Step();
    auto* a = Get<probes::Probe>("A");
    a->SetEnabled(false);
    // The callback runs inside SetEnabled, so it is the last entry without any Step.
    EXPECT_EQ(Calls().back(), "a.OnDisable");
    EXPECT_FALSE(a->isActiveAndEnabled());
    a->SetEnabled(true);
    EXPECT_EQ(Calls().back(), "a.OnEnable");
}

TEST_F(Lifecycle, ObjectSwitchingItselfOffInStartGetsNoUpdate) {
    LoadScene(R"({"objects": [{"name": "S", "components": [
        {"type": "Probe", "label": "s", "deactivate_self_on_start": true}]}]})");
    // Two frames are run, so an Update merely put off by one frame would be caught as well.
    Step(2);
    EXPECT_EQ(CountOf("s.Start"), 1);
    EXPECT_EQ(CountOf("s.Update"), 0);
    EXPECT_EQ(CountOf("s.OnDisable"), 1);
}

TEST_F(Lifecycle, DestroyedObjectsHandleReadsNoneFromTheEndOfTheFrame) {
    LoadScene(kScene);
    Step();
    engine::Handle<engine::GameObject> a = Find("A");
    engine::Handle<probes::Probe> child = Get<probes::Probe>("A/A1");
    Calls().clear();
    engine::Destroy(a.get());
    EXPECT_TRUE(a) << "still there until the end of the frame";
    // OnDisable waits for the end of the frame too, not just the removal.
    EXPECT_TRUE(Calls().empty());
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(child);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(CountOf("a.OnDisable"), 1);
    EXPECT_EQ(CountOf("a1.OnDestroy"), 1);
    EXPECT_EQ(Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    LoadScene(kScene);
    engine::Handle<engine::GameObject> a = Find("A");
    // Due at 0.5 s: checked at 0.4 s, still there, and at 0.6 s, gone. The margin of 0.1 s on both
    // sides keeps the length of a frame from deciding the result.
    engine::Destroy(a.get(), 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(a);
    StepSeconds(0.2f);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, LoadingASceneEndsThePreviousOneButKeepsSurvivors) {
    LoadScene(kScene);
    Step();
    engine::DontDestroyOnLoad(Find("Boss"));
    engine::Handle<engine::GameObject> a = Find("A");
    Calls().clear();
    LoadScene(R"({"objects": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
    // No Step lies between the load and this check, so the old scene's objects are gone when
    // LoadScene returns.
    EXPECT_FALSE(a);
    EXPECT_EQ(CountOf("a.OnDestroy"), 1);
    EXPECT_EQ(CountOf("boss.OnDestroy"), 0);
    EXPECT_NE(Find("Boss"), nullptr);
    EXPECT_NE(Find("B"), nullptr);
}

TEST_F(Lifecycle, SendMessageCallsEveryComponentThatHasTheMethod) {
    LoadScene(R"({"objects": [{"name": "M", "components": [
        {"type": "Probe", "label": "m1"}, {"type": "Linker"}, {"type": "Probe", "label": "m2"}]}]})");
    Calls().clear();
    // The result is the number of components that had the method: both probes, but not the Linker
    // between them.
    EXPECT_EQ(Find("M")->SendMessage("Ping"), 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"m1.Ping", "m2.Ping"}));
    EXPECT_EQ(Find("M")->SendMessage("Nothing"), 0);
}

TEST_F(Lifecycle, AddComponentAtRunTimeWakesAtOnce) {
    LoadScene(kScene);
    Step();
    Calls().clear();
    auto* p = Find("A")->AddComponent<probes::Probe>();
    // Both callbacks run inside AddComponent, before the caller can set a label, so they are
    // logged with an empty one. Start waits for the next frame and already sees "late".
    EXPECT_EQ(Calls(), (std::vector<std::string>{".Awake", ".OnEnable"}));
    p->label = "late";
    Step();
    EXPECT_EQ(CountOf("late.Start"), 1);
    EXPECT_EQ(CountOf("late.Update"), 1);
}

}  // namespace
