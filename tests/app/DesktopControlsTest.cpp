// The desktop's own controls and the developer overlay: dive keys and the context key working the
// on-screen controls, Esc pausing instead of quitting, the animator's pose, the creature count.
#include <gtest/gtest.h>

#include "app/AnimatedPose.h"
#include "app/DevOverlay.h"
#include "app/InputMapper.h"
#include "app/KeyControls.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app {
namespace {

// Zeroing the event first leaves the repeat count at 0 and the keycode unset, so what the mapper
// makes of it rests on the event type and the scancode alone.
SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Vector equality also compares order, so swapping two keys in the bindings file fails here just
// as removing one does.
TEST(DesktopBindings, DefaultFileBindsDiveKeysContextKeyAndPause) {
    auto b = InputBindings::Load();
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b->dive.slider, "HUD/DiveSlider");
    EXPECT_EQ(b->dive.upKeys, (std::vector<SDL_Scancode>{SDL_SCANCODE_R, SDL_SCANCODE_PAGEUP}));
    EXPECT_EQ(b->dive.downKeys, (std::vector<SDL_Scancode>{SDL_SCANCODE_F, SDL_SCANCODE_PAGEDOWN}));
    EXPECT_EQ(b->context.key, engine::Key::E);
    EXPECT_FALSE(b->context.buttons.empty());
}

TEST(DesktopBindings, EscPausesTheContextKeyPressesAndHeldDiveKeysPush) {
    auto b = InputBindings::Load();
    ASSERT_TRUE(b.ok()) << b.error();
    // The bindings are moved out of the result, so `b` must not be read for its value after this
    // line.
    InputMapper input(std::move(b.value()));
    using Action = InputMapper::Action;
    EXPECT_EQ(input.Handle(KeyEvent(SDL_SCANCODE_ESCAPE, true), 1, 100), Action::TogglePause);
    EXPECT_EQ(input.Handle(KeyEvent(SDL_SCANCODE_ESCAPE, false), 1, 100), Action::None);
    EXPECT_EQ(input.Handle(KeyEvent(SDL_SCANCODE_E, true), 1, 100), Action::PressContext);
    SDL_Event close{};
    close.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(close, 1, 100), Action::Quit) << "closing the window quits";

    // {key, down, direction after}
    struct Step {
        SDL_Scancode key;
        bool down;
        int direction;
    } steps[] = {
        {SDL_SCANCODE_R, true, 1},        {SDL_SCANCODE_PAGEUP, true, 1},
        {SDL_SCANCODE_R, false, 1},       {SDL_SCANCODE_PAGEDOWN, true, 0},
        {SDL_SCANCODE_PAGEUP, false, -1}, {SDL_SCANCODE_PAGEDOWN, false, 0},
        {SDL_SCANCODE_F, false, 0},  // an unmatched release does not push upward
        {SDL_SCANCODE_R, true, 1},
    };
    // The steps build on each other, since one mapper keeps the held keys throughout. The
    // direction is the sign of the two sides together, not a count of keys: R and Page Up held
    // give 1, not 2, and letting go of R alone keeps 1. Page Down then cancels Page Up to 0, and
    // releasing Page Up leaves -1.
    for (const Step& s : steps) {
        input.Handle(KeyEvent(s.key, s.down), 1, 100);
        EXPECT_EQ(input.diveDirection(), s.direction)
            << SDL_GetScancodeName(s.key) << (s.down ? " down" : " up");
    }
    // The last step left R held with direction 1, so there is a held key for this call to drop
    // without any key-up event.
    input.ReleaseAll();
    EXPECT_EQ(input.diveDirection(), 0);
}

