// The campaign in the real game scene: each mission's own things are there while it runs and
// nowhere else, the glimmer shrimp moves the trench's zone, the cove must be held for the
// timer's ninety seconds, and the last mission ends at the gate with the pod's song.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "quests/TaskController.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::Vector3;
using pelagic::StaticData;
using pelagic::TaskController;

// Plays the campaign in the loaded game scene from a stored mission number and checks that quest
// objects, the mission's zone, the countdown and the side quests follow it. StartOn writes the
// saved game, loads the scene and fetches the quest controller, so each test calls it before
// anything else, some of them several times. The tests then place the whale, tap HUD buttons, hold
// the stick or complete a mission directly. Frames are stepped in between, and the outcome is read
// from scene objects, UI text and StaticData.
constexpr float kDt = 0.02f;

// Tests choose their mission through StartOn, because the number has to be in the store before the
// scene loads.
class Campaign : public pelagic::testing::GameSceneTest {
protected:
    // A game in progress stored on `mission`, and the scene started on it.
    void StartOn(int32_t mission) {
        // The general save comes first because it stores a mission of its own; written after the
        // next line, it would replace the mission asked for.
        ASSERT_NO_FATAL_FAILURE(pelagic::testing::StoreGameInProgress(0));
        engine::KeyValueStore::Default().SetInt("MissionLevel", mission);
        // A failed write stops the start here instead of showing up later as a scene on the wrong
        // mission.
        ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        // Gives the new scene its first frames, so the tests look at it after the mission has set
        // things up.
        Step(2, kDt);
        quests = Get<TaskController>("Quests/Main Quest");
        ASSERT_NE(quests, nullptr);
    }
    bool DialogOpen() const { return Find("Talk/DialogWindow")->activeSelf(); }
    // Taps through the lines until the window closes, and does nothing if it is already closed.
    // The limit of twelve taps keeps a dialog that stays open from looping forever; callers notice
    // that case by what they check next.
    void ReadDialogToEnd() {
        for (int line = 0; line < 12 && DialogOpen(); ++line)
            ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next/Label", kDt));
    }

    // Belongs to the scene loaded last. StartOn fetches it again on each call, so a copy kept from
    // before a call would point into the former scene.
    TaskController* quests = nullptr;
};

TEST_F(Campaign, AMissionsOwnThingsAreThereWhileItRunsAndNowhereElse) {
    struct Case {
        int32_t mission;
        const char* group;
    };
    const Case cases[] = {
        {5, "World/Coral Gardens/Quest/Coral Sprigs"},
        {6, "World/Coral Gardens/Quest/Rubble"},
        {9, "World/Sunlit Shallows/Quest/Driftwood"},
        {10, "World/Kelp Forest/Quest/Kelp Bulbs"},
        {13, "World/Kelp Forest/Quest/Urchins"},
        {15, "World/The Wreck/Quest/Barnacles"},
        {16, "World/The Wreck/Quest/Locket"},
        {18, "World/Blackwater Caves/Quest/Cave Crystals"},
        {24, "World/The Trench/Quest/Vent Shards"},
        {25, "World/The Trench/Quest/Arch Shard"},
        {28, "World/Island Cove/Quest/Totems"},
        {31, "World/Island Cove/Quest/Wizard's Chest"},
    };
    for (const Case& c : cases) {
        // Each group is tried on its own mission and on the one after. Coral Sprigs, for example,
        // must be there on 5 and gone on 6.
        for (int32_t mission : {c.mission, c.mission + 1}) {
            SCOPED_TRACE(std::string(c.group) + " on mission " + std::to_string(mission));
            // A fatal failure inside StartOn leaves just that function; the wrapper ends the test
            // too, before it uses a scene that did not load.
            ASSERT_NO_FATAL_FAILURE(StartOn(mission));
            engine::GameObject* group = Find(c.group);
            if (mission == c.mission) {
                ASSERT_NE(group, nullptr) << "kept: its mission switched it on";
                EXPECT_TRUE(group->activeInHierarchy());
                // A group that is switched on but empty would give the player nothing to do, so it
                // must have children as well.
                EXPECT_FALSE(group->transform()->children().empty());
            } else {
                // Taken out of the scene or merely switched off, either will do. The null test has
                // to come first, since the group may not be found at all.
                EXPECT_TRUE(group == nullptr || !group->activeInHierarchy());
            }
        }
    }
}

