// The way into the sea: the menu's new game and continue, the intro's slides and its skip, and
// the game scene's fade, win screen and final message, all through the real scenes.
#include <gtest/gtest.h>

#include <string>

#include "core/StaticData.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/ScreenBlur.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "monetisation/VexAdsManager.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/gamekit/ScreensTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/FadeEffect.h"
#include "ui/IntroManger.h"
#include "ui/WinScreen.h"

namespace pelagic {
namespace {

using engine::KeyValueStore;
using engine::testing::Tap;

// Tests start from a store they fill themselves, open a real scene and act on its buttons. They
// judge the result by the scene's name, by what is shown and by what the store holds.
class ScreenFlowTest : public testing::ScreensTest {
protected:
    static KeyValueStore& Store() { return KeyValueStore::Default(); }
    // Writes a saved game with both progress and settings, so a test can tell which of the two a
    // new game clears. It is flushed to disk before a scene is opened.
    void StoreKeys(int tutorial_completed) {
        Store().SetInt("GoldCurrent", 321);
        Store().SetInt("MissionLevel", 4);
        Store().SetInt("TutorialCompleted", tutorial_completed);
        Store().SetInt("Settings.UiScale", 110);
        Store().SetInt("Settings.CameraDistance", 130);
        Store().SetString("TamedAllies", "0,1");
        ASSERT_TRUE(Store().Flush().ok());
    }
    // Needs the object and its parents to be active. A path that finds nothing gives false.
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
};

TEST_F(ScreenFlowTest, NewGameAsksFirstOnlyOnceTheTutorialWasCompletedAndKeepsOnlyItsFlag) {
    struct Case {
        int tutorial_completed;
        bool asks;
    };
    // Any value but 0 makes the menu ask; 2 asks just as 1 does, although it does not allow
    // continuing.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.tutorial_completed);
        ASSERT_NO_FATAL_FAILURE(StoreKeys(c.tutorial_completed));
        ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
        EXPECT_FALSE(Shown("Canvas/AreYouShure"));
        ASSERT_TRUE(Tap("Canvas/NewGameButton"));
        // With 0 the single tap has already started the new game, and the checks below are the
        // same for both ways.
        if (c.asks) {
            EXPECT_EQ(SceneName(), "menu") << "nothing is lost before the player accepts";
            EXPECT_TRUE(Shown("Canvas/AreYouShure"));
            EXPECT_EQ(Store().GetInt("GoldCurrent"), 321);
            ASSERT_TRUE(Tap("Canvas/AreYouShure/Panel/YesButton"));
        }
        EXPECT_EQ(SceneName(), "intro");
        EXPECT_FALSE(Store().HasKey("GoldCurrent"));
        EXPECT_FALSE(Store().HasKey("MissionLevel"));
        EXPECT_FALSE(Store().HasKey("TamedAllies"));
        // The default of -1 tells a missing flag from a stored 0, which matters for the second
        // case.
        EXPECT_EQ(Store().GetInt("TutorialCompleted", -1), c.tutorial_completed);
        EXPECT_EQ(Store().GetInt("Settings.UiScale"), 110) << "the player's settings stay";
        EXPECT_EQ(Store().GetInt("Settings.CameraDistance"), 130);
        // What was cleared is on disk, not only in memory.
        KeyValueStore reopened(Store().File());
        // The second store was read from the file, so it knows nothing that was only in the first
        // one's memory.
        EXPECT_FALSE(reopened.HasKey("GoldCurrent"));
        EXPECT_EQ(reopened.GetInt("TutorialCompleted", -1), c.tutorial_completed);
    }
}

TEST_F(ScreenFlowTest, DecliningANewGameKeepsTheGame) {
    ASSERT_NO_FATAL_FAILURE(StoreKeys(1));
    ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
    ASSERT_TRUE(Tap("Canvas/NewGameButton"));
    ASSERT_TRUE(Tap("Canvas/AreYouShure/Panel/NoButton"));
    EXPECT_FALSE(Shown("Canvas/AreYouShure"));
    EXPECT_EQ(SceneName(), "menu");
    // The stored gold stands for the saved game, which declining must leave as it was.
    EXPECT_EQ(Store().GetInt("GoldCurrent"), 321);
}

TEST_F(ScreenFlowTest, ContinueOpensTheSavedGameOnlyOnceTheTutorialWasCompleted) {
    // 1 comes last because it is the value that opens the game, and the checks after the loop read
    // that game's data.
    for (int completed : {0, 2, 1}) {
        SCOPED_TRACE(completed);
        ASSERT_NO_FATAL_FAILURE(StoreKeys(completed));
        ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
        // Only exactly 1 enables the button; 2 does not.
        EXPECT_EQ(Get<engine::Button>("Canvas/ContinueButton")->interactable, completed == 1);
        // The tap itself succeeds on the disabled button as well. What tells the cases apart is
        // that the scene stays the menu.
        ASSERT_TRUE(Tap("Canvas/ContinueButton"));
        EXPECT_EQ(SceneName(), completed == 1 ? "game" : "menu");
    }
    EXPECT_EQ(StaticData::GoldCurrent, 321) << "the saved game goes on";
    EXPECT_EQ(StaticData::MissionLevel, 4);
}

// Starts on the first slide. The helpers look their objects up afresh on each call, so they show
// the state after the latest frame.
class IntroTest : public ScreenFlowTest {
protected:
    void SetUp() override {
        ScreenFlowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenScene("intro"));
    }
    IntroManger* Intro() const { return Get<IntroManger>("Intro"); }
    // Gives the texture object itself, so a slide is recognised by identity with one of the
    // intro's screens.
    const engine::Texture* Picture() const {
        return Get<engine::RawImage>("Canvas/Picture")->texture.get();
    }
    std::string Message() const { return Get<engine::Text>("Canvas/TextArea/Message")->text; }
};

