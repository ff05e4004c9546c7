/*
 * Plays conversations in the full game scene, started from a saved game, to check that its
 * characters, portraits, talk window and HUD work together. The fixture writes the progress into
 * the key-value store and only then loads the scene, so the scene comes up on the chosen mission.
 * The tests find objects by their scene paths, start talks on the controller at "Talk", and move
 * them on by tapping the window's Next button. As a talk sets the static time scale to 0, the
 * fixture restores it at the end.
 */
#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "items/InventoryController.h"
#include "quests/DialogController.h"
#include "quests/DialogTrigger.h"
#include "quests/NPC.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/ModalShade.h"

namespace {

using pelagic::DialogController;
using pelagic::InventoryController;
using pelagic::NPC;
using pelagic::ResType;

class GameSceneDialogsTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        // A game in progress (a store without gold is a new game, on mission 1) on mission 2,
        // whose first step asks no one for a talk: characters make small talk.
        store.SetInt("GoldCurrent", 500);
        store.SetInt("MissionLevel", 2);
        store.SetInt("TutorialCompleted", 1);
        ASSERT_TRUE(store.Flush().ok());
        // A fatal failure inside a helper returns only from that helper. The wrapper stops the
        // set-up as well, so that Step does not run on a scene that failed to load.
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        Step();
    }
    void TearDown() override {
        engine::Time::timeScale = 1.0f;
        GameSceneTest::TearDown();
    }
    // Reads the amount from the first entry of the kind, or 0 if there is none. It goes through
    // the static Instance, which must already exist, so it can be called only once the scene is
    // loaded.
    int Count(ResType type) const {
        const auto& items = InventoryController::Instance->playerItems;
        for (int32_t i = 0; i < items.Count(); ++i)
            if (items[i]->resType == type)
                return items[i]->amount;
        return 0;
    }
};

