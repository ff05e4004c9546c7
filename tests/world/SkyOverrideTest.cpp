/*
 * Scene tests that run SetDayTime and StopDaytimeOnLevel in small JSON scenes: the first picks a
 * night or day look from the mission level, the second holds the day clock. Each test loads its
 * scene, steps frames, then reads the render settings or the clock. Mission level and render
 * settings are static and outlive a scene, so each case sets them afresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StaticData.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "tests/testkit/GameTest.h"
#include "world/DayNightController.h"
#include "world/SetDayTime.h"

namespace {

using engine::RenderSettings;
using pelagic::DayNightController;
using pelagic::StaticData;

// The light starts at 0.6, neither the night value 0.25 nor the day value 1.03, so either outcome
// proves a write.
constexpr const char* kLook = R"({"objects": [
  {"name": "Sun", "components": [{"type": "Light", "intensity": 0.6}]},
  {"name": "Look", "components": [{"type": "SetDayTime",
    "nightSky": "materials/starrynight_skybox.json", "daySky": "materials/sunny2_skybox.json",
    "light": {"ref": "Sun", "component": "Light"}, "levels": [3, 7]}]}]})";

class SkyOverride : public engine::testing::GameTest {
protected:
    // The level is static; without this reset the last case's value would leak into later tests.
    void TearDown() override {
        StaticData::MissionLevel = 1;
        GameTest::TearDown();
    }
};

TEST_F(SkyOverride, SetDayTimeGivesNightLevelsTheNightLookOnceAtStart) {
    struct Case {
        int mission;
        bool night;
    };
    // 3 and 7 are in the scene's list and 4 lies between them, so a range check in place of a list
    // lookup would fail.
    for (const Case c : {Case{3, true}, Case{7, true}, Case{4, false}, Case{1, false}}) {
        SCOPED_TRACE(c.mission);
        StaticData::MissionLevel = c.mission;
        LoadScene(kLook);
        auto* look = Get<pelagic::SetDayTime>("Look");
        // The opposite of what the level should get, to see every setting change.
        RenderSettings::fog = c.night;
        RenderSettings::ambientIntensity = 3.0f;
        Step();
        EXPECT_EQ(RenderSettings::skybox, c.night ? look->nightSky.get() : look->daySky.get());
        EXPECT_FLOAT_EQ(Get<engine::Light>("Sun")->intensity, c.night ? 0.25f : 1.03f);
        EXPECT_EQ(RenderSettings::fog, !c.night);
        EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, c.night ? 0.5f : 0.85f);

        // A component that wrote its look every frame would put the sky back within these five
        // steps.
        RenderSettings::skybox = nullptr;
        Step(5);
        EXPECT_EQ(RenderSettings::skybox, nullptr) << "it acts once";
    }
}

std::string PinnedScene(bool pin_active) {
    return std::string(R"({"objects": [
      {"name": "Game", "components": [{"type": "MainConroller",
         "dayNight_controller": {"ref": "Sun", "component": "DayNightController"}}]},
      {"name": "Sun", "components": [{"type": "DayNightController", "dayCycleLength": 600,
         "currentPhase": "Day"}]},
      {"name": "Pin", "active": )") +
           (pin_active ? "true" : "false") +
           R"(, "components": [{"type": "StopDaytimeOnLevel"}]}]})";
}

TEST_F(SkyOverride, StopDaytimeOnLevelHoldsTheClockEveryFiveSecondsWhileSwitchedOn) {
    LoadScene(PinnedScene(true));
    auto* cycle = Get<DayNightController>("Sun");
    Step(2, 0.1f);
    // The cycle's own start (half a day, 300 s) must not overwrite the held time.
    EXPECT_GE(cycle->currentCycleTime, 250.0f);
    EXPECT_LE(cycle->currentCycleTime, 250.15f) << "held a frame after switching on";
    const float held = cycle->currentCycleTime;
    StepSeconds(4.5f, 0.1f);
    EXPECT_NEAR(cycle->currentCycleTime, held + 4.5f, 1e-2f) << "the clock runs between holds";
    // About 5.5 s have run by then: without a second hold the clock would read about 255, with it
    // about 250.5.
    StepSeconds(0.8f, 0.1f);
    EXPECT_LT(cycle->currentCycleTime, 251.0f) << "held again after 5 s";

    Find("Pin")->SetActive(false);
    // Ten seconds span two hold intervals, so a pin still at work would keep the clock below about
    // 255.
    StepSeconds(10.0f, 0.1f);
    EXPECT_GT(cycle->currentCycleTime, 259.0f) << "switched off, the clock goes free";

    Find("Pin")->SetActive(true);
    Step(2, 0.1f);
    EXPECT_NEAR(cycle->currentCycleTime, 250.0f, 0.2f) << "switched on again, held again";
}

}  // namespace