TEST_F(IntroTest, PlayLeadsToTheSecondSlideThroughBlackAndEachNextToTheFollowingOne) {
    EXPECT_EQ(Picture(), Intro()->screen1.get());
    EXPECT_EQ(Message(), Intro()->text1);
    EXPECT_TRUE(Shown("Canvas/PlayButton"));
    EXPECT_FALSE(Shown("Canvas/NextButton"));
    ASSERT_TRUE(Tap("Canvas/PlayButton"));
    // Halfway into black: the overlay half dark, the blur half strong, the slide not changed yet.
    StepSeconds(1.5f);
    EXPECT_TRUE(Shown("Canvas/Black"));
    // Going to black takes 3 s, so after 1.5 s the alpha is 1.5 / 3 = 0.5. The blur is at 3.5 by
    // then, half of its full 7.
    EXPECT_NEAR(Get<engine::Image>("Canvas/Black")->color.a, 0.5f, 0.03f);
    auto* blur = Get<engine::ScreenBlur>("Camera");
    EXPECT_TRUE(blur->enabled());
    EXPECT_NEAR(blur->blurSize, 3.5f, 0.2f);
    EXPECT_EQ(Picture(), Intro()->screen1.get());
    // The buttons are gone during the change, so a tap cannot start a second one on top of it.
    EXPECT_FALSE(Shown("Canvas/PlayButton"));
    EXPECT_FALSE(Shown("Canvas/SkipButton"));
    // 3.5 s in all, half a second past the darkest point, where the picture and the text were
    // exchanged.
    StepSeconds(2.0f);
    EXPECT_EQ(Picture(), Intro()->screen2.get()) << "the slide changes in the dark";
    EXPECT_EQ(Message(), Intro()->text2);
    EXPECT_FALSE(Shown("Canvas/TextArea")) << "the text panel waits for the fade out";
    // 6.1 s in all: 3 s into black and 3 s out of it are over, so the overlay and the blur are off
    // and the buttons are back.
    StepSeconds(2.6f);
    EXPECT_FALSE(Shown("Canvas/Black"));
    EXPECT_FALSE(blur->enabled());
    EXPECT_TRUE(Shown("Canvas/NextButton"));
    EXPECT_TRUE(Shown("Canvas/SkipButton"));
    EXPECT_TRUE(Shown("Canvas/TextArea"));
    EXPECT_FALSE(Shown("Canvas/PlayButton")) << "play belongs to the first slide only";

    ASSERT_TRUE(Tap("Canvas/NextButton"));
    // One whole change of slide with a little to spare.
    StepSeconds(6.2f);
    EXPECT_EQ(Picture(), Intro()->screen3.get());
    EXPECT_TRUE(Shown("Canvas/SkipButton"));
    ASSERT_TRUE(Tap("Canvas/NextButton"));
    StepSeconds(6.2f);
    EXPECT_EQ(Picture(), Intro()->screen4.get());
    EXPECT_EQ(Message(), Intro()->text4);
    EXPECT_TRUE(Shown("Canvas/NextButton"));
    EXPECT_FALSE(Shown("Canvas/SkipButton")) << "the last slide has no skip";

    // The last slide's next shows the loading screen and loads the sea in the background.
    ASSERT_TRUE(Tap("Canvas/NextButton"));
    EXPECT_TRUE(Shown("Canvas/Loading"));
    EXPECT_EQ(Message(), "\nLOADING . . .");
    // Loading runs in the background and takes an unknown number of frames. The limit of 600 turns
    // a load that never ends into a failure instead of a hang.
    for (int i = 0; i < 600 && SceneName() != "game"; ++i)
        Step();
    EXPECT_EQ(SceneName(), "game");
}

