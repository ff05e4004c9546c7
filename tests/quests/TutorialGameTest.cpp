// The first mission's tutorial in the real game scene, tapped through as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/StaticData.h"
#include "engine/input/Screen.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/TutorialController.h"
#include "tests/gamekit/ScreensTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/PauseOverlay.h"

namespace pelagic {
namespace {

using engine::testing::ScreenCenter;
using engine::testing::TapAt;

class TutorialGameTest : public testing::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());  // a first start: mission 1
        Step();
    }
    TutorialController* Tutorial() const { return Get<TutorialController>("Tutorial"); }
    int CurrentStep() const { return Tutorial()->step; }
    // A tap anywhere on the overlay, its release `seconds` of real time after the last one's.
    void TapAfter(float seconds) {
        StepSeconds(seconds - 1.0f / 60.0f);
        TapAt(ScreenCenter("Tutorial/Popup"));
    }
    void TapTo(int wanted) {
        while (CurrentStep() < wanted && Find("Tutorial")->activeSelf())
            TapAfter(0.35f);
        ASSERT_EQ(CurrentStep(), wanted);
    }
    std::string Message() const { return Get<engine::Text>("Tutorial/Popup/Message")->text; }
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    engine::Transform* ParentOf(const std::string& path) const {
        return Find(path)->transform()->parent();
    }
};

TEST_F(TutorialGameTest, OpensPausedOnTheFirstMissionAndIgnoresTapsCloserThanAThirdOfASecond) {
    EXPECT_TRUE(Shown("Tutorial"));
    EXPECT_FALSE(Shown("Tutorial/SkipButton")) << "no skip before the tutorial was completed";
    EXPECT_EQ(CurrentStep(), 0);
    EXPECT_EQ(Message(), TutorialController::messages[0]);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    TapAfter(0.1f);
    EXPECT_EQ(CurrentStep(), 0) << "the first tap came within 0.3 s of the tutorial's appearance";
    TapAfter(0.4f);
    EXPECT_EQ(CurrentStep(), 1);
    EXPECT_EQ(Message(), "You can easily move your whale with joystick.");
    TapAfter(0.2f);
    EXPECT_EQ(CurrentStep(), 1) << "0.2 s after the last advance";
    TapAfter(0.4f);
    EXPECT_EQ(CurrentStep(), 2) << "counted from the last advance, not from the ignored tap";
    TapAfter(0.4f);
    EXPECT_EQ(CurrentStep(), 3);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "each step pauses again";
}

TEST_F(TutorialGameTest, ATapOnAWindowDrawnOverTheTutorialDoesNotAdvanceIt) {
    ASSERT_NO_FATAL_FAILURE(TapTo(1));
    // The pause overlay (Escape) over the tutorial, the way the house ad lies over it at a
    // first start: closing it must not skip the message under it.
    Get<PauseOverlay>("Pause")->Pause();
    ASSERT_TRUE(Shown("Pause/Overlay"));
    StepSeconds(0.5f);
    ASSERT_TRUE(engine::testing::Tap("Pause/Overlay/ResumeButton"));
    EXPECT_FALSE(Shown("Pause/Overlay"));
    EXPECT_EQ(CurrentStep(), 1);
    EXPECT_EQ(Message(), TutorialController::messages[1]);
    TapAfter(0.4f);
    EXPECT_EQ(CurrentStep(), 2) << "the next tap on the tutorial itself advances";
}

TEST_F(TutorialGameTest, EachArrowStaysBesideItsControlOnScreensOfEveryShape) {
    struct Pointed {
        int step;
        const char* control;
    };
    // A control the step lifts above the overlay is found under the tutorial.
    const Pointed pointed[] = {
        {1, "HUD/Stick"},        {2, "HUD/JumpButton"},         {3, "HUD/DashButton"},
        {4, "HUD/AttackButton"}, {5, "HUD/Bars/Health"},        {7, "HUD/Bars/Hunger"},
        {9, "MainMenu/Radar"},   {12, "Tutorial/AvatarButton"}, {15, "Tutorial/MapTab"},
    };
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{1024, 768}, {1080, 1920}, {2560, 1080}, {800, 480}};
    // From the control's centre to the arrow's, in canvas units (the canvas keeps the whole
    // reference layout on screen: its scale is the smaller of the two ratios).
    auto offset = [](const char* control) {
        const float scale = std::min(static_cast<float>(engine::Screen::width) / 1920.0f,
                                     static_cast<float>(engine::Screen::height) / 1080.0f);
        const engine::Vector2 d = ScreenCenter("Tutorial/Arrow") - ScreenCenter(control);
        return engine::Vector2{d.x / scale, d.y / scale};
    };
    for (const Pointed& p : pointed) {
        SCOPED_TRACE(p.control);
        ASSERT_NO_FATAL_FAILURE(TapTo(p.step));
        ASSERT_TRUE(Shown("Tutorial/Arrow"));
        engine::Screen::width = 1920;
        engine::Screen::height = 1080;
        const engine::Vector2 authored = offset(p.control);
        EXPECT_LT(authored.magnitude(), 300.0f) << "the arrow is drawn beside its control";
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
            engine::Screen::width = shape.width;
            engine::Screen::height = shape.height;
            const engine::Vector2 seen = offset(p.control);
            EXPECT_NEAR(seen.x, authored.x, 1.0f);
            EXPECT_NEAR(seen.y, authored.y, 1.0f);
        }
        engine::Screen::Reset();
    }
}