TEST_F(Campaign, TheRelitHeartlightStaysLitWhenTheGameStartsAgain) {
    // Dark before the mission that brings its last shard home, lit on every later start.
    const struct {
        int32_t mission;
        bool lit;
    } cases[] = {{25, false}, {26, false}, {27, true}, {36, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.mission));
        engine::GameObject* light = Find("World/The Trench/Scenery/Heartlight");
        // Unlike the quest groups, the light must exist on the dark missions too; its active state
        // alone tells lit from dark.
        ASSERT_NE(light, nullptr);
        // 26 and 27 stand on either side of the change, and 36 shows that it still holds on the
        // last mission.
        EXPECT_EQ(light->activeInHierarchy(), c.lit);
    }
}

TEST_F(Campaign, TheGlimmerShrimpShowsTheWayToTheSunkenArch) {
    ASSERT_NO_FATAL_FAILURE(StartOn(25));
    const Vector3 arch = Find("World/The Trench/Markers/Sunken Arch")->transform()->position();
    const Vector3 vent = Find("World/The Trench/Markers/Black Vent")->transform()->position();
    // The controller's own transform stands for the mission's zone. Checking that it starts at the
    // vent proves that the later match with the arch comes from eating the shrimp.
    EXPECT_LT(Vector3::Distance(quests->transform()->position(), vent), 0.01f);
    engine::GameObject* shrimp = Find("World/The Trench/Quest/Glimmer Shrimp/Glimmer Shrimp");
    ASSERT_NE(shrimp, nullptr);
    ASSERT_TRUE(shrimp->activeInHierarchy());
    // Mouth on the shrimp, then the eat button.
    pelagic::PlayerController* whale = pelagic::PlayerController::Instance();
    whale->transform()->SetPosition(shrimp->transform()->position() - Vector3{0, 0, 2.5f});
    // Lets the context buttons catch up with the whale's new place before one is tapped.
    Step(2, kDt);
    ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/EatButton", kDt));
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(quests->transform()->position(), arch), 0.01f)
        << "the zone moved to the arch";
}

TEST_F(Campaign, TheGlimmerShrimpIsGoneOnceItsMissionIsDone) {
    // Left uneaten, it would move a later mission's zone to the arch when eaten then.
    ASSERT_NO_FATAL_FAILURE(StartOn(25));
    pelagic::PlayerController* whale = pelagic::PlayerController::Instance();
    // The whale visits the vent, where the zone starts, before it goes for the shard. It never
    // eats the shrimp, so the zone is not moved that way.
    whale->transform()->SetPosition(
        Find("World/The Trench/Markers/Black Vent")->transform()->position());
    Step(3, kDt);
    engine::GameObject* shard = Find("World/The Trench/Quest/Arch Shard/Arch Shard");
    ASSERT_NE(shard, nullptr);
    whale->transform()->SetPosition(shard->transform()->position() - Vector3{0, 0, 2.5f});
    Step(2, kDt);
    ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/TakeButton", kDt));
    Step(2, kDt);
    // Must hold before the shrimp is looked at: while mission 25 still ran, the shrimp would
    // rightly be there.
    ASSERT_EQ(StaticData::MissionLevel, 26) << "mission 25 done";
    engine::GameObject* shrimp = Find("World/The Trench/Quest/Glimmer Shrimp/Glimmer Shrimp");
    EXPECT_TRUE(shrimp == nullptr || !shrimp->activeInHierarchy());
}

