/*
 * Drives a DialogController in a small scene built from the JSON string below, and checks what the
 * player sees, what the inventory holds and whether game time runs. The fixture loads that scene,
 * looks up the controller and the inventory, and subscribes a recording listener to the
 * controller's DialogFinished event. A typical test starts a talk through one of the controller's
 * Start methods, moves it on with DialogNextLine, called directly or through a tap on the Next
 * button, and then reads the window, the counts and the recorded events. The time scale is static
 * state shared by all tests, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MainConroller.h"
#include "items/InventoryController.h"
#include "player/PlayerStats.h"
#include "quests/DialogController.h"
#include "quests/DialogTrigger.h"
#include "quests/NPC.h"
#include "quests/StartMonolog.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using pelagic::Dialog;
using pelagic::DialogController;
using pelagic::DialogTrigger;
using pelagic::DialogType;
using pelagic::InventoryController;
using pelagic::NPC;
using pelagic::ResType;

// The game root, the inventory, the presenter with both windows, and three characters:
// "Chatty" has a quest talk and one small talk of its own, "Plain" has none, "Trader" reacts
// to a gift by trading one unit of TEST for one unit of TEST (and gives a TEST2, takes a TEST3).
constexpr const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "MainConroller",
     "inventoryController": {"ref": "Inventory", "component": "InventoryController"},
     "dialog_controller": {"ref": "Dialogs", "component": "DialogController"}}]},
  {"name": "Inventory", "components": [{"type": "InventoryController"}]},
  {"name": "Dialogs", "components": [{"type": "DialogController",
     "dialogGameObject": {"ref": "Canvas/Dialog"},
     "playerAvatar": "sprites/items/quest_rope.png",
     "dialogGameObjectChoise": {"ref": "Canvas/Choice"},
     "dialogTextChoise": {"ref": "Canvas/Choice/Text", "component": "Text"},
     "avatarChoise": {"ref": "Canvas/Choice/Avatar", "component": "Image"},
     "buttonOk": {"ref": "Canvas/Choice/Ok"}, "buttonCancel": {"ref": "Canvas/Choice/Cancel"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Avatar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Next", "components": [{"type": "RectTransform",
         "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "Dialogs",
           "component": "DialogController"}, "method": "DialogNextLine"}]}]}]},
    {"name": "Choice", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Avatar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Ok", "components": [{"type": "RectTransform"}]},
      {"name": "Cancel", "components": [{"type": "RectTransform"}]}]}]},
  {"name": "Chatty", "components": [{"type": "NPC", "characterName": "Chatty",
     "avatar": "sprites/items/side_pearl.png", "dialogs": [
       {"type": "Quest", "key": "find_rope", "dialogText": [
          {"npcSpeech": true, "speech": "Find my rope."}, {"speech": "I will."}]},
       {"type": "Blank", "dialogText": [
          {"npcSpeech": true, "speech": "Nice water."}, {"speech": "Indeed."}]}]}]},
  {"name": "Plain", "components": [{"type": "NPC", "avatar": "sprites/items/side_pearl.png"}]},
  {"name": "Shy", "components": [{"type": "NPC", "dialogs": [
       {"type": "Blank", "dialogText": [{"npcSpeech": true, "speech": "Hm."}]}]}]},
  {"name": "Trader", "components": [{"type": "NPC", "dialogs": [
       {"type": "Reaction", "giveItem": true, "item": "TEST", "takeItem": true,
        "itemToTake": "TEST", "dialogText": [{"npcSpeech": true, "speech": "Thanks!"},
          {"speech": "You are welcome."}]},
       {"type": "Ally", "giveItem": true, "item": "TEST2", "takeItem": true,
        "itemToTake": "TEST3", "dialogText": [{"npcSpeech": true, "speech": "Join you?"}]}]}]}
]})";

class DialogTest : public engine::testing::GameTest {
protected:
    // The order matters: the lookups need the loaded scene, and the subscription needs dc, which
    // the listener copies for use in its callback.
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(kScene);
        Step();
        dc = Get<DialogController>("Dialogs");
        inventory = Get<InventoryController>("Inventory");
        dc->DialogFinished.Subscribe(this_listener(), &Listener::OnFinished);
    }
    void TearDown() override {
        // Some tests end with a talk still open and the time scale at 0, for instance the one
        // about the announced reaction. Without this reset the next test would start with frozen
        // time.
        engine::Time::timeScale = 1.0f;
        GameTest::TearDown();
    }

    // Samples the controller and the clock inside the callback, because both have changed by the
    // time the press that ended the talk returns. The three vectors run in parallel: index i in
    // each describes the i-th finished talk.
    struct Listener : engine::Object {
        std::vector<DialogType> finished;
        std::vector<float> time_scale_at_finish;
        std::vector<bool> in_dialog_at_finish;
        DialogController* dc = nullptr;
        void OnFinished(NPC*, DialogType type, Dialog*) {
            finished.push_back(type);
            time_scale_at_finish.push_back(engine::Time::timeScale);
            in_dialog_at_finish.push_back(dc->PlayerInDialog());
        }
    };
    // Hands the controller to the listener before it is subscribed, since OnFinished dereferences
    // dc without a check.
    Listener* this_listener() {
        listener.dc = dc;
        return &listener;
    }

    // Returns the amount of the first entry of this kind and does not add up further entries. A
    // kind without an entry gives 0, the same as an entry whose amount is 0.
    int Count(ResType type) const {
        for (int32_t i = 0; i < inventory->playerItems.Count(); ++i)
            if (inventory->playerItems[i]->resType == type)
                return inventory->playerItems[i]->amount;
        return 0;
    }
    std::string ShownText() const { return Get<engine::Text>("Canvas/Dialog/Text")->text; }
    // Gives the sprite's address, so the tests compare which sprite object is shown, not what the
    // picture looks like.
    const engine::Sprite* ShownPortrait() const {
        return Get<engine::Image>("Canvas/Dialog/Avatar")->activeSprite();
    }
    bool WindowOpen() const { return Find("Canvas/Dialog")->activeSelf(); }
    // Calls the method that the scene's Next button names in its onClick, without going through a
    // tap.
    void PressNext() { dc->DialogNextLine(); }

    DialogController* dc = nullptr;
    InventoryController* inventory = nullptr;
    Listener listener;
};

TEST_F(DialogTest, SecondBuiltInSmallTalkHasThreeLinesEndingOnTheWhale) {
    const Dialog& second = DialogController::commonDialogs[1];
    ASSERT_EQ(second.dialogText.size(), 3u);
    EXPECT_EQ(second.type, DialogType::Blank);
    EXPECT_TRUE(second.key.empty());
    EXPECT_FALSE(second.dialogText[0].npcSpeech);
    EXPECT_TRUE(second.dialogText[1].npcSpeech);
    EXPECT_FALSE(second.dialogText[2].npcSpeech);
    EXPECT_EQ(second.dialogText[2].speech, "Yeah, as many other fish. ");

    // A character without small talk of its own gets the built-in lines; talk until the second
    // one comes up and read it through the window.
    NPC* plain = Get<NPC>("Plain");
    // The test does not count on which built-in talk a start picks, so it keeps starting talks
    // until the wanted one is current. The limit of 400 keeps a talk that never comes up from
    // hanging the test; the assertion after the loop then fails.
    for (int attempt = 0;
         attempt < 400 && dc->currentDialog() != &DialogController::commonDialogs[1]; ++attempt) {
        // Reads an earlier talk to its end, so that each new start happens with no talk open.
        while (dc->currentDialog() != nullptr)
            PressNext();
        dc->StartDialog(plain);
    }
    // Comparing addresses works because the controller points at the entry of the shared table
    // itself, not at a copy of it.
    ASSERT_EQ(dc->currentDialog(), &DialogController::commonDialogs[1]);
    EXPECT_EQ(ShownText(), "Hello! What do you know about Globe Fish?");
    // The portrait follows npcSpeech line by line: false, true, false for this talk, so the
    // player's face, then the character's, then the player's again.
    EXPECT_EQ(ShownPortrait(), dc->playerAvatar.get());
    PressNext();
    EXPECT_EQ(ShownPortrait(), plain->avatar.get());
    PressNext();
    EXPECT_EQ(ShownText(), "Yeah, as many other fish. ");
    EXPECT_EQ(ShownPortrait(), dc->playerAvatar.get());
    // Guards the portrait checks above: if both speakers had the same sprite, they would pass
    // without showing that the face changes.
    EXPECT_NE(dc->playerAvatar.get(), plain->avatar.get());
    // Talks read through in the search loop have left entries of their own. Clearing them makes
    // the count of 1 below stand for the last press alone.
    listener.finished.clear();
    PressNext();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(listener.finished.size(), 1u);
}

TEST_F(DialogTest, NextOnTheLastLineFinishesOnceWhileTheWorldIsStillFrozen) {
    dc->StartDialog(Get<NPC>("Chatty"));
    ASSERT_TRUE(WindowOpen());
    EXPECT_TRUE(dc->PlayerInDialog());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Chatty's quest talk comes first in its list, yet the small talk is the one that opens.
    EXPECT_EQ(ShownText(), "Nice water.");

    // Through the scene's next button, as the player presses it.
    ASSERT_TRUE(engine::testing::Tap("Canvas/Dialog/Next"));
    EXPECT_EQ(ShownText(), "Indeed.");
    EXPECT_TRUE(listener.finished.empty());
    ASSERT_TRUE(engine::testing::Tap("Canvas/Dialog/Next"));
    ASSERT_EQ(listener.finished.size(), 1u);
    EXPECT_EQ(listener.finished[0], DialogType::Blank);
    // The finish event goes out before the controller leaves dialog mode: subscribers still see
    // time at 0 and PlayerInDialog true, while the checks after the tap see 1 and false. Code that
    // reacts to the event may depend on this order.
    EXPECT_EQ(listener.time_scale_at_finish[0], 0.0f);
    EXPECT_TRUE(listener.in_dialog_at_finish[0]);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(dc->PlayerInDialog());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // A stray press after the end neither finishes again nor touches the clock.
    PressNext();
    EXPECT_EQ(listener.finished.size(), 1u);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// Trader's reaction both gives and takes one TEST, so 3 held becomes 3 + 1 - 1 = 3. The row with 0
// held is the telling one: if the unit were taken before it was given, there would be nothing to
// take and 1 would be left.
TEST_F(DialogTest, GiveAndTakeOfTheSameKindLeaveTheCountUnchanged) {
    // Table: what the inventory holds before, and the counts after the reaction ends.
    struct Case {
        int held;
        int after;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.held);
        // All cases share one inventory, so whatever the previous row left has to go first;
        // otherwise the third row would begin with 4 units instead of 3.
        while (Count(ResType::TEST) > 0)
            inventory->RemovePlayerItemOfType(ResType::TEST);
        if (c.held > 0)
            inventory->AddItem(ResType::TEST, c.held);
        dc->StartDialogReaction(Get<NPC>("Trader"), ResType::TEST);
        ASSERT_TRUE(WindowOpen());
        // The reaction has two lines: the first press shows the second line, and the second press
        // ends the talk, after which the counts are read.
        PressNext();
        PressNext();
        EXPECT_EQ(Count(ResType::TEST), c.after);
    }
    // A completed reaction can still be picked: the character reacts to every gift.
    EXPECT_EQ(listener.finished.size(), 3u);
}

TEST_F(DialogTest, DifferentKindsAreGivenAndTaken) {
    inventory->AddItem(ResType::TEST3, 2);
    // This talk has a single line but still opens the window, unlike one-line small talk, which
    // floats. One press therefore ends it, taking TEST2 from 0 to 1 and TEST3 from 2 to 1.
    dc->StartAllyDialog(Get<NPC>("Trader"));
    ASSERT_TRUE(WindowOpen());
    PressNext();
    EXPECT_EQ(Count(ResType::TEST2), 1);
    EXPECT_EQ(Count(ResType::TEST3), 1);
    ASSERT_EQ(listener.finished.size(), 1u);
    EXPECT_EQ(listener.finished[0], DialogType::Ally);
}

// Chatty has only Quest and Blank talks, so neither request finds a match. The clock matters as
// much as the window here: time frozen with no window open would leave the player no Next button
// to start it again.
TEST_F(DialogTest, NoDialogOfTheAskedTypeLeavesTheWorldRunning) {
    NPC* chatty = Get<NPC>("Chatty");
    dc->StartMakingBabyDialog(chatty);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(dc->PlayerInDialog());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    dc->StartAllyDialog(chatty);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(dc->PlayerInDialog());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// DialogReactionFinished is raised within the StartDialogReaction call, before any line is passed,
// whereas DialogFinished has to wait for the last line.
TEST_F(DialogTest, ReactionIsAnnouncedAtOnceWhileItIsOpen) {
    int announced = 0;
    struct Probe : engine::Object {
        int* count = nullptr;
        DialogController* dc = nullptr;
        void On(NPC*, ResType item, Dialog* d) {
            EXPECT_EQ(item, ResType::TEST);
            // A failed assertion here leaves only this callback, before the increment, so the
            // count stays 0 and the check in the test body fails as well.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->type, DialogType::Reaction);
            EXPECT_TRUE(dc->PlayerInDialog());
            ++*count;
        }
    } probe;
    probe.count = &announced;
    probe.dc = dc;
    dc->DialogReactionFinished.Subscribe(&probe, &Probe::On);
    dc->StartDialogReaction(Get<NPC>("Trader"), ResType::TEST);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(listener.finished.empty());
    // The probe is a local object that goes away when the test body ends, while the controller
    // lives on until the scene is torn down, so it must not keep a pointer to it.
    dc->DialogReactionFinished.Unsubscribe(&probe, &Probe::On);
}

TEST_F(DialogTest, OneLineSmallTalkFloatsInsteadOfOpeningTheWindow) {
    dc->StartDialog(Get<NPC>("Shy"));
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(dc->PlayerInDialog());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(DialogTest, QuestTalkIsNotChosenWhileNoQuestStepAsksForIt) {
    // Until the quest line runs, no step's key matches, so only small talk opens.
    for (int i = 0; i < 20; ++i) {
        dc->StartDialog(Get<NPC>("Chatty"));
        ASSERT_NE(dc->currentDialog(), nullptr);
        EXPECT_EQ(dc->currentDialog()->type, DialogType::Blank);
        // Chatty's small talk has two lines, so two presses close it and the next round starts
        // afresh.
        PressNext();
        PressNext();
    }
}

TEST_F(DialogTest, StandInsGetNoSmallTalk) {
    // A trigger's stand-in carries only quest talk; with no step asking for it nothing shows.
    NPC stand_in;
    stand_in.dialogs = Get<NPC>("Plain")->dialogs;
    dc->StartDialog(&stand_in);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(dc->PlayerInDialog());
}

TEST_F(DialogTest, ChoiceWithoutARunningSideQuestDoesNothing) {
    dc->StartDialogWithChoise(Get<NPC>("Chatty"));
    EXPECT_FALSE(Find("Canvas/Choice")->activeSelf());
    EXPECT_FALSE(dc->PlayerInDialog());
}

TEST_F(DialogTest, WhaleStatsKnowTheDialogMode) {
    EXPECT_FALSE(pelagic::PlayerInDialog());
    dc->StartDialog(Get<NPC>("Chatty"));
    EXPECT_TRUE(pelagic::PlayerInDialog());
    PressNext();
    PressNext();
    EXPECT_FALSE(pelagic::PlayerInDialog());
}

TEST_F(DialogTest, MonologueSwapsItsItemsButShowsNoSmallTalk) {
    // Table: whether the removed kind is held before the monologue starts.
    for (const int held : {0, 2}) {
        SCOPED_TRACE(held);
        while (Count(ResType::TEST3) > 0)
            inventory->RemovePlayerItemOfType(ResType::TEST3);
        // TEST2 is not cleared between the two rounds, so the check is relative: the count goes
        // from 0 to 1 in the first round and from 1 to 2 in the second.
        const int given_before = Count(ResType::TEST2);
        if (held > 0)
            inventory->AddItem(ResType::TEST3, held);
        engine::GameObject* go = engine::Scene::Get().CreateGameObject("Monolog", nullptr);
        auto* monolog = go->AddComponent<pelagic::StartMonolog>();
        // The fields are filled in before Step, because the swap is expected to happen during that
        // step and not when the component is added.
        monolog->removeItem = ResType::TEST3;
        monolog->addItem = ResType::TEST2;
        monolog->dialogs = Get<NPC>("Chatty")->dialogs;
        Step();
        // With 2 held, one is removed and 1 remains. With none held the count stays at 0, and the
        // other item is still given.
        EXPECT_EQ(Count(ResType::TEST3), held > 0 ? held - 1 : 0);
        EXPECT_EQ(Count(ResType::TEST2), given_before + 1);
        // Its small talk is not for a stand-in, and no quest step asks for its quest talk.
        EXPECT_FALSE(WindowOpen());
        EXPECT_FALSE(dc->PlayerInDialog());
    }
}

TEST_F(DialogTest, MonologueWithNothingToGiveAddsNothing) {
    // A monologue that only speaks names no item (NONE): the inventory must not gain an entry
    // of "nothing", which would take a cell of the grid.
    const int entries_before = inventory->GetPlayerItems().Count();
    engine::GameObject* go = engine::Scene::Get().CreateGameObject("Monolog", nullptr);
    auto* monolog = go->AddComponent<pelagic::StartMonolog>();
    monolog->removeItem = ResType::NONE;
    monolog->addItem = ResType::NONE;
    Step();
    // Counts entries and not amounts, because an entry with amount 0 would fill a cell too, and
    // Count could not tell it from a missing one.
    EXPECT_EQ(inventory->GetPlayerItems().Count(), entries_before);
    EXPECT_EQ(Count(ResType::NONE), 0);
}

}  // namespace
