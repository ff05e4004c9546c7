// The whale and the world around it in the game scene: the camera's underwater switch, sleeping
// at the bed, the dizziness after a dizzy food, the per-mission start positions, and the
// development report.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/Sounder.h"
#include "creatures/RandomMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/RenderSettings.h"
#include "items/Food.h"
#include "player/CameraUnderwater.h"
#include "tests/player/WhaleTestSupport.h"
#include "ui/FadeEffect.h"
#include "world/DayNightController.h"

namespace pelagic::testing {
namespace {

using engine::Vector3;
using engine::testing::Tap;

// Runs the loaded game scene frame by frame and checks what the whale's position, food and sleep
// do to the objects around it, and what a development build logs. A WhaleWorld test acts by moving
// the whale, tapping a button, broadcasting an event or loading the scene again, then steps time,
// because the results show in scene state or the log once the frames have run. The base fixture
// supplies the whale, its stats and the ad service. StartPositions does without these and builds a
// tiny scene from JSON for each case.
class WhaleWorld : public WhaleTest {};

TEST_F(WhaleWorld, TheCameraSwitchesFogSurfaceAndMusicWhenTheWhaleCrossesTheSurface) {
    auto* music = Get<engine::AudioSource>("Player/Main Camera");
    engine::Transform* water = Find("World/Water")->transform();
    ASSERT_LT(Position().y, -0.5f);  // the scene starts under water
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_FLOAT_EQ(water->localScale.y, -1.0f);
    EXPECT_EQ(music->clip.get(),
              Get<CameraUnderwater>("Player/Main Camera")->underwater_music.get());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.8f);

    Place({0, -0.4f, 0});  // within half a unit of the surface counts as above
    Step(1, kDt);
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FLOAT_EQ(water->localScale.y, 1.0f);
    // x is checked as well, so a switch that reset the whole scale to 1 instead of turning y alone
    // would fail here.
    EXPECT_FLOAT_EQ(water->localScale.x, 1000.0f);
    EXPECT_EQ(music->clip.get(),
              Get<CameraUnderwater>("Player/Main Camera")->abovewater_music.get());
    EXPECT_FLOAT_EQ(music->volume, 0.9f);