// Gives each test a small HUD and three plain objects. Shade is the last child of HUD and its
// anchors stretch it over the whole canvas, so once active it covers the controls listed before
// it. Sleep, Shade and Asleep start inactive, and tests switch on what they need.
class DesktopControlsTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(R"({"objects": [
          {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}],
           "children": [
            {"name": "Dive", "components": [{"type": "RectTransform", "sizeDelta": [20, 100]},
              {"type": "Image"},
              {"type": "Slider", "direction": "BottomToTop", "minValue": 0, "maxValue": 2,
               "value": 1}]},
            {"name": "Sleep", "active": false, "components": [
              {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [40, 40]},
              {"type": "Image"}, {"type": "Button"}]},
            {"name": "Eat", "components": [
              {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [40, 40]},
              {"type": "Image"}, {"type": "Button"}]},
            {"name": "Shade", "active": false, "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
          {"name": "Shark", "layer": "Creature"},
          {"name": "Asleep", "layer": "Creature", "active": false},
          {"name": "Rock"}
        ]})");
    }
};

// `perSecond` is a share of the slider's range, not slider units: 0.5 per second for 0.5 s over
// the range 0 to 2 adds 0.5, taking 1 to 1.5. The result tells whether the slider moved, so being
// at the limit, covered, not interactable or not found all give false.
TEST_F(DesktopControlsTest, DiveKeysMoveTheSliderWithinItsRangeAndNotify) {
    engine::Slider* slider = Get<engine::Slider>("HUD/Dive");
    // -1 lies outside the slider's range, so it can't pass for a value the listener was given.
    float heard = -1;
    slider->onValueChanged.AddListener([&](float v) { heard = v; });
    InputBindings::Dive dive;
    dive.slider = "HUD/Dive";
    dive.perSecond = 0.5f;
    EXPECT_TRUE(MoveDiveSlider(dive, 1, 0.5f));
    EXPECT_FLOAT_EQ(slider->value, 1.5f) << "a quarter of the range a half second";
    EXPECT_FLOAT_EQ(heard, 1.5f);
    // Ten seconds would add 10, so this step checks the clamp to 2. It still counts as a move
    // because the value changed.
    EXPECT_TRUE(MoveDiveSlider(dive, 1, 10.0f));
    EXPECT_FLOAT_EQ(slider->value, 2.0f);
    EXPECT_FALSE(MoveDiveSlider(dive, 1, 1.0f)) << "at the top already";
    EXPECT_TRUE(MoveDiveSlider(dive, -1, 1.0f));
    EXPECT_FLOAT_EQ(slider->value, 1.0f);

    // Under a shade (a modal window's) the keys reach the slider no more than a finger would.
    Find("HUD/Shade")->SetActive(true);
    // The slider stands at 1 with room below it, so only the shade can be the cause of the
    // refusal.
    EXPECT_FALSE(MoveDiveSlider(dive, -1, 1.0f));
    // The shade goes away before the next check, leaving `interactable` as the only thing that
    // stops the key.
    Find("HUD/Shade")->SetActive(false);
    slider->interactable = false;
    EXPECT_FALSE(MoveDiveSlider(dive, -1, 1.0f));
    dive.slider = "HUD/Missing";
    EXPECT_FALSE(MoveDiveSlider(dive, -1, 1.0f));
}

// The list is walked in order, and entries that are missing or hidden are passed over rather than
// ending the search: the first press gets past two of them to reach Eat.
TEST_F(DesktopControlsTest, ContextKeyPressesTheFirstShownInteractableButton) {
    int sleeps = 0, eats = 0;
    Get<engine::Button>("HUD/Sleep")->onClick.AddListener([&] { ++sleeps; });
    Get<engine::Button>("HUD/Eat")->onClick.AddListener([&] { ++eats; });
    InputBindings::Context context;
    context.buttons = {"HUD/Missing", "HUD/Sleep", "HUD/Eat"};
    EXPECT_TRUE(PressContextButton(context));
    EXPECT_EQ(sleeps, 0) << "hidden";
    EXPECT_EQ(eats, 1);

    // Sleep and Eat sit 200 units apart and are 40 wide, so showing one never covers the other and
    // list order alone decides.
    Find("HUD/Sleep")->SetActive(true);
    EXPECT_TRUE(PressContextButton(context));
    EXPECT_EQ(sleeps, 1) << "first in the list once shown";
    Find("HUD/Shade")->SetActive(true);
    EXPECT_FALSE(PressContextButton(context)) << "both under a shade";
    Find("HUD/Shade")->SetActive(false);

    Get<engine::Button>("HUD/Sleep")->interactable = false;
    Get<engine::Button>("HUD/Eat")->interactable = false;
    EXPECT_FALSE(PressContextButton(context));
    // One press each from the two successful calls; the refused calls reached no listener.
    EXPECT_EQ(sleeps + eats, 2);
}

