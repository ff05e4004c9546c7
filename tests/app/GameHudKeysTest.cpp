// The desktop keys against the real game scene: the context key's buttons are the game's HUD
// context buttons, so E does what a tap on the shown one does.
#include <gtest/gtest.h>

#include "app/InputBindings.h"
#include "app/KeyControls.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Text.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app {
namespace {

class GameHudKeysTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pelagic::testing::StoreGameInProgress(0);
        auto loaded = engine::Scene::Get().LoadSceneNow("game");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        Step(2);
        auto b = InputBindings::Load();
        ASSERT_TRUE(b.ok()) << b.error();
        bindings_ = std::move(b.value());
    }
    InputBindings bindings_;
};

TEST_F(GameHudKeysTest, EveryContextButtonOfTheBindingsIsACaptionedButtonOfTheHud) {
    ASSERT_GE(bindings_.context.buttons.size(), 6u) << "eat, take, talk, give, ally and sleep";
    for (const std::string& path : bindings_.context.buttons) {
        SCOPED_TRACE(path);
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << "no such object in the game scene";
        EXPECT_NE(go->GetComponent<engine::Button>(), nullptr);
        const engine::GameObject* label = Find(path + "/Label");
        ASSERT_NE(label, nullptr);
        const auto* caption = label->GetComponent<engine::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->text.empty());
    }
}

TEST_F(GameHudKeysTest, EveryKeyOfTheHudReachesItsButtonInPlay) {
    // A key presses its button only where a tap would land on it: in play nothing lies over one.
    int shown = 0;
    for (engine::GameObject* root : engine::Scene::Get().roots()) {
        for (engine::KeyShortcut* key : root->GetComponentsInChildren<engine::KeyShortcut>()) {
            SCOPED_TRACE(key->gameObject()->path());
            ++shown;
            EXPECT_TRUE(engine::EventSystem::TapReaches(*key->gameObject()));
        }
    }
    EXPECT_GE(shown, 4) << "jump, dash, bite and the main menu";
}

TEST_F(GameHudKeysTest, TheContextKeyPressesTheButtonTheGameShows) {
    // Nothing in reach at the start: no context button is up, E does nothing.
    EXPECT_FALSE(PressContextButton(bindings_.context));
    int talks = 0, takes = 0;
    Get<engine::Button>("HUD/ContextButtons/TalkButton")->onClick.AddListener([&] { ++talks; });
    Get<engine::Button>("HUD/ContextButtons/TakeButton")->onClick.AddListener([&] { ++takes; });
    Find("HUD/ContextButtons/TalkButton")->SetActive(true);
    EXPECT_TRUE(PressContextButton(bindings_.context));
    EXPECT_EQ(talks, 1);
    Find("HUD/ContextButtons/TakeButton")->SetActive(true);
    EXPECT_TRUE(PressContextButton(bindings_.context));
    EXPECT_EQ(takes, 1) << "take comes before talk when both are up";
    EXPECT_EQ(talks, 1);
    // Mid-conversation the talk window's shade covers the HUD: E presses nothing under it, even
    // a button left showing.
    Get<pelagic::DialogController>("Talk")->StartDialog(Get<pelagic::NPC>("World/Old Turtle"));
    Find("HUD/ContextButtons/TalkButton")->SetActive(true);
    Step();
    ASSERT_TRUE(Find("HUD/ContextButtons/TalkButton")->activeInHierarchy());
    EXPECT_FALSE(PressContextButton(bindings_.context));
    EXPECT_EQ(takes + talks, 2);
}

}  // namespace
}  // namespace pelagic_app
