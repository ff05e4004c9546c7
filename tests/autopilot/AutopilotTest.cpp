// The autopilot at the controls of the real game scene: it reads mission lines as a player does,
// keeps the whale alive (air and water at the surface, food, rest), swims where it means to go
// with the stick and the dive slider, and taps away whatever window holds the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autopilot/AutopilotRun.h"
#include "autopilot/Pilot.h"
#include "core/StaticData.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/LocalAdService.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "quests/TutorialController.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/testkit/GameTest.h"

namespace pelagic::testing {
namespace {

using engine::Vector3;

// ---- Reading the mission box -------------------------------------------------------------

struct LineCase {
    const char* line;
    Deed deed;
    const char* target;  // "" when the line names nothing the autopilot knows
};

TEST(AutopilotReading, AMissionLineReadsAsADeedAndTheThingItNames) {
    const std::vector<std::string> known = {"Old Turtle",
                                            "Reef Keeper",
                                            "Squid",
                                            "Jelly",
                                            "Ray",
                                            "Coral Sprig",
                                            "Kelp Bulb",
                                            "Dash",
                                            "Bed",
                                            "Eel",
                                            "Captain's Locket",
                                            "Turtle",
                                            "Breakable Crate",
                                            "Old Vase",
                                            "Pearl",
                                            "Fish",
                                            "Grumpy Grouper",
                                            "Nettie",
                                            "Coral Necklace",
                                            "Rubble"};
    const LineCase cases[] = {
        {"Tell Old Turtle you slept", Deed::Talk, "Old Turtle"},  // the longer name wins
        {"Beat two squid on the flats", Deed::Fight, "Squid"},
        {"Bite two rays", Deed::Fight, "Ray"},                   // a plural
        {"Eat five jellyfish", Deed::Eat, "Jelly"},              // a compound of the name
        {"Take three coral sprigs", Deed::Take, "Coral Sprig"},  // a name of two words
        {"Take three kelp bulbs", Deed::Take, "Kelp Bulb"},
        {"Take the locket from the hold", Deed::Take, "Captain's Locket"},  // its last word
        {"Race back to Dash's rock", Deed::Go, ""},  // the owner is not the place
        {"Find the sleeping hollow", Deed::Go, ""},
        {"Drive three eels from the kelp", Deed::Fight, "Eel"},
        {"Knock away four logs", Deed::Knock, ""},
        {"Listen to the Drifter", Deed::Talk, ""},
        {"Swim north to the Squid Flats", Deed::Go, "Squid"},
        {"Push the rubble off the coral", Deed::Knock, "Rubble"},
        {"Break open the storm crate", Deed::Knock, "Breakable Crate"},  // its last word
        {"Knock over the old vase", Deed::Knock, "Old Vase"},
        {"Take a pearl from the pearl bed", Deed::Take, "Pearl"},
        {"Eat three fish", Deed::Eat, "Fish"},
        {"Chase the grumpy grouper off", Deed::Fight, "Grumpy Grouper"},
        {"Breathe at the Surface Light", Deed::Go, ""},
        {"Give Nettie her net", Deed::Give, "Nettie"},
        {"Find Nettie's net", Deed::Go, ""},
        {"Find the lost necklace", Deed::Go, "Coral Necklace"},
        {"", Deed::None, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const Reading r = ReadMissionLine(c.line, known);
        EXPECT_EQ(r.deed, c.deed);
        EXPECT_EQ(r.target, c.target);
    }
}

// ---- At the controls of the game scene -----------------------------------------------------

constexpr float kDt = 0.02f;  // one physics step a frame

// The game scene over a saved game on mission 2 (the tutorial stays shut), with the game's own
// house ads, which the autopilot closes as a player would.
class AutopilotTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StoreGameInProgress(0));
        AdMediationSdk::Install(std::make_unique<LocalAdService>());
        ASSERT_NO_FATAL_FAILURE(TakeTheScene(true));
    }
    // The whale of the scene loaded now (`load`: load the game scene first).
    void TakeTheScene(bool load = false) {
        if (load) {
            auto loaded = engine::Scene::Get().LoadSceneNow("game");
            ASSERT_TRUE(loaded.ok()) << loaded.error();
        }
        Step(1, kDt);
        whale = PlayerController::Instance();
        ASSERT_NE(whale, nullptr);
        stats = whale->Stats();
        ASSERT_NE(stats, nullptr);
    }
    void Place(Vector3 at) {
        whale->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, 0, 0));
    }
    Vector3 Position() const { return whale->transform()->position(); }
    int32_t Stat(StatType type) const { return stats->GetCurrentValue(type); }
    bool LoseScreenShown() const { return Find("Screens/LoseScreen")->activeSelf(); }

    // Frames of kDt with the autopilot deciding before each.
    void Fly(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            bot.BeforeFrame(static_cast<float>(game_time));
            Step(1, kDt);
            game_time += engine::Time::deltaTime;
        }
    }
    void TearDown() override {
        bot.LetGo();
        TutorialController::shownOnFirstMission = true;
        engine::Input::ClearAxisOverrides();
        engine::Time::timeScale = 1.0f;
        GameTest::TearDown();
        AdMediationSdk::Install(nullptr);
    }
    PlayerController* whale = nullptr;
    PlayerStats* stats = nullptr;
    Autopilot bot;
    double game_time = 0;
};