TEST_F(IntroTest, SkipLoadsTheGameAndStopsATransitionHalfway) {
    ASSERT_TRUE(Tap("Canvas/PlayButton"));
    StepSeconds(1.0f);
    // About a third of the way into black. The value is kept to show later that the overlay has
    // not moved on.
    const float alpha = Get<engine::Image>("Canvas/Black")->color.a;
    ASSERT_GT(alpha, 0.2f);
    // The skip button is hidden during a change of slide; its action still stops one (the
    // keyboard's back key reaches it, see the focus navigation).
    Intro()->SkipIntro();
    EXPECT_EQ(Message(), "\nLOADING . . .");
    EXPECT_FALSE(Shown("Canvas/NextButton"));
    EXPECT_FALSE(Shown("Canvas/SkipButton"));
    ASSERT_TRUE(Intro()->loading());
    // A transition still running would darken the overlay in this frame. The scene must still be
    // the intro, or there would be no overlay left to compare.
    Step();
    ASSERT_EQ(SceneName(), "intro");
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Black")->color.a, alpha)
        << "the transition stopped where it was";
    EXPECT_EQ(Message(), "\nLOADING . . .") << "the stopped transition never shows its slide";
    for (int i = 0; i < 600 && SceneName() != "game"; ++i)
        Step();
    EXPECT_EQ(SceneName(), "game");
}

// The first slide has its own skip, and no transition is under way here that would have to be
// stopped.
TEST_F(IntroTest, SkipOnTheFirstSlideLoadsTheGame) {
    ASSERT_TRUE(Tap("Canvas/SkipButton"));
    EXPECT_EQ(Message(), "\nLOADING . . .");
    for (int i = 0; i < 600 && SceneName() != "game"; ++i)
        Step();
    EXPECT_EQ(SceneName(), "game");
}

TEST_F(ScreenFlowTest, AFadeStartedWhilePausedResumesTheGameAndClearsAway) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step();
    // Pauses first, because the fade itself has to set game time going again, and does so at once,
    // before a frame has run.
    engine::Time::timeScale = 0.0f;
    Get<FadeEffect>("Screens/Fade")->StartBlurEffect();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The fade is darkest after 3 s and over after 6, so this looks at the middle and the next
    // step, at 6.1 s, past the end.
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown("Screens/Fade/Black"));
    EXPECT_GT(Get<engine::Image>("Screens/Fade/Black")->color.a, 0.9f) << "dark at the middle";
    StepSeconds(3.1f);
    EXPECT_FALSE(Shown("Screens/Fade/Black"));
    EXPECT_FALSE(Get<engine::ScreenBlur>("Player/Main Camera")->enabled());
    EXPECT_FALSE(Get<FadeEffect>("Screens/Fade")->running());
}

