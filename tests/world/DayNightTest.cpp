/*
 * Steps a day-night controller through a 120-second day and checks the phase, sky, ambient light,
 * sun, tint and hour that result. SunScene builds the scene text, and the fixture's Load turns it
 * into a controller that has already run one 0.25 s frame. Many tests then write the public clock
 * or phase to jump to a moment of the day, step a few frames and compare. Phase changes arrive
 * through OnPhaseChanged, which reads the controller through g_cycle, so Load sets that pointer
 * before it subscribes. Render settings and the time scale are global, so tests plant known values
 * there, and TearDown puts the time scale back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"
#include "world/DayNightController.h"

namespace {

using engine::Color;
using engine::RenderSettings;
using pelagic::DayNightController;
using pelagic::DayPhase;

// Who heard each phase change, and the phase they read in the handler (creatures do that).
std::vector<DayPhase> g_changes;
// Set by Load and cleared in TearDown; the handler dereferences it unchecked, so it must be set
// before a phase change can be announced.
const DayNightController* g_cycle = nullptr;
// Stores the phase read from the controller at the moment of the call, so an event raised before
// currentPhase was assigned would record the old phase and fail the comparisons.
void OnPhaseChanged() {
    g_changes.push_back(g_cycle->currentPhase);
}

// Splices the starting phase into the JSON and, on request, a child object carrying the light. The
// child list follows the closed component list of the sun object, so leaving it out still yields a
// complete scene.
std::string SunScene(const char* phase, bool with_light = true) {
    std::string light = with_light ? R"(, "children": [{"name": "Light", "components": [
          {"type": "Light", "lightType": "Directional", "intensity": 2}]}])"
                                   : "";
    return std::string(R"({"objects": [
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [
        {"type": "DayNightController", "dayCycleLength": 120, "currentPhase": ")") +
           phase + R"(",
         "dawnDuskSkybox": "materials/dawndusk_skybox.json",
         "daySkybox": "materials/sunny2_skybox.json",
         "nightSkybox": "materials/starrynight_skybox.json"}])" +
           light + "}]}";
}

class DayNight : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The list is global and would otherwise carry changes over from the test before.
        g_changes.clear();
    }
    void TearDown() override {
        // One test sets the scale to 0; restoring it here also covers a test that stops early on a
        // failed assertion.
        engine::Time::timeScale = 1.0f;
        g_cycle = nullptr;
        GameTest::TearDown();
    }
    // Loads the sun and runs its first frame, so that it has started.
    DayNightController* Load(const char* phase, bool with_light = true) {
        LoadScene(SunScene(phase, with_light));
        auto* cycle = Get<DayNightController>("Sun");
        g_cycle = cycle;
        // Subscribed before the first frame, so a change made while starting would be recorded
        // too.
        cycle->DayPhaseChanged.Subscribe(engine::Delegate<>::Function<&OnPhaseChanged>());
        Step(1, 0.25f);
        return cycle;
    }
    // Found by path under the sun object; only a scene loaded with its light has it.
    engine::Light* Sun() { return Get<engine::Light>("Sun/Light"); }
};

void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// The quarters are 120 / 4 = 30 s long. The first frame tests the phase at 60, which is not past
// dusk's start, and then moves the clock to 60.25; the second frame sees 60.25 and changes to
// dusk. The phase test thus comes before the clock's advance.
TEST_F(DayNight, StartSplitsTheDayIntoQuartersAndSetsTheClockToHalfADay) {
    DayNightController* cycle = Load("Day");
    EXPECT_FLOAT_EQ(cycle->quarterDay, 30.0f);
    EXPECT_FLOAT_EQ(cycle->dawnTime, 0.0f);
    EXPECT_FLOAT_EQ(cycle->dayTime, 30.0f);
    EXPECT_FLOAT_EQ(cycle->duskTime, 60.0f);
    EXPECT_FLOAT_EQ(cycle->nightTime, 90.0f);
    EXPECT_FLOAT_EQ(cycle->lightIntensity, 2.0f) << "the sun's authored intensity";
    EXPECT_FLOAT_EQ(cycle->currentCycleTime, 60.25f) << "60 s, then the first frame";
    EXPECT_EQ(cycle->currentPhase, DayPhase::Day) << "60 is not past the start of dusk";
    EXPECT_TRUE(g_changes.empty());
    Step(1, 0.25f);
    EXPECT_EQ(cycle->currentPhase, DayPhase::Dusk);
}

TEST_F(DayNight, AClockPushedPastTheDayIsFoldedOnlyAfterThePhaseTestSawIt) {
    DayNightController* cycle = Load("Day");
    cycle->currentCycleTime = 250.0f;
    Step(1, 0.25f);
    EXPECT_EQ(cycle->currentPhase, DayPhase::Dusk) << "the test saw 250, past the start of dusk";
    EXPECT_FLOAT_EQ(cycle->currentCycleTime, 10.25f);
    // 250 plus the 0.25 s frame, less two days of 120, leaves 10.25. The tint is twice that share
    // of the day, about 0.171, so it follows the clock after the fold.
    const float tint = 2.0f * 10.25f / 120.0f;
    ASSERT_NE(RenderSettings::skybox, nullptr);
    ExpectColorNear(RenderSettings::skybox->GetColor("_Tint"), Color(tint, tint, tint, 1));
}

// At 100 s the clock is past the starts of day (30), dusk (60) and night (90), yet each frame
// moves on by one phase only. The sky is checked after each step because each change swaps it.
TEST_F(DayNight, AJumpSeveralQuartersAheadIsCaughtUpOnePhasePerFrame) {
    DayNightController* cycle = Load("Night");
    cycle->currentPhase = DayPhase::Dawn;
    cycle->currentCycleTime = 100.0f;  // inside night, three phases ahead of dawn
    Step(1, 0.01f);
    EXPECT_EQ(RenderSettings::skybox, cycle->daySkybox.get());
    Step(1, 0.01f);
    EXPECT_EQ(RenderSettings::skybox, cycle->dawnDuskSkybox.get());
    Step(1, 0.01f);
    EXPECT_EQ(RenderSettings::skybox, cycle->nightSkybox.get());
    // Further frames must add nothing: night holds, as 100 s lies outside the dawn quarter.
    Step(10, 0.01f);
    EXPECT_EQ(g_changes, (std::vector<DayPhase>{DayPhase::Day, DayPhase::Dusk, DayPhase::Night}))
        << "one change a frame, each announced after the phase was set";
}

// Night cannot simply wait for the clock to be past dawn's start at 0, since that holds all day
// long. At 40 s such a test would turn to dawn at once; the phase must instead hold until the
// clock wraps into 0 to 30.
TEST_F(DayNight, NightTurnsToDawnOnlyInsideTheDawnQuarter) {
    DayNightController* cycle = Load("Night");
    cycle->currentCycleTime = 40.0f;  // the whale slept past dawn
    // Switched off first, so that finding it on at the end proves dawn did it.
    Sun()->SetEnabled(false);
    StepSeconds(79.0f, 0.02f);  // to 119 s
    EXPECT_EQ(cycle->currentPhase, DayPhase::Night);
    EXPECT_TRUE(g_changes.empty());
    // 119 + 2 = 121 s, which folds to about 1 s.
    StepSeconds(2.0f, 0.02f);  // past midnight into the dawn quarter
    EXPECT_EQ(cycle->currentPhase, DayPhase::Dawn);
    EXPECT_EQ(g_changes, std::vector<DayPhase>{DayPhase::Dawn});
    EXPECT_TRUE(Sun()->enabled()) << "dawn lights the sun";
}

TEST_F(DayNight, DawnAndDuskBlendTheAmbientLightAndTheSun) {
    struct Case {
        const char* name;
        DayPhase phase;
        float clock;
        float light_share;  // of the authored intensity; < 0: the sun is left alone
        float dark_share;   // of the ambient blend toward fullDark; < 0: ambient left alone
    };
    // The shares come from the progress through the 30 s quarter. Dusk at 67.5 is (67.5 - 60) / 30
    // = 0.25 of the way to dark, leaving 0.75 of the light; dawn at 27 is 0.9 lit and 0.1 dark.
    // Dusk at 50 would give -1/3 and a light share of 1.33, so the progress has to be clamped.
    const Case cases[] = {
        {"middle of dusk", DayPhase::Dusk, 75.0f, 0.5f, 0.5f},
        {"a quarter into dusk", DayPhase::Dusk, 67.5f, 0.75f, 0.25f},
        {"middle of dawn", DayPhase::Dawn, 15.0f, 0.5f, 0.5f},
        {"late dawn", DayPhase::Dawn, 27.0f, 0.9f, 0.1f},
        // Held before the dusk quarter while still dusk: the sun stays at its authored
        // brightness instead of being driven above it.
        {"dusk held at 50 s", DayPhase::Dusk, 50.0f, 1.0f, 0.0f},
        {"day", DayPhase::Day, 45.0f, -1, -1},
        {"night", DayPhase::Night, 100.0f, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayNightController* cycle = Load("Day");
        const Color sentinel(0.3f, 0.2f, 0.1f, 1);
        RenderSettings::ambientLight = sentinel;
        // No share of the authored 2 gives 7, so a sun left alone can be told from one that was
        // driven.
        Sun()->intensity = 7.0f;
        cycle->currentPhase = c.phase;
        cycle->currentCycleTime = c.clock;
        // The frame is short enough not to matter: 0.001 s shifts a 30 s blend by about 0.00003,
        // and the intensity by about 0.00007, inside the 1e-4 tolerance.
        Step(1, 0.001f);
        ASSERT_EQ(cycle->currentPhase, c.phase);
        EXPECT_NEAR(Sun()->intensity, c.light_share < 0 ? 7.0f : 2.0f * c.light_share, 1e-4f);
        ExpectColorNear(RenderSettings::ambientLight,
                        c.dark_share < 0
                            ? sentinel
                            : Color::Lerp(cycle->fullLight, cycle->fullDark, c.dark_share));
    }
}

// Calls each operation directly and checks without stepping a frame, so the per-frame blending
// cannot hide what the operation itself did.
TEST_F(DayNight, EachQuarterOperationSetsItsOwnLook) {
    struct Case {
        const char* name;
        void (DayNightController::*op)();
        DayPhase phase;
        const char* sky;  // which of the three skies
        int ambient;      // 0 unchanged, 1 fullLight, 2 fullDark
        bool sun_enabled;
        float sun_intensity;
    };
    // The sun begins disabled at 0.7. Only SetDawn switches it on, and only SetDay returns it to
    // the authored 2; dawn and dusk leave the ambient colour to the per-frame blend.
    const Case cases[] = {
        {"SetDawn", &DayNightController::SetDawn, DayPhase::Dawn, "dawnDusk", 0, true, 0.7f},
        {"SetDay", &DayNightController::SetDay, DayPhase::Day, "day", 1, false, 2.0f},
        {"SetDusk", &DayNightController::SetDusk, DayPhase::Dusk, "dawnDusk", 0, false, 0.7f},
        {"SetNight", &DayNightController::SetNight, DayPhase::Night, "night", 2, false, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayNightController* cycle = Load("Night");
        const Color sentinel(0.3f, 0.2f, 0.1f, 1);
        RenderSettings::ambientLight = sentinel;
        Sun()->intensity = 0.7f;
        Sun()->SetEnabled(false);
        (cycle->*c.op)();
        EXPECT_EQ(cycle->currentPhase, c.phase);
        // The names are wrapped in std::string because comparing two char pointers would compare
        // addresses, not text.
        const engine::Material* sky = std::string(c.sky) == "day"     ? cycle->daySkybox.get()
                                      : std::string(c.sky) == "night" ? cycle->nightSkybox.get()
                                                                      : cycle->dawnDuskSkybox.get();
        EXPECT_EQ(RenderSettings::skybox, sky);
        ExpectColorNear(RenderSettings::ambientLight, c.ambient == 0   ? sentinel
                                                      : c.ambient == 1 ? cycle->fullLight
                                                                       : cycle->fullDark);
        EXPECT_EQ(Sun()->enabled(), c.sun_enabled);
        EXPECT_FLOAT_EQ(Sun()->intensity, c.sun_intensity);
    }
}

TEST_F(DayNight, TheSkyTintFollowsTheDayWithFlatStretchesAtNoonAndMidnight) {
    struct Case {
        float f;     // share of the day after the frame
        float tint;  // < 0: left as it was
    };
    // The tint rises as 2f before noon and falls as 1 - 2(f - 0.5) after it: 0.2 gives 0.4 and 0.7
    // gives 0.6. It is held at 0.1 within 0.05 of midnight and at 0.9 within 0.05 of noon, while
    // exactly 0.5 writes nothing.
    const Case cases[] = {
        {0.0f, 0.1f},  {0.03f, 0.1f}, {0.05f, 0.1f}, {0.2f, 0.4f},  {0.45f, 0.9f},
        {0.49f, 0.9f}, {0.5f, -1},    {0.52f, 0.9f}, {0.55f, 0.9f}, {0.7f, 0.6f},
        {0.9f, 0.2f},  {0.95f, 0.1f}, {0.99f, 0.1f},
    };
    DayNightController* cycle = Load("Day");
    // One sky for every quarter, so that phase changes on the way do not swap the tinted sky.
    engine::Material* sky = engine::Material::Create("skybox");
    cycle->dawnDuskSkybox = {"", sky};
    cycle->daySkybox = {"", sky};
    cycle->nightSkybox = {"", sky};
    // A phase change is what assigns the sky, so the shared one is also made current here for the
    // frames before any change.
    RenderSettings::skybox = sky;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const Color sentinel(0.33f, 0.33f, 0.33f, 1);
        sky->SetColor("_Tint", sentinel);
        // Starts one frame early so that the step lands on f. For noon, 59.75 + 0.25 is exactly 60
        // in floating point, which the untouched 0.5 case depends on.
        cycle->currentCycleTime = c.f * 120.0f - 0.25f;
        // For f = 0 the start would be -0.25; 119.75 reaches midnight from the end of the day
        // instead.
        if (cycle->currentCycleTime < 0)
            cycle->currentCycleTime += 120.0f;
        Step(1, 0.25f);
        ASSERT_EQ(RenderSettings::skybox, sky);
        ExpectColorNear(sky->GetColor("_Tint"),
                        c.tint < 0 ? sentinel : Color(c.tint, c.tint, c.tint, 1));
    }
}

// Repeats the three-frame catch-up from dawn to night, then a dusk blend, with no light to drive,
// so every step that touches the sun has to cope with its absence.
TEST_F(DayNight, ASceneWithoutASunStillChangesSkyAmbientAndTint) {
    DayNightController* cycle = Load("Night", /*with_light=*/false);
    EXPECT_FALSE(cycle->lightComponent);
    cycle->currentPhase = DayPhase::Dawn;
    cycle->currentCycleTime = 100.0f;
    Step(3, 0.01f);
    EXPECT_EQ(cycle->currentPhase, DayPhase::Night);
    EXPECT_EQ(RenderSettings::skybox, cycle->nightSkybox.get());
    ExpectColorNear(RenderSettings::ambientLight, cycle->fullDark);
    // Three frames of 0.01 s bring the clock to 100.03, on the falling side of noon, for a tint of
    // about 0.333.
    const float tint = 1.0f - 2.0f * (100.03f / 120.0f - 0.5f);
    EXPECT_NEAR(RenderSettings::skybox->GetColor("_Tint").r, tint, 1e-3f);
    cycle->currentPhase = DayPhase::Dusk;
    cycle->currentCycleTime = 75.0f;
    Step(1, 0.01f);
    ExpectColorNear(RenderSettings::ambientLight,
                    Color::Lerp(cycle->fullLight, cycle->fullDark, 0.5f));
}