    // Going back down shows that the switch works in both directions and not just once.
    Place({0, -3, 0});
    Step(1, kDt);
    EXPECT_TRUE(engine::RenderSettings::fog);
}

TEST_F(WhaleWorld, SleepingAtTheBedRefillsEverythingAndMovesTheDayOn) {
    auto* day = Get<DayNightController>("World/Sun");
    EXPECT_FALSE(Find("HUD/SleepButton")->activeSelf());
    const Vector3 bed = Find("World/Bed")->transform()->position();
    Place({bed.x, bed.y + 2, bed.z - 4});
    Step(2, kDt);
    ASSERT_TRUE(Find("HUD/SleepButton")->activeSelf()) << "the bed is in reach";

    // Three stats start below full so that the refill shows. Water is not lowered, so its check
    // below says no more than that it ends at its maximum.
    stats->SetCurrentValue(StatType::energy, 10);
    stats->SetCurrentValue(StatType::hunger, 30);
    stats->SetCurrentValue(StatType::health, 40);
    ASSERT_TRUE(Tap("HUD/SleepButton", kDt));
    EXPECT_TRUE(Sounder::Instance->IsPlaying("sleep"));
    EXPECT_TRUE(Get<FadeEffect>("Screens/Fade")->running()) << "the screen fades to sleep";
    // Read after the tap, so whatever time the tap itself took is not part of the sum below.
    const float clock = day->currentCycleTime;
    StepSecs(1.4f);
    EXPECT_LT(Stat(StatType::health), 100) << "not before 1.5 s";
    StepSecs(0.2f);
    for (StatType type : {StatType::health, StatType::energy, StatType::hunger, StatType::water})
        EXPECT_EQ(Stat(type), stats->GetMaxValue(type));
    // The steps add 1.6 s and the sleep adds 75, wrapped at the cycle's length: from a clock of
    // 20, a cycle of 90 would give 6.6. The tolerance of 0.05 is about two frames.
    const float expected = std::fmod(clock + 1.6f + 75.0f, day->dayCycleLength);
    EXPECT_NEAR(day->currentCycleTime, expected, 0.05f);

    Place({bed.x, bed.y + 2, bed.z - 40});
    Step(2, kDt);
    EXPECT_FALSE(Find("HUD/SleepButton")->activeSelf()) << "hidden once the bed left reach";
}

TEST_F(WhaleWorld, TwoDizzyFoodsThirtySecondsApartEndTheDizzinessFortySecondsAfterTheFirst) {
    auto* blur = Get<engine::MotionBlur>("Player/Main Camera");
    auto* wander = Get<RandomMovement>("Player");
    ASSERT_FALSE(blur->enabled());
    ASSERT_FALSE(wander->enabled());
    Place({0, -5, 0});
    // The first from the dizzy mushroom itself, the second straight from the event.
    Get<Food>("World/Food/Glow Mushroom")->Eated();
    Step(1, 0.1f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(wander->enabled());
    const float yaw0 = Yaw();
    StepSecs(2.0f, 0.1f);
    // DeltaAngle takes the shortest turn, so a heading that goes from 359.9 to 0.1 counts as 0.2
    // degrees and not as almost a full circle.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(yaw0, Yaw())), 0.01f) << "the whale wanders";

    StepSecs(27.9f, 0.1f);  // 30 s after the first
    Messenger<>::Broadcast(GameEvents::MUSHROOM_EATED);
    // 30 + 9.8 = 39.8 s, just short of the end. The next 0.4 s reach 40.2, where both effects must
    // be off although the second food is ten seconds old.
    StepSecs(9.8f, 0.1f);
    EXPECT_TRUE(blur->enabled());
    StepSecs(0.4f, 0.1f);  // 40 s after the first
    EXPECT_FALSE(blur->enabled());
    EXPECT_FALSE(wander->enabled());
    const float yaw1 = Yaw();
    StepSecs(2.0f, 0.1f);
    EXPECT_FLOAT_EQ(Yaw(), yaw1) << "no more wandering";
    // 40.2 + 2 + 30 = 72.2 s, past the 70 s mark where forty seconds counted from the second food
    // would run out.
    StepSecs(30.0f, 0.1f);
    EXPECT_FALSE(blur->enabled()) << "the second timer's end changes nothing";
}

TEST_F(WhaleWorld, InDevelopmentBuildsTheWhaleReportsItsStatsEveryFiveSeconds) {
    engine::DevBuild::SetDevelopment(true);
    auto loaded = engine::Scene::Get().LoadSceneNow("game");
    // Cleared before the assertion below, which can leave the test early and would otherwise keep
    // the setting on for later tests.
    engine::DevBuild::SetDevelopment(false);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Step(1, kDt);
    // The interstitial holds the time scale at zero, so without closing it the five seconds would
    // not pass.
    CloseFirstFrameAd();
    engine::Log::ClearLines();
    StepSecs(5.1f);
    // The match stops at the decimal point, so the exact frame on which the report falls does not
    // matter.
    EXPECT_TRUE(LogContains("whale: 5.")) << "a line after five seconds";
    EXPECT_TRUE(LogContains("health 100/100 energy"));
}

// A scene of its own: start positions only need a whale named "Player".
class StartPositions : public engine::testing::GameTest {};

TEST_F(StartPositions, TheStartOfTheCurrentMissionPlacesTheWhale) {
    struct Case {
        int32_t mission;
        Vector3 expected;
    };
    // Mission 3 has a marker in the scene and mission 4 has none, so the second case must leave
    // the whale at its own (0, -1, 0). A marker that ignored its level number would fail there.
    const Case cases[] = {{3, {40, -2, 70}}, {4, {0, -1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        // Set before the load, so the mission is already in place when the scene's components
        // start.
        StaticData::MissionLevel = c.mission;
        LoadScene(R"({"objects": [
          {"name": "Player", "transform": {"position": [0, -1, 0]}},
          {"name": "Mission3", "transform": {"position": [40, -2, 70], "rotation": [0, 90, 0]},
           "components": [{"type": "PlayerStartPosition", "levelNumber": 3,
                           "startPosition": {"ref": "Mission3", "component": "Transform"}}]}]})");
        Step(1);
        EXPECT_EQ(Find("Player")->transform()->position(), c.expected);
        if (c.mission == 3) {
            EXPECT_NEAR(Find("Player")->transform()->eulerAngles().y, 90.0f, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace pelagic::testing