// Coming to the survival mission from the one before, in the same scene: its timer starts with
// it (a timer that only looked at the mission when the scene started would never run).
TEST_F(Campaign, TheCoveIsHeldUntilTheTimerRunsOutWhenTheMissionBeginsInPlay) {
    ASSERT_NO_FATAL_FAILURE(StartOn(29));
    engine::GameObject* timer = Find("HUD/MissionBox/Timer");
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->activeInHierarchy());
    // Completed by a direct call, since the test is about passing from 29 to 30 within one scene
    // and not about how 29 is won.
    quests->CompleteMission();  // mission 30 begins
    Step(2, kDt);
    ASSERT_EQ(StaticData::MissionLevel, 30);
    EXPECT_TRUE(timer->activeInHierarchy());
    // Two frames, 0.04 s, have gone by since the mission was completed, and the display must still
    // read the full 90.
    EXPECT_EQ(Get<engine::Text>("HUD/MissionBox/Timer/Seconds")->text, "90");
    // Out of the dragons' reach, so nothing but the clock ends the mission.
    pelagic::PlayerController::Instance()->transform()->SetPosition({0, -8, -60});
    // About 85.04 s in all, so the mission must still be running. The ten seconds after it bring
    // the total to about 95, past the ninety.
    StepSeconds(85.0f, kDt);
    EXPECT_EQ(StaticData::MissionLevel, 30);
    StepSeconds(10.0f, kDt);
    // Five seconds past the end the mission is 31 and not 32, so the expired timer has not
    // completed a second one.
    EXPECT_EQ(StaticData::MissionLevel, 31) << "the time ran out: the mission is done, once";
    EXPECT_FALSE(timer->activeInHierarchy()) << "the next mission puts the countdown away";
}

// A side quest of the kelp forest the player's way: swim to Pip's marker, take the three
// starfish the quest puts on the sea floor, give them to Pip, read her answer.
TEST_F(Campaign, EveryGiverStartsItsSideQuestWhenTheWhaleSwimsUp) {
    // Pairs each giver with the text the side quest line must show once that giver's quest has
    // begun.
    const struct {
        const char* giver;  // under Quests/Side Quests/Givers
        const char* first_step;
    } cases[] = {
        {"Nettie", "Nettie's net"},
        {"Whispering Conch", "The whispering conch"},
        {"Old Pinch's Job", "Swim to Old Pinch and hear his offer"},
        {"Lanterna's Box", "Talk to Lanterna"},
        {"Dash's Moon Jelly", "Chase off two rays"},
        {"Pip's Starfish", "Gather three starfish"},
        {"Nerith's Lamps", "Beat three eels in the trench"},
        {"Skerry's Bones", "Swim to Skerry and hear him out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.giver);
        // A fresh scene for each giver, so a quest begun by the one before does not already fill
        // the line.
        ASSERT_NO_FATAL_FAILURE(StartOn(30));
        // Looks the text up on each call instead of keeping a pointer, so it reads what the scene
        // shows at that moment.
        const auto side_line = [this] {
            return Get<engine::Text>("HUD/MissionBox/SideTask")->text;
        };
        ASSERT_EQ(side_line(), "");
        // Twenty units short of the giver, as deep as it is or just under the surface, then
        // ahead on the stick.
        const Vector3 at =
            Find(std::string("Quests/Side Quests/Givers/") + c.giver)->transform()->position();
        // A giver at y = -6 is approached at -6, while one at 0.5 is approached at -1.5, which
        // keeps the whale under the surface.
        pelagic::PlayerController::Instance()->transform()->SetPosition(
            {at.x, std::min(at.y, -1.5f), at.z - 20.0f});
        Step(2, kDt);
        engine::testing::SetAxis("Vertical", 1.0f);
        // Stops at the first text, or after 400 frames, which is 8 s. A giver that never answers
        // then fails the comparison below instead of hanging the test.
        for (int frame = 0; frame < 400 && side_line().empty(); ++frame)
            Step(1, kDt);
        // StartOn does not release the stick, so it is let go here before the next giver's scene.
        engine::testing::SetAxis("Vertical", 0.0f);
        EXPECT_EQ(side_line(), c.first_step);
    }
}

TEST_F(Campaign, PipsStarfishAreGatheredAndGivenBackForItsReward) {
    ASSERT_NO_FATAL_FAILURE(StartOn(5));
    auto* whale = pelagic::PlayerController::Instance();
    const auto side_line = [this] { return Get<engine::Text>("HUD/MissionBox/SideTask")->text; };
    // Puts the whale 2.5 units short of the thing on z and runs two frames, so the matching
    // context button can appear. The same offset serves for the starfish and for Pip.
    const auto reach = [&](const engine::GameObject* thing) {
        whale->transform()->SetPosition(thing->transform()->position() - Vector3{0, 0, 2.5f});
        Step(2, kDt);
    };
    const Vector3 pip = Find("World/Pip")->transform()->position();
    // Starts well away from Pip, so the quest begins by swimming up to her and not by being placed
    // beside her.
    whale->transform()->SetPosition(pip - Vector3{0, 0, 20});
    Step(2, kDt);
    engine::testing::SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 300 && side_line().empty(); ++frame)
        Step(1, kDt);
    engine::testing::SetAxis("Vertical", 0.0f);
    ASSERT_EQ(side_line(), "Gather three starfish");

    for (const char* name : {"Starfish 1", "Starfish 2", "Starfish 3"}) {
        SCOPED_TRACE(name);
        // Looked up by name in each round, because the quest puts these copies out itself once it
        // has begun.
        engine::GameObject* star = engine::Scene::Get().FindByName(name, false);
        ASSERT_NE(star, nullptr) << "the quest's copy of its starfish is out";
        reach(star);
        ASSERT_TRUE(Find("HUD/ContextButtons/TakeButton")->activeSelf());
        ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/TakeButton", kDt));
        Step(1, kDt);
    }
    // The step must change after the third starfish, before Pip is offered anything.
    ASSERT_EQ(side_line(), "Give Pip the starfish");

    // Read just before the giving, so gold gained earlier in the test does not count towards the
    // reward.
    const int32_t gold = StaticData::GoldCurrent;
    reach(Find("World/Pip"));
    ASSERT_TRUE(Find("HUD/ContextButtons/GiveButton")->activeSelf()) << "Pip wants the starfish";
    ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/GiveButton", kDt));
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(Get<engine::Text>("Talk/DialogWindow/Text")->text,
              "Ooh! Starfish! One, two, three, they fell off the kelp in the storm, silly things!");
    // The dialog is read to its end before the quest line and the gold are checked.
    ASSERT_NO_FATAL_FAILURE(ReadDialogToEnd());
    EXPECT_EQ(side_line(), "") << "the side quest is done";
    // With 50 gold before the giving, the total must be 190: 20 for the gift and 120 for the
    // quest.
    EXPECT_EQ(StaticData::GoldCurrent, gold + 20 + 120) << "the gift and the quest's reward";
}

