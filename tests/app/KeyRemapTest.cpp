// The client's input on the game's screens: the settings screen's key rows (a row pressed, then
// a key, remaps the row's action in the player's own bindings, for this run and the next) and a
// controller's d-pad, A and B on screens with focus navigation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/InputBindings.h"
#include "app/InputMapper.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/gamekit/ScreensTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic_app {
namespace {

using engine::testing::Tap;

class KeyRemapTest : public pelagic::testing::ScreensTest {
protected:
    // The client starting: its input from the player's bindings, the menu with the settings.
    void StartClient() {
        mapper_.reset();
        auto bindings = InputBindings::LoadForPlayer();
        ASSERT_TRUE(bindings.ok()) << bindings.error();
        mapper_ = std::make_unique<InputMapper>(std::move(bindings.value()));
        ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
        ASSERT_TRUE(Tap("Canvas/SettingsButton"));
    }
    void TearDown() override {
        mapper_.reset();
        ScreensTest::TearDown();
    }
    // A key of the keyboard going down or up, then a frame.
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        mapper_->Handle(e, 1.0f, 1080);
        Step();
    }
    InputMapper::Action Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.cbutton.which = -1;  // no controller opened: the mapper's own id
        e.cbutton.button = static_cast<Uint8>(button);
        e.type = SDL_CONTROLLERBUTTONDOWN;
        const InputMapper::Action action = mapper_->Handle(e, 1.0f, 1080);
        Step();
        e.type = SDL_CONTROLLERBUTTONUP;
        mapper_->Handle(e, 1.0f, 1080);
        Step();
        return action;
    }
    bool JumpHeldBy(SDL_Scancode code) {
        Key(code, true);
        const bool held = engine::Input::GetKey(engine::Key::Space);
        Key(code, false);
        return held;
    }
    std::string Shown(const std::string& row) const {
        return Get<engine::Text>("Settings/Panel/Frame/Keys/" + row + "/Key")->text;
    }

    std::unique_ptr<InputMapper> mapper_;
};

TEST_F(KeyRemapTest, ARowThenAKeyRemapsTheActionForThisRunAndTheNext) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    EXPECT_EQ(Shown("Jump"), "Space");
    EXPECT_EQ(Shown("Use"), "E");
    const std::string assets_before =
        engine::ReadTextFile(engine::Assets::Resolve(InputBindings::kFile)).value();

    ASSERT_TRUE(Tap("Settings/Panel/Frame/Keys/Jump"));
    EXPECT_EQ(Shown("Jump"), "press a key");
    Key(SDL_SCANCODE_J, true);
    Key(SDL_SCANCODE_J, false);
    EXPECT_EQ(Shown("Jump"), "J");
    EXPECT_TRUE(JumpHeldBy(SDL_SCANCODE_J)) << "J jumps at once";
    EXPECT_FALSE(JumpHeldBy(SDL_SCANCODE_SPACE)) << "Space no longer does";

    // Escape while a row waits leaves its key as it was.
    ASSERT_TRUE(Tap("Settings/Panel/Frame/Keys/Use"));
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(Shown("Use"), "E");
    EXPECT_TRUE(Find("Settings/Panel")->activeInHierarchy()) << "the Escape went to the row";

    // The next run plays with the player's file.
    ASSERT_NO_FATAL_FAILURE(StartClient());
    EXPECT_EQ(Shown("Jump"), "J");
    EXPECT_TRUE(JumpHeldBy(SDL_SCANCODE_J));
    EXPECT_FALSE(JumpHeldBy(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Path() / InputBindings::kPlayerFile));
    EXPECT_EQ(engine::ReadTextFile(engine::Assets::Resolve(InputBindings::kFile)).value(),
              assets_before)
        << "the game's own file is never written";
}

TEST_F(KeyRemapTest, WithoutTheClientsInputTheRowsShowNoKeyAndDoNothing) {
    // Headless runs have no keyboard of their own.
    ASSERT_NO_FATAL_FAILURE(OpenScene("menu"));
    ASSERT_TRUE(Tap("Canvas/SettingsButton"));
    EXPECT_EQ(Get<engine::Text>("Settings/Panel/Frame/Keys/Jump/Key")->text, "-");
    ASSERT_TRUE(Tap("Settings/Panel/Frame/Keys/Jump"));
    EXPECT_EQ(Get<engine::Text>("Settings/Panel/Frame/Keys/Jump/Key")->text, "-");
}

TEST_F(KeyRemapTest, OnAScreenTheDpadMovesTheFocusAPressesAndBGoesBack) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const std::string frame = "Settings/Panel/Frame/";
    EXPECT_EQ(Pad(SDL_CONTROLLER_BUTTON_DPAD_UP), InputMapper::Action::None);
    EXPECT_EQ(mapper_->diveDirection(), 0) << "the d-pad does not dive on a screen";
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // from Music's "+" to its "-"
    EXPECT_EQ(Pad(SDL_CONTROLLER_BUTTON_A), InputMapper::Action::None);
    EXPECT_EQ(Get<engine::Text>(frame + "Music/Value")->text, "90 %");
    EXPECT_EQ(Pad(SDL_CONTROLLER_BUTTON_B), InputMapper::Action::None) << "not the context key";
    EXPECT_FALSE(Find("Settings/Panel")->activeInHierarchy()) << "B closed the settings";

    // In play the d-pad dives and B is the context key again.
    pelagic::testing::StoreGameInProgress(0);
    auto loaded = engine::Scene::Get().LoadSceneNow("game");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Step(2);
    ASSERT_FALSE(engine::FocusNavigator::AnyLive());
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = -1;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
    mapper_->Handle(e, 1.0f, 1080);
    EXPECT_EQ(mapper_->diveDirection(), 1);
    e.type = SDL_CONTROLLERBUTTONUP;
    mapper_->Handle(e, 1.0f, 1080);
    EXPECT_EQ(Pad(SDL_CONTROLLER_BUTTON_B), InputMapper::Action::PressContext);
}

}  // namespace
}  // namespace pelagic_app