TEST_F(ScreenFlowTest, TheWinCounterReachesTheRewardAfterItsTimeOfRealTimeWhilePaused) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step();
    auto* win = Get<WinScreen>("Screens/WinScreen");
    // Showing the screen pauses the game by itself, so the count below has to run without game
    // time.
    win->Show(250);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Reads the counter as a number from its label; std::stoi throws if the label does not start
    // with one.
    auto money = [&] {
        return std::stoi(Get<engine::Text>("Screens/WinScreen/Panel/Money")->text);
    };
    // The animation reaches the money half a second in, then the count takes money_anim_time.
    StepSeconds(0.5f + 0.5f * win->money_anim_time);
    // Halfway through the count, an even one would stand at 125 of 250. The wide bounds leave room
    // for a count that is not even.
    EXPECT_GT(money(), 60);
    EXPECT_LT(money(), 190);
    // Now 0.1 s before the end of the count, and the next 0.15 s carry it 0.05 s past.
    StepSeconds(0.5f * win->money_anim_time - 0.1f);
    EXPECT_LT(money(), 250) << "not there before its time";
    StepSeconds(0.15f);
    EXPECT_EQ(money(), 250);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the count ran on the real clock";
    ASSERT_TRUE(Tap("Screens/WinScreen/Panel/OkButton"));
    EXPECT_FALSE(Shown("Screens/WinScreen"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(ScreenFlowTest, TheFinalMessageShowsOncePerSavedGamePastTheLastMission) {
    // The stored game comes first, then the mission level on top of it, then the flush and the
    // load. The order matters, as the scene has to start from the changed level.
    ASSERT_NO_FATAL_FAILURE(testing::StoreGameInProgress(500));
    Store().SetInt("MissionLevel", 36);
    ASSERT_TRUE(Store().Flush().ok());
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    EXPECT_FALSE(Shown("Screens/Final/Message")) << "mission 36 is still to play";
    // One past the last mission, the first level at which the message is due.
    Store().SetInt("MissionLevel", 37);
    ASSERT_TRUE(Store().Flush().ok());
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    EXPECT_TRUE(Shown("Screens/Final/Message"));
    // The flag is already stored while the message is still open, so quitting without closing it
    // does not bring it back.
    EXPECT_EQ(Store().GetInt("gameFinished"), 1) << "saved at once";
    ASSERT_TRUE(Tap("Screens/Final/Message/Panel/CloseButton"));
    EXPECT_FALSE(Shown("Screens/Final/Message"));
    // The same save is loaded again with the flag set; the mission level is still past the last
    // one.
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    EXPECT_FALSE(Shown("Screens/Final/Message")) << "once per saved game";
}

TEST_F(ScreenFlowTest, AWatchedVideoBringsTheWhaleBackForFreeAndAClosedOneDoesNot) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene(0));  // no gold: the paid way back is refused
    Step();
    // The cast to a reference throws std::bad_cast if another SDK is in place, so the test cannot
    // go on without the scripted one. With it, the test decides when an ad is closed or rewarded.
    auto& ads = dynamic_cast<ScriptedAdSdk&>(AdMediationSdk::Current());
    ads.ReportInitialized();
    Step();
    const std::string unit = VexAdsManager::Instance->maxRewardedId;
    // Far more damage than the whale has health, so a single call is enough to kill it.
    PlayerController::Instance()->TakeDamege(10000, nullptr);
    Step();
    ASSERT_TRUE(Shown("Screens/LoseScreen"));
    // The death's interstitial goes first.
    ads.ReportInterstitialHidden(VexAdsManager::Instance->maxInterstitialId);
    Step();

    // Closed before the reward: nothing.
    ASSERT_TRUE(Tap("Screens/LoseScreen/VideoButton"));
    // Shows that the video was really asked for. Otherwise the lose screen would stay up for the
    // wrong reason.
    ASSERT_EQ(ads.Times("ShowRewardedAd").size(), 1u);
    // Reports the ad as closed with no reward before it, which must not count as watched.
    ads.ReportRewardedHidden(unit);
    Step(3);
    EXPECT_TRUE(Shown("Screens/LoseScreen"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the lose screen still holds the game";

    // Watched to its reward: back in the sea, for nothing.
    ASSERT_TRUE(Tap("Screens/LoseScreen/VideoButton"));
    // The reward is reported before the ad is closed. That report is the only difference from the
    // first attempt, so it alone decides the comeback.
    ads.ReportRewardReceived(unit, AdReward{"life", 1});
    ads.ReportRewardedHidden(unit);
    Step(3);
    EXPECT_FALSE(Shown("Screens/LoseScreen"));
    ads.ReportInterstitialHidden(VexAdsManager::Instance->maxInterstitialId);  // the comeback's
    Step();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The whale returns with its full health, not just alive.
    EXPECT_EQ(PlayerController::Instance()->StatValue(StatType::health),
              PlayerController::Instance()->Stats()->GetMaxValue(StatType::health));
    // The gold was 0 before and still is, so nothing was charged.
    EXPECT_EQ(StaticData::GoldCurrent, 0);
}

TEST_F(ScreenFlowTest, SettingsAreStoredAtOnceHeldToTheirRangeAndKeptForTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
    ASSERT_TRUE(Tap("Canvas/SettingsButton"));
    ASSERT_TRUE(Shown("Settings/Panel"));
    const std::string frame = "Settings/Panel/Frame/";
    // Three taps are enough to reach the upper end of 120, where the value stops.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Tap(frame + "UiScale/Up"));
    EXPECT_EQ(Store().GetInt("Settings.UiScale"), 120) << "held to 120";
    // The stored value is a percentage, and the canvas takes it as a factor: 120 / 100 = 1.2.
    EXPECT_FLOAT_EQ(engine::Canvas::uiScale, 1.2f) << "the controls grew at once";
    // One tap down leaves the effects at 90, as read back from the file below.
    ASSERT_TRUE(Tap(frame + "Effects/Down"));
    // A switch flips its value: this one goes on and the house ads go off.
    ASSERT_TRUE(Tap(frame + "RadarShapes/Switch"));
    ASSERT_TRUE(Tap(frame + "HouseAds/Switch"));
    EXPECT_EQ(Get<engine::Text>(frame + "HouseAds/Switch/Value")->text, "Off");
    ASSERT_TRUE(Tap(frame + "CloseButton"));
    EXPECT_FALSE(Shown("Settings/Panel"));

    // On disk, as the next run reads it; a new game keeps it.
    KeyValueStore reopened(Store().File());
    EXPECT_EQ(reopened.GetInt("Settings.UiScale"), 120);
    EXPECT_EQ(reopened.GetInt("Settings.EffectsVolume"), 90);
    EXPECT_EQ(reopened.GetInt("Settings.RadarShapes"), 1);
    // The default of 1 makes sure that the 0 was really stored; a missing key would read as 1.
    EXPECT_EQ(reopened.GetInt("Settings.HouseAds", 1), 0) << "switched off";
    // No tutorial flag was stored in this test, so the new game starts without asking first.
    ASSERT_TRUE(Tap("Canvas/NewGameButton"));
    ASSERT_EQ(SceneName(), "intro");
    EXPECT_EQ(Store().GetInt("Settings.UiScale"), 120);

    // The game's main-menu window opens the same screen, showing the stored values.
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step();
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/SettingsButton"));
    // The settings screen has the same paths in both scenes, so `frame` can be used again here.
    EXPECT_EQ(Get<engine::Text>(frame + "UiScale/Value")->text, "120 %");
    EXPECT_EQ(Get<engine::Text>(frame + "Effects/Value")->text, "90 %");
    EXPECT_EQ(Get<engine::Text>(frame + "RadarShapes/Switch/Value")->text, "On");
}

// Runs a frame with the key down and a frame with it up, so the same key twice in a row counts as
// two presses.
void Press(engine::Key key) {
    engine::InputFeed::SetKey(key, true);
    engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
    engine::InputFeed::SetKey(key, false);
    engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
}

TEST_F(ScreenFlowTest, TheMenuAndTheIntroWorkFromTheKeyboard) {
    using engine::Key;
    ASSERT_NO_FATAL_FAILURE(StoreKeys(1));
    ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
    // The menu's own navigator. The question about a new game has another one, which takes over
    // while it is open.
    auto* nav = Get<engine::FocusNavigator>("Canvas");
    Press(Key::DownArrow);
    EXPECT_EQ(nav->focused(), Get<engine::Button>("Canvas/NewGameButton")) << "the first press";
    EXPECT_TRUE(nav->focused()->focused);
    Press(Key::DownArrow);
    Press(Key::DownArrow);
    // Two more presses pass the continue button, which is enabled because the stored flag is 1.
    ASSERT_EQ(nav->focused(), Get<engine::Button>("Canvas/SettingsButton"));
    Press(Key::Return);
    ASSERT_TRUE(Shown("Settings/Panel"));
    Press(Key::Escape);  // back, on the panel only
    EXPECT_FALSE(Shown("Settings/Panel"));
    EXPECT_EQ(SceneName(), "menu");
    // The focus stayed on the settings button while its panel was open, so two presses up lead
    // back to the new game.
    Press(Key::UpArrow);
    Press(Key::UpArrow);
    ASSERT_EQ(nav->focused(), Get<engine::Button>("Canvas/NewGameButton"));
    Press(Key::Return);
    ASSERT_TRUE(Shown("Canvas/AreYouShure"));
    Press(Key::Escape);
    EXPECT_FALSE(Shown("Canvas/AreYouShure")) << "back keeps the game";
    // The focus is still on the new-game button, so Return opens the question again.
    Press(Key::Return);
    Press(Key::LeftArrow);  // the panel's first focus: keeping the game
    EXPECT_EQ(Get<engine::FocusNavigator>("Canvas/AreYouShure")->focused(),
              Get<engine::Button>("Canvas/AreYouShure/Panel/NoButton"));
    Press(Key::LeftArrow);  // and to its left the new game
    Press(Key::Return);
    // The stored flag was 1, so the intro can only be reached here by accepting the question.
    ASSERT_EQ(SceneName(), "intro");
    // Gives the new scene a frame of its own before it gets a key.
    Step();
    Press(Key::Return);  // the first slide's play
    StepSeconds(1.0f);
    Press(Key::Escape);  // back skips, even halfway through a change of slide
    // The loading text shows that the skip was taken, since the change of slide was only 1 s into
    // its 3 s of darkening.
    EXPECT_EQ(Get<engine::Text>("Canvas/TextArea/Message")->text, "\nLOADING . . .");
}

}  // namespace
}  // namespace pelagic