TEST_F(TutorialGameTest, TheMapStepOpensTheMapTabAndLiftsItsButtonUntilTheNextTap) {
    engine::Transform* tabs = ParentOf("MainMenu/Window/Tabs/MapTab");
    const int index = Find("MainMenu/Window/Tabs/MapTab")->transform()->GetSiblingIndex();
    ASSERT_NO_FATAL_FAILURE(TapTo(15));
    EXPECT_EQ(Message(), "It is a mini map of the world.");
    EXPECT_TRUE(Shown("MainMenu/Window"));
    EXPECT_TRUE(Shown("MainMenu/Window/Frame/Map")) << "the map tab was pressed for the player";
    EXPECT_FALSE(Shown("MainMenu/Window/Frame/Statistics"));
    EXPECT_EQ(Find("Tutorial/MapTab")->transform()->parent(), Find("Tutorial")->transform())
        << "the map button is drawn above the overlay";
    TapAfter(0.35f);
    ASSERT_EQ(CurrentStep(), 16);
    engine::GameObject* map_tab = Find("MainMenu/Window/Tabs/MapTab");
    ASSERT_NE(map_tab, nullptr) << "back in the window";
    EXPECT_EQ(map_tab->transform()->parent(), tabs);
    EXPECT_EQ(map_tab->transform()->GetSiblingIndex(), index);
    EXPECT_TRUE(Shown("Items/Shop")) << "the next step presses the upgrades tab";
}

TEST_F(TutorialGameTest, SkippingWhileTheAvatarIsLiftedPutsItBackAndLeavesTheTutorialUnfinished) {
    // A replay of mission 1 after the tutorial was once completed offers the skip button.
    engine::KeyValueStore::Default().SetInt("TutorialCompleted", 1);
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    ASSERT_TRUE(Shown("Tutorial/SkipButton"));
    engine::Transform* hud = ParentOf("MainMenu/AvatarButton");
    const int index = Find("MainMenu/AvatarButton")->transform()->GetSiblingIndex();
    ASSERT_NO_FATAL_FAILURE(TapTo(12));
    EXPECT_EQ(Message(), "Click your avatar to open main menu.");
    EXPECT_EQ(Find("MainMenu/AvatarButton"), nullptr) << "lifted under the tutorial";
    // From here the flag reads as unfinished (the button, shown at the start, stays), so a skip
    // that marked the tutorial completed would show.
    engine::KeyValueStore::Default().SetInt("TutorialCompleted", 0);
    StaticData::TutorialCompleted = false;
    StepSeconds(0.35f);
    ASSERT_TRUE(engine::testing::Tap("Tutorial/SkipButton"));
    EXPECT_FALSE(Shown("Tutorial"));
    engine::GameObject* avatar = Find("MainMenu/AvatarButton");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->transform()->parent(), hud);
    EXPECT_EQ(avatar->transform()->GetSiblingIndex(), index);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(StaticData::TutorialCompleted);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("TutorialCompleted"), 0)
        << "skipping does not mark the tutorial completed";
    // The avatar still opens the window from its own place.
    ASSERT_TRUE(engine::testing::Tap("MainMenu/AvatarButton"));
    EXPECT_TRUE(Shown("MainMenu/Window"));
}

TEST_F(TutorialGameTest, APlayerWhoTapsTheLiftedAvatarGetsTheShopAndBagBackWhenItEnds) {
    ASSERT_NO_FATAL_FAILURE(TapTo(12));
    ASSERT_NE(Find("Tutorial/AvatarButton"), nullptr) << "the avatar is lifted above the overlay";
    // The player taps the avatar itself, not the overlay: the main-menu window opens, covering
    // the shop and bag buttons, and the tutorial moves on.
    StepSeconds(0.35f);
    ASSERT_TRUE(engine::testing::Tap("Tutorial/AvatarButton"));
    ASSERT_EQ(CurrentStep(), 13);
    EXPECT_FALSE(Shown("Items/ShopButton"));
    ASSERT_NO_FATAL_FAILURE(TapTo(22));
    TapAfter(0.35f);
    ASSERT_FALSE(Shown("Tutorial"));
    EXPECT_FALSE(Shown("MainMenu/Window"));
    EXPECT_TRUE(Shown("Items/ShopButton")) << "closing the window gives back what it covered";
    EXPECT_TRUE(Shown("Items/BagButton"));
}

TEST_F(TutorialGameTest, FinishingTheLastStepStoresTheFlagAndLetsTheGameRun) {
    ASSERT_NO_FATAL_FAILURE(TapTo(22));
    EXPECT_EQ(Message(), "Good luck.");
    EXPECT_TRUE(Shown("MainMenu/Window/Frame/Statistics")) << "the last step returns to the stats";
    EXPECT_FALSE(Shown("Items/InventoryPanel"));
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("TutorialCompleted"), 0);
    TapAfter(0.35f);
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_FALSE(Shown("MainMenu/Window"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("TutorialCompleted"), 1);
    // Every lifted button is back in the window.
    for (const char* tab : {"MapTab", "UpgradesTab", "InventoryTab", "StatisticsTab"})
        EXPECT_NE(Find(std::string("MainMenu/Window/Tabs/") + tab), nullptr) << tab;
    EXPECT_NE(Find("MainMenu/AvatarButton"), nullptr);
    // Mission 1 again: the tutorial opens again, now with its skip button.
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step();
    EXPECT_TRUE(Shown("Tutorial"));
    EXPECT_TRUE(Shown("Tutorial/SkipButton"));
}

}  // namespace
}  // namespace pelagic