// Shark counts at first, Asleep only once active, and Rock never, as it is not on the Creature
// layer.
TEST_F(DesktopControlsTest, OverlayCountsActiveObjectsOnTheCreatureLayer) {
    EXPECT_EQ(CountLiveCreatures(), 1);
    Find("Asleep")->SetActive(true);
    EXPECT_EQ(CountLiveCreatures(), 2);
    // The frame rate is derived from the frame time: 1000 / 20.0 ms gives 50 fps.
    const auto lines = DevOverlayLines({20.0, 2, 2, 57});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "frame 20.0 ms (50 fps)");
    EXPECT_EQ(lines[1], "fixed steps 2");
    EXPECT_EQ(lines[2], "creatures 2");
    EXPECT_EQ(lines[3], "draw calls 57");
}

TEST(AnimatedPose, StatesTurnIntoTailBeatLungeAndNod) {
    struct Case {
        const char* state;
        float time, speed;
        float rate, lunge, pitch;
    } cases[] = {
        {"Idle", 0.3f, 1, 0.5f, 0, 0},
        {"Swim", 0.3f, 1, 1.4f, 0, 0},
        {"Swim", 0.3f, 3, 3.4f, 0, 0},  // faster with "Speed"
        {"Chase", 0.3f, 1, 2.1f, 0, 0},
        {"Attack1", 0.5f, 1, 2.0f, 0.25f, 0},  // the lunge peaks half-way
        {"Attack", 1.0f, 1, 2.0f, 0, 0},       // and is back at the end
        {"Attack", 2.5f, 1, 2.0f, 0, 0},       // a finished clip stays back
        {"Eat", 0.5f, 1, 0.5f, 0, 0.35f},
        {"Death", 0.5f, 1, 0, 0, 0},
        {"Recover", 0.5f, 1, 1, 0, 0},
    };
    // Swim's rate grows by 1 for each unit of speed, from 1.4 at speed 1 to 3.4 at speed 3.
    // Attack1 lunges as an attack although its name carries a digit. Recover gets rate 1 with no
    // lunge or nod, the same rate as an object without an Animator.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.time));
        const AnimatedPose p = AnimatedPose::ForState(c.state, c.time, c.speed);
        EXPECT_NEAR(p.swayRate, c.rate, 1e-4f);
        EXPECT_NEAR(p.lunge, c.lunge, 1e-4f);
        EXPECT_NEAR(p.pitch, c.pitch, 1e-4f);
    }
}

TEST_F(DesktopControlsTest, PoseComesFromTheObjectsAnimatorOrItsParents) {
    LoadScene(R"({"objects": [
      {"name": "Whale", "components": [{"type": "Animator", "controller": "animators/whale.json"}],
       "children": [{"name": "Model"}]},
      {"name": "Still"}
    ]})");
    Step();
    // Starts Eat half-way through, where the table above puts the nod at 0.35. The step that
    // follows may move the clip on, so the check asks for more than 0.2 instead of the exact
    // figure.
    Get<engine::Animator>("Whale")->Play("Eat", 0, 0.5f);
    Step();
    // Model has no Animator of its own, so a nod here can only come from the one on Whale.
    EXPECT_GT(AnimatedPose::Of(*Find("Whale/Model")).pitch, 0.2f);
    EXPECT_EQ(AnimatedPose::Of(*Find("Still")).swayRate, 1.0f);
}

}  // namespace
}  // namespace pelagic_app