struct NeedCase {
    const char* name;
    StatType stat;
    int32_t start;
    Vector3 at;        // where the whale is left
    float seconds;     // how long it may take
    int32_t at_least;  // the stat afterwards
};

// Run with the mission box empty: the autopilot only looks after the whale and roams.
TEST_F(AutopilotTest, ItLooksAfterTheWhaleWhenAVitalValueRunsLow) {
    const Vector3 grapes = Find("World/Food/Sea Grapes")->transform()->position();
    const NeedCase cases[] = {
        // Air and water at the surface, 8 units up.
        {"thirsty down by the sea floor", StatType::water, 10, {0, -8, 0}, 25, 90},
        // Food in view a few units away.
        {"hungry beside food", StatType::hunger, 10, grapes + Vector3{0, 1, -8}, 30, 20},
        // Resting gives back energy.
        {"worn out", StatType::energy, 3, {0, -5, 0}, 15, 70},
    };
    for (const NeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        whale->RefillStats();
        Place(c.at);
        stats->SetCurrentValue(c.stat, c.start);
        Fly(c.seconds);
        EXPECT_GE(Stat(c.stat), c.at_least);
        EXPECT_FALSE(LoseScreenShown());
    }
}

struct GoCase {
    const char* name;
    Vector3 point;
};

TEST_F(AutopilotTest, ItSwimsToAPointWithTheStickAndTheDiveSlider) {
    const GoCase cases[] = {
        {"ahead", {0, -4, 40}},
        {"behind", {0, -4, -30}},
        {"right and down", {30, -7, 10}},
        {"left near the surface", {-35, -2.5f, 5}},
    };
    for (const GoCase& c : cases) {
        SCOPED_TRACE(c.name);
        whale->RefillStats();
        Place({0, -4, 0});
        bot.pilot().GoTo(c.point);
        Fly(40);
        EXPECT_LT(Vector3::Distance(Position(), c.point), 3.0f);
    }
}

TEST_F(AutopilotTest, ItReadsADialogToItsEndWithTheNextButton) {
    NPC* turtle = Get<NPC>("World/Old Turtle");
    auto* talk = Get<DialogController>("Talk");
    Place(turtle->transform()->position() + Vector3{0, 0, -6});
    talk->StartDialog(turtle);
    ASSERT_TRUE(Find("Talk/DialogWindow")->activeSelf()) << "a window opened";
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    Fly(3);
    EXPECT_FALSE(Find("Talk/DialogWindow")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// A new game on mission 1 opens the tutorial; the autopilot taps through its 23 steps to the end,
// which is stored.
TEST_F(AutopilotTest, ItReadsTheFirstMissionsTutorialToItsEnd) {
    engine::KeyValueStore::Default().DeleteAll();
    ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
    TutorialController::shownOnFirstMission = true;
    ASSERT_NO_FATAL_FAILURE(TakeTheScene(true));
    ASSERT_TRUE(Find("Tutorial")->activeSelf());
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    Fly(20);
    EXPECT_FALSE(Find("Tutorial")->activeSelf()) << bot.pilot().doing();
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("TutorialCompleted", 0), 1);
}

TEST_F(AutopilotTest, ItClosesTheLevelUpPanel) {
    Find("Screens/LevelUp")->SetActive(true);
    Fly(1);
    EXPECT_FALSE(Find("Screens/LevelUp")->activeSelf());
}

TEST_F(AutopilotTest, ADeadWhaleIsBoughtBackOrTheGameStartedAgain) {
    struct DeathCase {
        const char* name;
        int32_t gold;
        int32_t experience;
    };
    // Enough gold and experience: the resurrect button; without: it is refused, and the
    // autopilot restarts the game from the lose screen.
    for (const DeathCase c : {DeathCase{"can pay", 200, 300}, DeathCase{"cannot pay", 0, 0}}) {
        SCOPED_TRACE(c.name);
        StaticData::GoldCurrent = c.gold;
        StaticData::GoldTotal = c.experience;
        whale->TakeDamege(1000, nullptr);
        ASSERT_TRUE(LoseScreenShown());
        // The resurrection's ad shows six seconds unless closed; the autopilot closes it.
        Fly(3);
        if (c.gold == 0) {
            ASSERT_NO_FATAL_FAILURE(TakeTheScene());
        }
        Fly(1);
        EXPECT_FALSE(LoseScreenShown());
        EXPECT_GT(Stat(StatType::health), 0);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

// Gold gathered goes on the stats in the shop (health dearest to it), when nothing is after the
// whale, keeping a little back; the shop is closed again and play goes on.
TEST_F(AutopilotTest, ItSpendsItsGoldOnUpgradesInTheShop) {
    StaticData::GoldCurrent = 1000;
    const int32_t health_before = stats->GetMaxValue(StatType::health);
    Place({0, -4, 0});
    Fly(130);
    // Most of it spent, a little kept back: a dead whale is bought back only with some gold.
    EXPECT_LT(StaticData::GoldCurrent, 500) << bot.pilot().doing();
    EXPECT_GE(StaticData::GoldCurrent, 100);
    EXPECT_GT(stats->GetMaxValue(StatType::health), health_before);
    EXPECT_FALSE(Find("Items/Shop")->activeSelf());
}

}  // namespace
}  // namespace pelagic::testing
