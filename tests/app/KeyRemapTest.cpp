// The settings screen's key rows with the client's input: a row pressed, then a key, remaps the
// row's action in the player's own bindings, for this run and the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/InputBindings.h"
#include "app/InputMapper.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Asset.h"
#include "engine/ui/Text.h"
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

}  // namespace
}  // namespace pelagic_app
