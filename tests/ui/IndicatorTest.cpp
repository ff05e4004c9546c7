/*
 * Tests a screen bar whose warning drives an animator, and two world-space indicators that fade
 * and turn to the camera. The Indicators fixture loads one scene for them, steps a frame and keeps
 * pointers to the world components. IndicatorFades runs the same fade tests on both of these
 * through the callbacks in Fader. Frames last 0.1 s and anim_time is 0.5, so a frame moves a fade
 * by 0.2, and the expected alphas are counted in such steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "tests/testkit/GameTest.h"
#include "ui/HealthIndicator.h"
#include "ui/Indicator.h"
#include "ui/SimpleIndicator.h"

namespace {

using engine::SpriteRenderer;
using engine::Vector3;
using pelagic::HealthIndicator;
using pelagic::Indicator;
using pelagic::SimpleIndicator;

// Fill starts with an x scale of 2, which HealthIndicator takes as its full width. Neither Bar nor
// Marker has a position, so directions to the camera can be worked out from the origin. Marker's
// sr_back is the sprite on the same object.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, 10]},
   "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hunger", "components": [
      {"type": "RectTransform"}, {"type": "Image", "fillAmount": 1},
      {"type": "Animator", "controller": "animators/indicator.json"},
      {"type": "Indicator", "fill": {"ref": "Canvas/Hunger", "component": "Image"},
       "anim": {"ref": "Canvas/Hunger", "component": "Animator"}}]}]},
  {"name": "Bar", "components": [
    {"type": "HealthIndicator", "anim_time": 0.5,
     "sr_fill": {"ref": "Bar/Fill", "component": "SpriteRenderer"},
     "sr_back": {"ref": "Bar/Back", "component": "SpriteRenderer"}}], "children": [
    {"name": "Fill", "transform": {"scale": [2, 0.3, 1]}, "components": [{"type": "SpriteRenderer"}]},
    {"name": "Back", "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "Marker", "components": [
    {"type": "SpriteRenderer"},
    {"type": "SimpleIndicator", "anim_time": 0.5,
     "sr_back": {"ref": "Marker", "component": "SpriteRenderer"}}]}
]})";

// The members are public because the callbacks in Fader, lambdas outside the class, reach them
// through an Indicators reference.
class Indicators : public engine::testing::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(kScene);
        // This frame's 0.1 s is also the time that a fade's first step uses when a test starts it
        // before stepping again.
        Step(1, 0.1f);
        bar = Get<HealthIndicator>("Bar");
        fill = Get<SpriteRenderer>("Bar/Fill");
        back = Get<SpriteRenderer>("Bar/Back");
        marker = Get<SimpleIndicator>("Marker");
    }
    void TearDown() override {
        // The time scale is global, and the fade test sets it to 0 on its way.
        engine::Time::timeScale = 1.0f;
        GameTest::TearDown();
    }
    HealthIndicator* bar = nullptr;
    SpriteRenderer* fill = nullptr;
    SpriteRenderer* back = nullptr;
    SimpleIndicator* marker = nullptr;
};

TEST_F(Indicators, AVitalBarShowsItsValueAndReachesTheAnimatorOnlyWhenTheWarningChanges) {
    auto* hunger = Get<Indicator>("Canvas/Hunger");
    auto* anim = Get<engine::Animator>("Canvas/Hunger");
    hunger->Value(0.35f);
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Hunger")->fillAmount, 0.35f);
    EXPECT_FLOAT_EQ(hunger->Value(), 0.35f);

    hunger->Panic(true);
    EXPECT_TRUE(anim->GetBool("LOW"));
    // The bool is set at once, but the state name is read after a frame, in which the animator
    // follows it.
    Step(1, 0.1f);
    EXPECT_EQ(anim->currentStateName(), "Low");

    // A second write of the same state must not touch the animator again.
    anim->SetBool("LOW", false);
    // LOW was just cleared behind the indicator's back; a Panic that wrote on every call would set
    // it again.
    hunger->Panic(true);
    EXPECT_FALSE(anim->GetBool("LOW"));

    hunger->Panic(false);
    EXPECT_FALSE(hunger->Panic());
    anim->SetBool("LOW", true);
    // The same check the other way round: the warning is already off, so the LOW set by hand
    // stays.
    hunger->Panic(false);
    EXPECT_TRUE(anim->GetBool("LOW"));
}

TEST_F(Indicators, ACreatureBarShowsOnlyWhileHurtScaledFromItsFullWidth) {
    bar->Init();
    EXPECT_FALSE(back->enabled()) << "Init hides the background";
    EXPECT_FLOAT_EQ(bar->base_x_scale, 2.0f);

    struct Case {
        float value;
        float x_scale;
        bool shown;
    };
    // The width is the value times the base of 2, so 0.6 gives 1.2. The second 1.0 checks that a
    // bar already on show is hidden again, and 0.0 that an empty bar still shows, with no width.
    for (const Case c : {Case{1.0f, 2.0f, false}, Case{0.6f, 1.2f, true}, Case{1.0f, 2.0f, false},
                         Case{0.0f, 0.0f, true}}) {
        SCOPED_TRACE(c.value);
        bar->value(c.value);
        EXPECT_FLOAT_EQ(fill->transform()->localScale.x, c.x_scale);
        // Compares the whole scale: the 0.3 that the scene gave y has become 1.
        EXPECT_EQ(fill->transform()->localScale, Vector3(c.x_scale, 1, 1));
        EXPECT_FLOAT_EQ(bar->value(), c.value);
        EXPECT_EQ(fill->enabled(), c.shown);
        EXPECT_EQ(back->enabled(), c.shown);
    }

    bar->value(0.5f);
    // The fill is now 1.0 wide, so an Init that measured it again would take half the width for
    // full health.
    bar->Init();
    EXPECT_FLOAT_EQ(bar->base_x_scale, 2.0f) << "a second Init keeps the full-health width";
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

// What the fade tests need from a component. The callbacks receive the fixture as an argument
// because the parameters are built before any test has loaded its scene.
struct Fader {
    const char* name;
    std::function<void(Indicators&)> show;
    std::function<void(Indicators&)> hide;
    std::function<void(Indicators&, float)> set_anim_time;
    // The alpha of every faded sprite of the component.
    std::function<std::vector<float>(Indicators&)> alphas;
};

// GoogleTest calls this to print a parameter; without it the struct would appear as raw bytes.
void PrintTo(const Fader& fader, std::ostream* os) {
    *os << fader.name;
}

class IndicatorFades : public Indicators, public ::testing::WithParamInterface<Fader> {
protected:
    void ExpectAlpha(float expected, const char* when) {
        for (float a : GetParam().alphas(*this))
            EXPECT_NEAR(a, expected, 1e-4f) << when;
    }
    void SetAlpha(float a) {
        // Sets the sprites of both components, whichever is under test. The color channels differ
        // from one another, so a mixed-up or altered channel can be noticed too.
        for (SpriteRenderer* sr : {fill, back, Get<SpriteRenderer>("Marker")}) {
            sr->color = engine::Color(0.2f, 0.4f, 0.6f, a);
        }
    }
};

TEST_P(IndicatorFades, ShowAndHideFadeOverAnimTimeOnGameTime) {
    bar->Init();
    // Showing has to start from 0, not from the present alpha: 0 + 0.1 / 0.5 = 0.2, where going on
    // from 0.5 would give 0.7.
    SetAlpha(0.5f);
    GetParam().show(*this);
    ExpectAlpha(0.2f, "the first step runs at once, with the last frame's time");
    Step(2, 0.1f);
    ExpectAlpha(0.6f, "two frames later");

    engine::Time::timeScale = 0.0f;
    // Ten frames would be more than enough to finish the fade, so an alpha still at 0.6 means that
    // it follows the scaled time.
    Step(10, 0.1f);
    ExpectAlpha(0.6f, "paused");
    engine::Time::timeScale = 1.0f;

    // The missing 0.4 takes two frames; the others check that the alpha stops at 1.
    Step(10, 0.1f);
    ExpectAlpha(1.0f, "fully shown after anim_time");

    // One step down from 1 is 0.8, reached before any frame has run.
    GetParam().hide(*this);
    ExpectAlpha(0.8f, "hiding starts at once");
    Step(10, 0.1f);
    // One-sided, so an alpha slightly below 0 also counts as hidden.
    for (float a : GetParam().alphas(*this))
        EXPECT_LE(a, 1e-4f) << "hidden";
}

TEST_P(IndicatorFades, WithAnimTimeZeroShowAndHideChangeNothing) {
    bar->Init();
    GetParam().set_anim_time(*this, 0.0f);
    // At 0.5, a jump to either end, shown or hidden, would be noticed.
    SetAlpha(0.5f);
    GetParam().show(*this);
    Step(3, 0.1f);
    GetParam().hide(*this);
    Step(3, 0.1f);
    ExpectAlpha(0.5f, "untouched");
    for (SpriteRenderer* sr : {fill, back}) {
        EXPECT_EQ(sr->color, engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    }
}

// Each fade test runs once per row, and the last lambda puts the component's name in the test's
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(
    BothWorldBars, IndicatorFades,
    ::testing::Values(Fader{"HealthIndicator", [](Indicators& t) { t.bar->Show(); },
                            [](Indicators& t) { t.bar->Hide(); },
                            [](Indicators& t, float a) { t.bar->anim_time = a; },
                            [](Indicators& t) {
                                return std::vector<float>{t.fill->color.a, t.back->color.a};
                            }},
                      Fader{"SimpleIndicator", [](Indicators& t) { t.marker->Show(); },
                            [](Indicators& t) { t.marker->Hide(); },
                            [](Indicators& t, float a) { t.marker->anim_time = a; },
                            [](Indicators& t) {
                                return std::vector<float>{t.marker->sr_back->color.a};
                            }}),
    [](const ::testing::TestParamInfo<Fader>& info) { return std::string(info.param.name); });

TEST_F(Indicators, WorldBarsTurnToTheCameraOnlyAboutTheVerticalAxis) {
    struct Case {
        Vector3 camera;
        Vector3 facing;  // the bar's forward, level
    };
    // The expected direction is the camera's position without its height, scaled to length 1: (3,
    // -20, -4) becomes (3, 0, -4), of length 5, and so (0.6, 0, -0.8).
    const Case cases[] = {
        {Vector3(0, 0, 10), Vector3(0, 0, 1)},          {Vector3(10, 0, 0), Vector3(1, 0, 0)},
        {Vector3(0, 50, 10), Vector3(0, 0, 1)},         {Vector3(-10, 30, 0), Vector3(-1, 0, 0)},
        {Vector3(3, -20, -4), Vector3(0.6f, 0, -0.8f)},
    };
    bar->Init();
    // Below full health, because a hidden bar does not turn, as the end of this test checks.
    bar->value(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.camera.x << "," << c.camera.y << "," << c.camera.z);
        Find("Main Camera")->transform()->SetPosition(c.camera);
        Step(1, 0.1f);
        for (engine::Transform* t : {bar->transform(), marker->transform()}) {
            const Vector3 f = t->forward();
            EXPECT_NEAR(f.x, c.facing.x, 1e-3f);
            EXPECT_NEAR(f.y, 0.0f, 1e-3f) << "no pitch";
            EXPECT_NEAR(f.z, c.facing.z, 1e-3f);
            EXPECT_NEAR(t->up().y, 1.0f, 1e-3f) << "no roll or tilt";
        }
    }

    // A creature at full health shows no bar and leaves it as it is.
    bar->transform()->SetRotation(engine::Quaternion::identity);
    bar->value(1.0f);
    // A bar on show would turn to (1, 0, 0) for this camera, so keeping the identity rotation
    // proves that it was left alone.
    Find("Main Camera")->transform()->SetPosition(Vector3(10, 0, 0));
    Step(1, 0.1f);
    EXPECT_EQ(bar->transform()->rotation(), engine::Quaternion::identity);
}

TEST_F(Indicators, ACreatureBarFloatsStraightAboveItsCreatureHoweverTheCreatureTurns) {
    // The shark is pitched, turned and unevenly scaled, so a bar that simply followed its parent
    // would swing away from above it.
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, 30]},
       "components": [{"type": "Camera"}]},
      {"name": "Shark", "transform": {"position": [4, -10, 2], "rotation": [-60, 30, 0], "scale": [2, 2, 5]},
       "children": [
        {"name": "Bar", "transform": {"position": [0, 0.9, 0]}, "components": [
          {"type": "HealthIndicator", "anim_time": 0.5,
           "sr_fill": {"ref": "Shark/Bar/Fill", "component": "SpriteRenderer"},
           "sr_back": {"ref": "Shark/Bar/Back", "component": "SpriteRenderer"}}], "children": [
          {"name": "Fill", "transform": {"scale": [2, 0.3, 1]}, "components": [{"type": "SpriteRenderer"}]},
          {"name": "Back", "components": [{"type": "SpriteRenderer"}]}]}]}]})");
    auto* shark_bar = Get<HealthIndicator>("Shark/Bar");
    shark_bar->Init();
    shark_bar->value(0.5f);
    Step(1, 0.1f);
    const Vector3 at = Find("Shark/Bar")->transform()->position();
    EXPECT_NEAR(at.x, 4.0f, 1e-4f) << "not carried off to the side by the pitch";
    // The local offset of 0.9 is scaled by the shark's y scale of 2 but not rotated: -10 + 1.8 =
    // -8.2. Rotated by the 60 degree pitch, only half of that height would remain.
    EXPECT_NEAR(at.y, -10.0f + 0.9f * 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 2.0f, 1e-4f);
}

}  // namespace
