/*
 * Taps buttons and presses keys through simulated input and checks which onClick calls run. Some
 * calls are written in the scene JSON and others are added by the tests at run time; both kinds
 * show up in CallProbe's counters, in the shared Log() or in local variables. ButtonTest loads one
 * scene for its tests and runs a frame before the first tap. The later fixtures cover calls that
 * must stop a load and a key that stands in for a tap.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiProbes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::Button;
using engine::Vector2;
using namespace engine::testing;
using ui_probes::CallProbe;
using ui_probes::Log;
using Calls = std::vector<std::string>;

// A 200x100 button in the middle of a 1920x1080 screen (its centre at 960,540) with a label over
// it, and a second button "Quit" 300 units to the right.
constexpr const char* kScene = R"({"objects": [
  {"name": "Listener", "components": [{"type": "CallProbe", "label": "scene"}]},
  {"name": "Runtime", "components": [{"type": "CallProbe", "label": "runtime"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "Listener", "component": "CallProbe"}, "method": "Count"}]}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play"}]}]},
    {"name": "Quit", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": {"ref": "Listener"}, "method": "AddInt",
                                      "argument": 5}]}]}
  ]}
]})";

class ButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The log is shared between tests, so it is emptied before the scene can write to it.
        Log().clear();
        LoadScene(kScene);
        Step();
    }
    // Looked up anew on each call, so the tests hold no pointer to a button that may have been
    // destroyed in between.
    Button* play() { return Get<Button>("Canvas/Play"); }
    CallProbe* runtime() { return Get<CallProbe>("Runtime"); }
    CallProbe* scene() { return Get<CallProbe>("Listener"); }
};

TEST_F(ButtonTest, RemovingAllListenersKeepsTheSceneCall) {
    int lambda_calls = 0;
    play()->onClick.AddListener([&lambda_calls] { ++lambda_calls; });
    play()->onClick.AddListener(runtime(), &CallProbe::Count);

    // If the tap did not land, the checks below would say nothing about listeners, so the test
    // stops.
    ASSERT_TRUE(Tap("Canvas/Play"));
    EXPECT_EQ(Log(), (Calls{"scene.Count", "runtime.Count"})) << "scene calls run first";
    EXPECT_EQ(lambda_calls, 1);

    play()->onClick.RemoveAllListeners();
    // Emptied so that the next comparison sees the second tap alone.
    Log().clear();
    Tap("Canvas/Play");
    EXPECT_EQ(Log(), (Calls{"scene.Count"}));
    EXPECT_EQ(lambda_calls, 1);
    // The call from the scene is kept in a list of its own, which RemoveAllListeners does not
    // touch.
    EXPECT_EQ(play()->onClick.persistentCalls().size(), 1u);
}

TEST_F(ButtonTest, RemoveListenerTakesOnlyTheOneNamed) {
    int a = 0, b = 0;
    // Two lambdas cannot be compared, so one is removed by the token it was added with. A method
    // listener needs no token: object and method together identify it.
    const auto token_a = play()->onClick.AddListener([&a] { ++a; });
    play()->onClick.AddListener([&b] { ++b; });
    play()->onClick.AddListener(runtime(), &CallProbe::Count);
    play()->onClick.AddListener(runtime(), &CallProbe::Count);

    EXPECT_TRUE(play()->onClick.RemoveListener(token_a));
    EXPECT_FALSE(play()->onClick.RemoveListener(token_a)) << "a token removes once";
    EXPECT_TRUE(play()->onClick.RemoveListener(runtime(), &CallProbe::Count));
    Tap("Canvas/Play");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(runtime()->count, 1) << "one of the two equal listeners is left";
    EXPECT_EQ(scene()->count, 1);
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresTheTap) {
    struct Case {
        const char* what;
        // Each case must undo its own block, because the cases share one button and the next one
        // starts from where this leaves it.
        std::function<void(Button*)> block;
        std::function<void(Button*)> unblock;
    };
    const Case cases[] = {
        {"interactable off", [](Button* b) { b->interactable = false; },
         [](Button* b) { b->interactable = true; }},
        {"component disabled", [](Button* b) { b->SetEnabled(false); },
         [](Button* b) { b->SetEnabled(true); }},
        {"object switched off", [](Button* b) { b->gameObject()->SetActive(false); },
         [](Button* b) { b->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count carries on from case to case, so it is compared with its value just before the
        // tap.
        const int before = scene()->count;
        c.block(play());
        // Tapping the fixed point of Play's centre needs no lookup of the object, which is
        // switched off in one of the cases.
        TapAt({960, 540});
        EXPECT_EQ(scene()->count, before);
        c.unblock(play());
        TapAt({960, 540});
        EXPECT_EQ(scene()->count, before + 1) << "the same tap works once unblocked";
    }
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOnThePressedButton) {
    const Vector2 play_at = ScreenCenter("Canvas/Play");
    const Vector2 quit_at = ScreenCenter("Canvas/Quit");
    // Play spans x 860 to 1060 and Quit 1160 to 1360, so a point at (100, 100) is on neither.
    const Vector2 nowhere{100, 100};
    struct Case {
        const char* what;
        Vector2 down, up;
        int play_clicks, quit_clicks;
    };
    // In the last row the release is at (1059, 589). The button reaches 100 to the side and 50 up
    // from its centre, so this is still one unit inside and counts as a click.
    const Case cases[] = {
        {"down and up on Play", play_at, play_at, 1, 0},
        {"slid from Play to Quit", play_at, quit_at, 0, 0},
        {"slid from Play off every control", play_at, nowhere, 0, 0},
        {"slid from nowhere onto Play", nowhere, play_at, 0, 0},
        {"down on Play, up at its edge", play_at, play_at + Vector2(99, 49), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One probe serves both buttons: Play raises count and Quit adds to last_int, so both
        // start at zero for each case.
        scene()->count = 0;
        scene()->last_int = 0;
        PointerDown(c.down);
        // Press, move and release each get a frame of their own, so none of them is merged with
        // the next.
        Step();
        PointerMove(c.up);
        Step();
        PointerUp(c.up);
        Step();
        EXPECT_EQ(scene()->count, c.play_clicks);
        // A click on Quit adds 5; with no click the value stays 0.
        EXPECT_EQ(scene()->last_int, 5 * c.quit_clicks);
    }
}

TEST_F(ButtonTest, SceneCallsPassTheirArgumentAndFindTheComponentByMethod) {
    // Quit's call names the object alone, and CallProbe is found because it has the method AddInt.
    // Two taps add 5 each, which gives 10.
    Tap("Canvas/Quit");
    Tap("Canvas/Quit");
    EXPECT_EQ(scene()->last_int, 10);
}

TEST_F(ButtonTest, ListenersChangedDuringAClickTakeEffectFromTheNextOne) {
    int second = 0;
    // On the first tap this listener empties the list while the list is being walked, and the one
    // after it must still run. On the second tap the scene's call is the one left.
    play()->onClick.AddListener([this] { play()->onClick.RemoveAllListeners(); });
    play()->onClick.AddListener([&second] { ++second; });
    Tap("Canvas/Play");
    EXPECT_EQ(second, 1) << "the click walks the list it started with";
    Tap("Canvas/Play");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(scene()->count, 2);
}

TEST_F(ButtonTest, AListenerThatDestroysItsButtonEndsCleanly) {
    int after = 0;
    // Destroy takes effect at the end of the frame, so the button is still there for the listeners
    // that follow in the same click.
    play()->onClick.AddListener([this] { engine::Destroy(play()->gameObject()); });
    play()->onClick.AddListener([&after] { ++after; });
    play()->onClick.AddListener(runtime(), &CallProbe::Count);
    Tap("Canvas/Play");
    EXPECT_EQ(after, 1) << "the object goes at the end of the frame";
    EXPECT_EQ(Find("Canvas/Play"), nullptr);
    // Taps the place where the button stood; both counters must stay at the 1 they got from the
    // first tap.
    TapAt({960, 540});
    EXPECT_EQ(scene()->count, 1);
    EXPECT_EQ(runtime()->count, 1);
}

TEST_F(ButtonTest, AListenerWhoseTargetIsDestroyedIsSkipped) {
    int after = 0;
    play()->onClick.AddListener(runtime(), &CallProbe::Count);
    play()->onClick.AddListener([&after] { ++after; });
    // The listener stays registered while its target goes. The step after this lets the
    // destruction happen before the tap.
    engine::Destroy(Find("Runtime"));
    Step();
    Tap("Canvas/Play");
    // The missing "runtime.Count" shows the skip, and the lambda added after it must still be
    // called.
    EXPECT_EQ(Log(), (Calls{"scene.Count"}));
    EXPECT_EQ(after, 1);
}

TEST_F(ButtonTest, ACopyKeepsSceneCallsIntoItselfAndNoRunTimeListeners) {
    // The scene from SetUp has a button at the same place, so it is cleared before the new one is
    // loaded.
    engine::Scene::Get().Clear();
    LoadScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Cell", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Image"},
          {"type": "CallProbe", "label": "cell"},
          {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Cell"}, "method": "Count"}]}]}
      ]}]})");
    Step();
    int runtime_calls = 0;
    // Added to the original before it is copied; a copy that took it along would raise the
    // counter.
    Get<Button>("Canvas/Cell")->onClick.AddListener([&runtime_calls] { ++runtime_calls; });
    engine::GameObject* copy =
        engine::Instantiate(*Find("Canvas/Cell"), Find("Canvas")->transform());
    // A name of its own lets the lookups below tell the two siblings apart.
    copy->name = "Copy";
    Step();

    TapAt({960, 540});  // the copy is the later sibling, so it lies on top
    // The call in the JSON targets the button's own object, Canvas/Cell. In the copy it must point
    // at the copy, or the original's count would rise instead.
    EXPECT_EQ(Get<CallProbe>("Canvas/Copy")->count, 1);
    EXPECT_EQ(Get<CallProbe>("Canvas/Cell")->count, 0);
    EXPECT_EQ(runtime_calls, 0);
}

struct BrokenCall {
    const char* what;
    // JSON for a single call, pasted as it stands into the onClick list.
    const char* call;
    const char* message;
};

class BrokenCalls : public GameTest, public ::testing::WithParamInterface<BrokenCall> {};

TEST_P(BrokenCalls, FailTheLoadNamingTheCall) {
    // The text before the call ends inside the onClick list, and the text after it closes the
    // brackets still open. The call is the sole element, so its index is 0.
    const std::string scene = std::string(R"({"objects": [
      {"name": "Listener", "components": [{"type": "CallProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                              GetParam().call + "]}]}]}]}";
    auto result = TryLoadScene(scene, "broken.json");
    ASSERT_FALSE(result.ok());
    // No colon ends this text, so the error may point at the call itself or at a key within it.
    EXPECT_NE(result.error().find("broken.json: /objects/1/children/0/components/0/onClick/0"),
              std::string::npos)
        << result.error();
    EXPECT_NE(result.error().find(GetParam().message), std::string::npos) << result.error();
    EXPECT_EQ(Find("Canvas"), nullptr) << "nothing of a broken file is left";
}

// The quotes in the last row belong to the JSON: the call is then a string where an object is
// expected.
INSTANTIATE_TEST_SUITE_P(
    ButtonTest, BrokenCalls,
    ::testing::Values(
        BrokenCall{"unknown method", R"({"target": {"ref": "Listener", "component": "CallProbe"},
                    "method": "Nope"})",
                   "CallProbe has no method \"Nope\""},
        BrokenCall{"no component has it", R"({"target": {"ref": "Listener"}, "method": "Nope"})",
                   "has no component with a method \"Nope\""},
        BrokenCall{"argument for none", R"({"target": {"ref": "Listener"}, "method": "Count",
                    "argument": 1})",
                   "takes no argument"},
        BrokenCall{"argument missing", R"({"target": {"ref": "Listener"}, "method": "AddInt"})",
                   "the call needs \"argument\""},
        BrokenCall{"argument of the wrong kind", R"({"target": {"ref": "Listener"},
                    "method": "AddInt", "argument": "five"})",
                   "takes int, found string"},
        BrokenCall{"dangling target", R"({"target": {"ref": "Nobody"}, "method": "Count"})",
                   "no object at path \"Nobody\""},
        BrokenCall{"unknown key", R"({"target": {"ref": "Listener"}, "methd": "Count"})",
                   "unknown key \"methd\""},
        BrokenCall{"not a record", R"("Count")", "expected a call record"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "unknown
        // method" becomes "unknown_method". The names must also be unique, so a new row needs its
        // own text.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ')
                c = '_';
        }
        return name;
    });

}  // namespace

namespace {

class KeyShortcutTest : public engine::testing::GameTest {};

TEST_F(KeyShortcutTest, AKeyClicksItsButtonOnlyWhileTheButtonCanBePressed) {
    // Cover fills the canvas and comes after Jump, so it lies over the button once it is switched
    // on. It starts inactive, which leaves the first presses free.
    LoadScene(R"({"objects": [
      {"name": "Listener", "components": [{"type": "CallProbe", "label": "scene"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Jump", "components": [
          {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
          {"type": "Button", "onClick": [
            {"target": {"ref": "Listener", "component": "CallProbe"}, "method": "Count"}]},
          {"type": "KeyShortcut", "key": "Space", "altKey": "J"}], "children": [
          {"name": "Icon", "components": [
            {"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image"}]}]},
        {"name": "Cover", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0.3]}]}]}]})");
    // Down and up fall in separate frames, so each press is seen as a new one.
    auto press = [&](engine::Key key) {
        engine::InputFeed::SetKey(key, true);
        Step();
        engine::InputFeed::SetKey(key, false);
        Step();
    };
    auto* probe = Get<ui_probes::CallProbe>("Listener");
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 1);
    // The second key, given as altKey, clicks the same button.
    press(engine::Key::J);
    EXPECT_EQ(probe->count, 2);
    engine::InputFeed::SetKey(engine::Key::Space, true);
    Step(5);  // held: one click for one press
    engine::InputFeed::SetKey(engine::Key::Space, false);
    Step();
    EXPECT_EQ(probe->count, 3);
    Get<engine::Button>("Canvas/Jump")->interactable = false;
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 3);
    // Each obstacle is taken away before the next is tried, so an unchanged count has a single
    // cause.
    Get<engine::Button>("Canvas/Jump")->interactable = true;
    Find("Canvas/Jump")->SetActive(false);
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 3);
    Find("Canvas/Jump")->SetActive(true);
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 4) << "the button's own icon takes the tap for it";
    // A shade over the button (a modal window's) takes a tap at the button, so the key too.
    Find("Canvas/Cover")->SetActive(true);
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 4);
    Find("Canvas/Cover")->SetActive(false);
    // With the cover gone the same press works again, so the cover alone held the key back.
    press(engine::Key::Space);
    EXPECT_EQ(probe->count, 5);
}

}  // namespace
