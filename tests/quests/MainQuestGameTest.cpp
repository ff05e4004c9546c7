// The main quest line in the game scene: what counts toward a step, the progress line, the
// advance from step to step and from mission to mission, and what completing a mission pays.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/StaticData.h"
#include "engine/math/Color.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "items/Res.h"
#include "quests/NPC.h"
#include "tests/quests/QuestGameSupport.h"

namespace {

using pelagic::MultiTask;
using pelagic::NPC;
using pelagic::StaticData;
using pelagic::SubTask;
using pelagic::TaskAction;

class MainQuestGame : public pelagic::testing::QuestGame {};

TEST_F(MainQuestGame, TheFirstMissionsUseEveryCountedKindAndStartSomewhere) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    std::set<std::string> kinds;
    for (int m = 0; m <= 2; ++m) {
        SCOPED_TRACE(m);
        EXPECT_NE(quest->StartPosition(m), nullptr) << "every mission has a start";
        for (const SubTask& s : quest->tasks[static_cast<size_t>(m)].subtasks) {
            std::string kind = std::string(engine::EnumName(s.action_req));
            if (s.action_req == TaskAction::Kill)
                kind += s.ZoneReq() ? " in a zone" : " anywhere";
            kinds.insert(kind);
            if (s.action_req != TaskAction::Reach) {
                EXPECT_GT(s.TotalReq(), 0) << "a counted step needs deeds";
            }
        }
    }
    for (const char* kind :
         {"Eat", "Kill in a zone", "Kill anywhere", "Reach", "TalkTo", "Get", "Hit", "Destroy"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST_F(MainQuestGame, TheStepStartsWithItsTextAndTheMissionsStartPosition) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    EXPECT_EQ(Line("Task"), "Breathe at the Surface Light");
    const engine::Vector3 start = Find("World/Home Reef/Markers/Start")->transform()->position();
    EXPECT_LT((whale->transform()->position() - start).magnitude(), 0.5f);
    EXPECT_EQ(Get<engine::Text>("HUD/Popup")->text,
              "Your lungs need air.\nRise to the Surface Light and breathe.")
        << "the long description, with its line break";
}

// Deeds of every counted kind against steps of that kind: a deed counts for the first counter
// that matches it and for no other.
TEST_F(MainQuestGame, ADeedCountsForTheFirstMatchingCounterOnly) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    // Two counters with one key: the first is counted down, the second never.
    Begin({{MakeStep(TaskAction::Kill, {{"turtle", 1}, {"turtle", 1}})}});
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(Line("Progress"), "Completed: 1/2");
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(Line("Progress"), "Completed: 1/2") << "the second counter waits for ever";
    EXPECT_EQ(quest->Current_task()->task_keys_values[1].value, 1);

    // A kill does not count for an Eat step with the same key.
    Begin({{MakeStep(TaskAction::Eat, {{"turtle", 1}})}});
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(quest->Current_task()->TotalReq(), 1);
}

TEST_F(MainQuestGame, AGetKeyIsACaseSensitivePartOfTheResourcesName) {
    struct Case {
        const char* key;
        bool counts;
    };
    const Case cases[] = {
        {"Pearl", true}, {"BigPearl2", true}, {"pearl", false}, {"Pearls", false}};
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Begin({{MakeStep(TaskAction::Get, {{c.key, 1}}), MakeStep(TaskAction::Eat, {{"x", 1}})}});
        engine::GameObject* pearl = Find("World/Pearl Bed/Pearl");
        ASSERT_NE(pearl, nullptr);
        pearl->name = "BigPearl2";
        pearl->SetActive(true);
        Reach("World/Pearl Bed/BigPearl2");
        ASSERT_TRUE(Shown("TakeButton"));
        ASSERT_TRUE(Press("TakeButton"));
        EXPECT_EQ(quest->currentID == 1, c.counts);
        pearl->name = "Pearl";
        Leave();
    }
}

TEST_F(MainQuestGame, AZonedKillCountsOnlyInsideTheZone) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    SubTask zoned = MakeStep(TaskAction::Kill, {{"turtle", 2}});
    zoned.point = Find("World/Home Reef/Markers/Start");
    zoned.radius = 30;
    Begin({{zoned}});
    Place({0, -5, 400});  // far out of the zone, over the shallows
    Step(5, kDt);
    ASSERT_FALSE(quest->correct_zone);
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(quest->Current_task()->TotalReq(), 2) << "a kill outside the zone";
    Place({0, -3, 0});
    Step(5, kDt);
    ASSERT_TRUE(quest->correct_zone);
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(quest->Current_task()->TotalReq(), 1);

    // The same step without a zone counts anywhere.
    Begin({{MakeStep(TaskAction::Kill, {{"turtle", 2}})}});
    Place({0, -5, 400});
    Step(5, kDt);
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(quest->Current_task()->TotalReq(), 1);
}