TEST_F(GameSceneDialogsTest, CharactersTalkThroughTheSceneWindow) {
    for (const char* path : {"World/Old Turtle", "World/Reef Keeper", "World/Drifter"}) {
        SCOPED_TRACE(path);
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->tag == "misGiver" || go->tag == "neutral");
        EXPECT_NE(go->GetComponent<NPC>(), nullptr);
    }
    // Everyone the whale talks to has a face of its own in the window.
    for (const auto& [path, face] : {std::pair{"World/Reef Keeper", "reef_keeper"},
                                     {"World/Drifter", "drifter"},
                                     {"Herd/Azure", "azure"},
                                     {"Herd/Coral", "coral"},
                                     {"Herd/Kelp", "kelp"},
                                     {"Herd/Pearl", "pearl"},
                                     {"Herd/Storm", "storm"},
                                     {"World/Dash", "dash"},
                                     {"World/Pip", "pip"},
                                     {"World/Lanterna", "lanterna"},
                                     {"World/Old Pinch", "old_pinch"},
                                     {"World/Nerith", "nerith"},
                                     {"World/Skerry", "skerry"}}) {
        SCOPED_TRACE(path);
        const NPC* npc = Get<NPC>(path);
        ASSERT_NE(npc, nullptr);
        const auto loaded = engine::Sprite::Load(std::string("sprites/portraits/") + face + ".png");
        ASSERT_TRUE(loaded.ok());
        // Compares pointers, which relies on Load giving the same sprite object for the same path
        // each time; an equal picture in a separate object would fail.
        EXPECT_EQ(npc->avatar.get(), loaded.value());
    }
    // A voice out of the dark shows the face of whoever speaks.
    const auto* whisper = Get<pelagic::DialogTrigger>("World/The Wreck/Voices/Lanterna's Whisper");
    ASSERT_NE(whisper, nullptr);
    EXPECT_EQ(whisper->avatar.get(),
              engine::Sprite::Load("sprites/portraits/lanterna.png").value());
    auto* dc = Get<DialogController>("Talk");
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed load it returns null, and the failure is already recorded with the name.
    auto portrait = [](const char* name) {
        auto loaded = engine::Sprite::Load(std::string("sprites/portraits/") + name + ".png");
        EXPECT_TRUE(loaded.ok()) << name;
        return loaded.ok() ? loaded.value() : nullptr;
    };
    auto* avatar = Get<engine::Image>("Talk/DialogWindow/Avatar");
    dc->StartDialog(Get<NPC>("World/Old Turtle"));
    ASSERT_TRUE(Find("Talk/DialogWindow")->activeSelf());
    EXPECT_EQ(Get<engine::Text>("Talk/DialogWindow/Text")->text, "Hello, old friend!");
    EXPECT_EQ(avatar->activeSprite(), portrait("whale")) << "the whale speaks first";
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Taps the label, a child of the button, to check that a press on the text also reaches the
    // button. The talk has two lines, so the first tap shows the turtle's answer and the second
    // closes the window.
    ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next/Label"));
    EXPECT_EQ(Get<engine::Text>("Talk/DialogWindow/Text")->text,
              "My shell aches in this cold water.");
    EXPECT_EQ(avatar->activeSprite(), portrait("old_turtle"));
    ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next/Label"));
    EXPECT_FALSE(Find("Talk/DialogWindow")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(GameSceneDialogsTest, ATalkKeepsTapsOffTheHudUntilItsLastLine) {
    // Looks at the whole parent chain, so a window under an inactive parent counts as hidden, and
    // so does a path that finds nothing.
    auto shown = [&](const char* path) {
        const engine::GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    };
    const char* const windows[] = {"MainMenu/Window", "Items/InventoryPanel", "Items/Shop"};
    Get<DialogController>("Talk")->StartDialog(Get<NPC>("World/Old Turtle"));
    ASSERT_TRUE(shown("Talk/DialogWindow"));
    for (const char* button : {"MainMenu/AvatarButton", "Items/BagButton", "Items/ShopButton"}) {
        SCOPED_TRACE(button);
        // Tap returning true does not mean that the button acted: the checks below expect the
        // windows to stay closed, the talk to stay open and time to stay at 0.
        ASSERT_TRUE(engine::testing::Tap(button));
        for (const char* window : windows)
            EXPECT_FALSE(shown(window)) << window;
        EXPECT_TRUE(shown("Talk/DialogWindow"));
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
    }
    EXPECT_TRUE(Get<pelagic::ModalShade>("Talk/Shade")->shading());
    // Taps only while the window is shown, whatever the number of lines. The limit of 10 ends the
    // loop if the talk never closes, and the assertion below then fails.
    for (int line = 0; line < 10 && shown("Talk/DialogWindow"); ++line)
        ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next"));
    ASSERT_FALSE(shown("Talk/DialogWindow"));
    // The conversation over, the HUD answers again from the next tap.
    ASSERT_TRUE(engine::testing::Tap("Items/BagButton"));
    EXPECT_TRUE(shown("Items/InventoryPanel"));
    EXPECT_FALSE(Get<pelagic::ModalShade>("Talk/Shade")->shading());
}

TEST_F(GameSceneDialogsTest, GivingTheWantedItemTradesIt) {
    NPC* turtle = Get<NPC>("World/Old Turtle");
    // Puts the wanted item in the inventory first, so that the reaction has a unit to take. The
    // kind is read from the turtle, which keeps the gift in line with what the character asks for.
    InventoryController::Instance->AddItem(turtle->consumeableResource, 1);
    auto* dc = Get<DialogController>("Talk");
    dc->StartDialogReaction(turtle, turtle->consumeableResource);
    // Each of the three taps must land, and the talk has to be over after the last one. The counts
    // are read only then, when the trade is complete: no rope left and one shell brush gained.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next/Label"));
    EXPECT_EQ(Count(ResType::QuestRope), 0);
    EXPECT_EQ(Count(ResType::QuestShellBrush), 1);
    EXPECT_FALSE(dc->PlayerInDialog());
}

}  // namespace
