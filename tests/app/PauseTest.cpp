// Pausing the real game scene the player's ways: Escape, the window losing focus and the HUD's
// pause button say "Paused" and stop game time; Resume gives back the time scale the pause found;
// the controls card lists the keys of the live bindings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/InputBindings.h"
#include "app/PauseControl.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic_app {
namespace {

using engine::Time;
using engine::testing::Tap;

class PauseTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameScene());
        Step(2);
        auto b = InputBindings::Load();
        ASSERT_TRUE(b.ok()) << b.error();
        bindings_ = std::move(b.value());
    }
    void TearDown() override {
        Time::timeScale = 1.0f;
        GameSceneTest::TearDown();
    }
    bool Shows(const char* path) const {
        const engine::GameObject* go = Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    // Game time stands still over `frames` frames.
    bool Frozen(int frames = 30) {
        const float before = Time::time;
        Step(frames);
        return Time::time == before;
    }

    InputBindings bindings_;
};

TEST_F(PauseTest, EscapeFocusLossAndThePauseButtonSayPausedUntilResumed) {
    PauseControl pause(bindings_);
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {{"Escape", [&] { pause.OnPauseKey(); }},
                        {"focus lost", [&] { pause.OnFocusLost(); }},
                        {"pause button", [&] { ASSERT_TRUE(Tap("HUD/PauseButton")); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ASSERT_TRUE(Shows("Pause/Overlay"));
        EXPECT_EQ(Get<engine::Text>("Pause/Overlay/Title")->text, "Paused");
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_TRUE(Frozen());
        ASSERT_TRUE(Tap("Pause/Overlay/ResumeButton"));
        EXPECT_FALSE(Shows("Pause/Overlay"));
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(Frozen());
    }
}

// Escape on a window with keyboard navigation closes that window, and only that.
TEST_F(PauseTest, EscapeOnTheMainMenuWindowClosesItWithoutThePause) {
    PauseControl pause(bindings_);
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Shows("MainMenu/Window"));
    // Escape as the client hands it on: to the pause and into the frame's keys.
    pause.OnPauseKey();
    engine::InputFeed::SetKey(engine::Key::Escape, true);
    Step(1);
    engine::InputFeed::SetKey(engine::Key::Escape, false);
    Step(2);
    EXPECT_FALSE(Shows("MainMenu/Window"));
    EXPECT_FALSE(Shows("Pause/Overlay"));
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseTest, FocusComingBackEndsOnlyThePauseTheFocusLossMade) {
    PauseControl pause(bindings_);
    pause.OnFocusLost();
    pause.OnFocusGained();
    EXPECT_FALSE(Shows("Pause/Overlay"));
    EXPECT_EQ(Time::timeScale, 1.0f);

    pause.OnPauseKey();  // the player's own pause
    pause.OnFocusLost();
    pause.OnFocusGained();
    EXPECT_TRUE(Shows("Pause/Overlay")) << "the player's pause ended without the player";
    EXPECT_EQ(Time::timeScale, 0.0f);
    pause.OnPauseKey();
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseTest, ResumingBehindTheLoseScreenLeavesTheGameHeld) {
    PauseControl pause(bindings_);
    pelagic::PlayerController::Instance()->TakeDamege(10000, nullptr);
    ASSERT_TRUE(Shows("Screens/LoseScreen"));
    pause.OnPauseKey();
    ASSERT_TRUE(Tap("Pause/Overlay/ResumeButton"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Frozen());
}

TEST_F(PauseTest, TheControlsCardListsTheKeysOfTheLiveBindings) {
    // A player who moved the jump to J and kept Escape for the pause.
    auto remapped = InputBindings::Parse(R"({"keys": {"J": "Space", "Escape": "Escape",
        "W": "W", "Up": "UpArrow", "Left Ctrl": "LeftControl"}})",
                                         "bindings.json");
    ASSERT_TRUE(remapped.ok()) << remapped.error();
    struct Case {
        const InputBindings* bindings;
        const char* jump;
        const char* pause;
    };
    for (const Case& c : {Case{&bindings_, "Jump: Space, pad a", "Pause: Escape, pad start"},
                          Case{&remapped.value(), "Jump: J", "Pause: Escape"}}) {
        SCOPED_TRACE(c.jump);
        Get<engine::Text>(PauseControl::kCardText)->text.clear();  // a fresh scene
        PauseControl pause(*c.bindings);
        pause.Update();
        pause.OnPauseKey();
        ASSERT_TRUE(Tap("Pause/Overlay/ControlsButton"));
        ASSERT_TRUE(Shows("Pause/Card"));
        EXPECT_FALSE(Shows("Pause/Overlay")) << "the card replaces the overlay";
        const std::string card = Get<engine::Text>(PauseControl::kCardText)->text;
        EXPECT_NE(card.find(std::string(c.jump) + "\n"), std::string::npos) << card;
        EXPECT_NE(card.find(std::string(c.pause) + "\n"), std::string::npos) << card;
        EXPECT_NE(card.find("Swim forward: W, Up"), std::string::npos) << card;
        // Escape goes back to the overlay first, then resumes.
        pause.OnPauseKey();
        EXPECT_TRUE(Shows("Pause/Overlay"));
        EXPECT_FALSE(Shows("Pause/Card"));
        pause.OnPauseKey();
        EXPECT_FALSE(Shows("Pause/Overlay"));
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

}  // namespace
}  // namespace pelagic_app
