// The developer test panel in the real game scene: only in development builds, and each button
// does what a tester reaches for.
#include <gtest/gtest.h>

#include "core/StaticData.h"
#include "engine/platform/DevBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::testing::Tap;
using pelagic::StaticData;

class DevTestPanelTest : public pelagic::testing::GameSceneTest {
protected:
    // The development flag is static and outlives the scene, so it is switched back off here;
    // otherwise the next test would start with the panel showing.
    void TearDown() override {
        engine::DevBuild::SetDevelopment(false);
        GameSceneTest::TearDown();
    }
    // Does nothing when no ad is up. A failed ASSERT returns from this helper only, and the test
    // that called it goes on.
    void CloseStandInAd() {
        if (Shown("VexAdsManager/AdCanvas")) {
            ASSERT_TRUE(Tap("VexAdsManager/AdCanvas/CloseButton"));
        }
    }
    // An object that does not exist counts as not shown, so a mistyped path would also pass an
    // EXPECT_FALSE.
    bool Shown(const char* path) const {
        const engine::GameObject* go = Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
};

TEST_F(DevTestPanelTest, OnlyADevelopmentBuildShowsIt) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step();
    EXPECT_FALSE(Shown("DevPanel/Panel"));
    engine::DevBuild::SetDevelopment(true);
    // The scene is loaded again after the flag is set, so the panel is judged on a fresh start as
    // a development build.
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    EXPECT_TRUE(Shown("DevPanel/Panel"));
}

TEST_F(DevTestPanelTest, GoldWinScreenAndTheNextMission) {
    engine::DevBuild::SetDevelopment(true);
    ASSERT_NO_FATAL_FAILURE(StartGameScene(100));
    Step();
    CloseStandInAd();  // a development build's start shows the stand-in interstitial
    ASSERT_TRUE(Tap("DevPanel/Panel/GoldButton"));
    EXPECT_EQ(StaticData::GoldCurrent, 600);
    EXPECT_TRUE(Shown("Screens/LevelUp")) << "500 experience at level 1 is a level up";
    CloseStandInAd();  // and the level up's
    ASSERT_TRUE(Tap("Screens/LevelUp/OkButton"));
    ASSERT_TRUE(Tap("DevPanel/Panel/WinButton"));
    EXPECT_TRUE(Shown("Screens/WinScreen"));
    // The win screen stops game time while it is open.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ASSERT_TRUE(Tap("Screens/WinScreen/Panel/OkButton"));
    // Read after the win screen is closed, so that only the effect of the next button is measured.
    const int32_t mission = StaticData::MissionLevel;
    ASSERT_TRUE(Tap("DevPanel/Panel/NextMissionButton"));
    // Gives the newly loaded scene a step before its mission number is read.
    Step();
    EXPECT_EQ(StaticData::MissionLevel, mission + 1) << "read back by the scene's new start";
    EXPECT_EQ(StaticData::GoldCurrent, 600) << "the progress went with it";
}

}  // namespace
