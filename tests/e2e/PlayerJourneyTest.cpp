// A new player's way through the game, headless, by taps and the stick only: the menu, a new
// game, the intro's slides, the tutorial tapped to its end, a swim, back to the menu and on again
// with the progress kept.
#include <gtest/gtest.h>

#include <string>

#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "quests/TutorialController.h"
#include "tests/gamekit/ScreensTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic {
namespace {

using engine::testing::Tap;

class PlayerJourneyTest : public testing::ScreensTest {
protected:
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    void StepUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && SceneName() != name; ++i)
            Step();
        ASSERT_EQ(SceneName(), name);
        Step();
    }
};

TEST_F(PlayerJourneyTest, ANewPlayerStartsPlaysLeavesAndComesBackToTheSameGame) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
    EXPECT_FALSE(Get<engine::Button>("Canvas/ContinueButton")->interactable)
        << "nothing to continue yet";
    ASSERT_TRUE(Tap("Canvas/NewGameButton"));
    ASSERT_EQ(SceneName(), "intro") << "no question for a first game";
    Step();

    // The intro: play, then next on each slide until the last one's next loads the sea.
    ASSERT_TRUE(Tap("Canvas/PlayButton"));
    for (int slide = 2; slide <= 4; ++slide) {
        StepSeconds(6.2f);
        ASSERT_TRUE(Shown("Canvas/NextButton")) << "slide " << slide;
        ASSERT_TRUE(Tap("Canvas/NextButton"));
    }
    ASSERT_NO_FATAL_FAILURE(StepUntilScene("game"));

    // The tutorial, tapped through.
    ASSERT_TRUE(Shown("Tutorial"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    for (int i = 0; i < 40 && Shown("Tutorial"); ++i) {
        StepSeconds(0.35f);
        engine::testing::TapAt(engine::testing::ScreenCenter("Tutorial/Popup"));
    }
    ASSERT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(store.GetInt("TutorialCompleted"), 1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // A swim forward.
    engine::Transform* whale = Find("Player")->transform();
    const engine::Vector3 start = whale->position();
    engine::testing::SetAxis("Vertical", 1.0f);
    StepSeconds(4.0f);
    engine::testing::SetAxis("Vertical", 0.0f);
    EXPECT_GT((whale->position() - start).magnitude(), 3.0f) << "the whale swam";

    // Back to the menu through the main-menu window; the progress is saved on the way.
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/MenuButton"));
    ASSERT_NO_FATAL_FAILURE(StepUntilScene("menu"));
    const int64_t played = StaticData::secondsInGame;
    EXPECT_GE(played, 4) << "the swim's play time was saved";
    EXPECT_EQ(store.GetInt("TutorialCompleted"), 1);

    // Continue: the same game, the first mission again, now with the tutorial's skip button.
    ASSERT_TRUE(Get<engine::Button>("Canvas/ContinueButton")->interactable);
    ASSERT_TRUE(Tap("Canvas/ContinueButton"));
    ASSERT_NO_FATAL_FAILURE(StepUntilScene("game"));
    EXPECT_EQ(StaticData::secondsInGame, played);
    EXPECT_EQ(StaticData::MissionLevel, 1);
    EXPECT_TRUE(StaticData::TutorialCompleted);
    ASSERT_TRUE(Shown("Tutorial/SkipButton"));
    ASSERT_TRUE(Tap("Tutorial/SkipButton"));
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace pelagic