TEST_F(DayNight, TheSunTurnsOnceADayAboutItsOwnUpAxisOnGameTime) {
    DayNightController* cycle = Load("Day");
    engine::Transform* sun = cycle->transform();
    const engine::Quaternion start = sun->rotation();
    const float clock = cycle->currentCycleTime;

    // With the scale at 0 the hundred frames carry no game time, so neither the clock nor the
    // rotation may move.
    engine::Time::timeScale = 0.0f;
    Step(100, 0.02f);
    EXPECT_FLOAT_EQ(cycle->currentCycleTime, clock) << "the clock stops while paused";
    EXPECT_LT(engine::Quaternion::Angle(sun->rotation(), start), 0.01f);
    engine::Time::timeScale = 1.0f;

    Step(1500, 0.02f);  // a quarter of the day
    // Multiplying on the right turns about the sun's own up axis. The sun is authored with a 50
    // degree tilt, so a turn about the world's up axis would end elsewhere. 1500 frames of 0.02 s
    // are 30 s, a quarter of 120, hence 90 degrees.
    const engine::Quaternion expected =
        start * engine::Quaternion::AngleAxis(90, engine::Vector3::up);
    EXPECT_LT(engine::Quaternion::Angle(sun->rotation(), expected), 0.2f);
    EXPECT_NEAR(cycle->currentCycleTime, clock + 30.0f, 0.01f);
}

TEST_F(DayNight, TheHourReadoutCountsFromTheDawnOffset) {
    // An hour lasts 120 / 24 = 5 s, and the count starts from 4. A begun hour counts as whole: 25
    // s is 5 hours and reads 9, while 25.1 s reads 10. At 119 s the count is 24 + 4 = 28, which
    // wraps to 4.
    const std::pair<float, int> cases[] = {
        {0.0f, 4}, {25.0f, 9}, {25.1f, 10}, {60.0f, 16}, {119.0f, 4}};
    DayNightController* cycle = Load("Night");
    for (const auto& [clock, hour] : cases) {
        SCOPED_TRACE(clock);
        cycle->currentCycleTime = clock;
        Step(1, 0.001f);
        EXPECT_EQ(cycle->worldTimeHour, hour);
    }
}

}  // namespace