TEST_F(MainQuestGame, OnlyQuestDialogsCountForATalk) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    Begin({{MakeStep(TaskAction::TalkTo, {{"chat", 1}})}});
    NPC* drifter = Get<NPC>("World/Drifter");
    // Small talk keyed like the step: read to the end, it does not count.
    drifter->dialogs = {
        {pelagic::DialogType::Blank, "chat", {{false, "Hi!"}, {true, "...hello..."}}}};
    ASSERT_NO_FATAL_FAILURE(TalkTo("World/Drifter"));
    EXPECT_EQ(quest->Current_task()->TotalReq(), 1);
    // A quest dialog whose key holds the step's key counts.
    drifter->dialogs = {{pelagic::DialogType::Quest, "chat", {{true, "...the quest..."}}}};
    Leave();
    ASSERT_NO_FATAL_FAILURE(TalkTo("World/Drifter"));
    EXPECT_EQ(Line("Progress"), "Completed: 1/1");
}

TEST_F(MainQuestGame, TheProgressLineKeepsItsValueUntilTheNewStepsFirstDeed) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    Begin({{MakeStep(TaskAction::Kill, {{"turtle", 1}}),
            MakeStep(TaskAction::Kill, {{"shark", 1}, {"turtle", 2}}),
            MakeStep(TaskAction::Eat, {{"x", 1}})}});
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(quest->currentID, 1);
    EXPECT_EQ(Line("Progress"), "Completed: 1/1") << "the done step's count stays";
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    EXPECT_EQ(Line("Progress"), "Completed: 1/3");
}

TEST_F(MainQuestGame, ReplayingAMissionStartsFromTheAuthoredCounts) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(2));
    Begin({{MakeStep(TaskAction::Kill, {{"turtle", 3}})}});
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    ASSERT_EQ(quest->Current_task()->TotalReq(), 2);
    quest->SetTask(2, 0);
    EXPECT_EQ(quest->Current_task()->TotalReq(), 3);
    EXPECT_EQ(quest->tasks[2].subtasks[0].task_keys_values[0].value, 3)
        << "authored data untouched";
}

// The last step of a mission: completion once, the side line cleared, currentID back at 0, the
// reward paid with its message, the next mission's first step set.
TEST_F(MainQuestGame, CompletingAMissionPaysItsRewardAndBeginsTheNext) {
    struct Case {
        int32_t reward;
        const char* message;
    };
    const Case cases[] = {{50, "Quest completed: Gold +50"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        ASSERT_NO_FATAL_FAILURE(StartOnMission(1));
        const int32_t gold = StaticData::GoldCurrent;
        Find("HUD/MissionBox/SideTask")->GetComponent<engine::Text>()->text = "old side line";
        Begin({{MakeStep(TaskAction::Kill, {{"turtle", 1}}),
                MakeStep(TaskAction::Kill, {{"turtle", 1}}, c.reward)}});
        ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
        ASSERT_EQ(quest->currentID, 1);
        ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
        EXPECT_EQ(StaticData::MissionLevel, 2) << "advanced by exactly one";
        EXPECT_EQ(engine::KeyValueStore::Default().GetInt("MissionLevel"), 2) << "saved";
        EXPECT_EQ(quest->currentID, 0);
        EXPECT_EQ(Line("Task"), "Breathe at the Surface Light") << "mission 2 began";
        EXPECT_EQ(Line("SideTask"), "");
        EXPECT_EQ(StaticData::GoldCurrent, gold + c.reward);
        EXPECT_EQ(Get<engine::Text>("HUD/Gold")->text, std::to_string(gold + c.reward));
        if (c.message != nullptr) {
            EXPECT_EQ(FloatingTexts(c.message), 1);
        }
        EXPECT_EQ(FloatingTexts("Quest completed: Gold +0"), 0);
        engine::Scene::Get().Clear();
    }
}

// The side line is cleared with a mission, but not while a side quest runs: it still tells the
// player what that quest asks.
TEST_F(MainQuestGame, AMissionsEndKeepsTheLineOfARunningSideQuest) {
    ASSERT_NO_FATAL_FAILURE(StartOnMission(1));
    Leave();
    Place(Find("Quests/Side Quests/Givers/Nettie")->transform()->position());
    Step(3, kDt);
    StepSeconds(2.6f, kDt);  // the offer comes out of the fade
    ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Ok", kDt));
    ASSERT_EQ(Line("SideTask"), "Find Nettie's net");
    Begin({{MakeStep(TaskAction::Kill, {{"turtle", 1}})}});
    ASSERT_NO_FATAL_FAILURE(Kill("turtle"));
    ASSERT_EQ(StaticData::MissionLevel, 2);
    EXPECT_EQ(Line("SideTask"), "Find Nettie's net");
}

TEST_F(MainQuestGame, TheHighestMissionRisesWithTheCurrentOneUpTo100) {
    struct Case {
        int32_t mission, highest, after;
    };
    const Case cases[] = {{45, 45, 46}, {44, 45, 45}, {100, 100, 100}, {99, 99, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + " of " + std::to_string(c.highest));
        ASSERT_NO_FATAL_FAILURE(StartOnMission(c.mission, c.highest));
        EXPECT_EQ(quest->Current_task(), nullptr) << "no mission is authored that far";
        quest->CompleteMission();
        EXPECT_EQ(StaticData::HigestLevel, c.after);
        EXPECT_EQ(StaticData::MissionLevel, c.mission + 1);
        engine::Scene::Get().Clear();
    }
}

}  // namespace