TEST_F(Campaign, TheLastMissionEndsAtTheGateWithThePodsSong) {
    ASSERT_NO_FATAL_FAILURE(StartOn(36));
    const Vector3 start = Find("World/Sunlit Shallows/Markers/Gate Start")->transform()->position();
    // Half a unit of slack, because frames have already run since the whale was placed.
    EXPECT_LT(
        Vector3::Distance(pelagic::PlayerController::Instance()->transform()->position(), start),
        0.5f)
        << "the last mission starts the whale at the gate's start";
    // The stick is pushed forward with no steering, so the whale's heading at the start has to
    // lead it to the gate.
    engine::testing::SetAxis("Vertical", 1.0f);
    // Ends as soon as the dialog opens. The limit of 2000 frames allows 40 s for the swim and the
    // fade together.
    for (int frame = 0; frame < 2000 && !DialogOpen(); ++frame)
        Step(1, kDt);
    engine::testing::SetAxis("Vertical", 0.0f);
    ASSERT_TRUE(DialogOpen()) << "the pod's song comes out of the fade at the gate";
    EXPECT_EQ(Get<engine::Text>("Talk/DialogWindow/Text")->text,
              "...far away, along the current, a song answers yours...");
    ASSERT_NO_FATAL_FAILURE(ReadDialogToEnd());
    // One past mission 36, checked once the song's dialog has been read through.
    EXPECT_EQ(StaticData::MissionLevel, 37) << "the story is done";
}

}  // namespace
