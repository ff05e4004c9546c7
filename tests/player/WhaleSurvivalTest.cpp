// The whale's survival loop in the game scene: energy at rest and swimming, starvation, drinking
// at the surface and thirst under water, the warnings and their silence, damage and death, the
// price of a resurrection and its refusal, upgrades, and the HUD bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IEnemy.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/player/WhaleTestSupport.h"
#include "ui/Indicator.h"

namespace pelagic::testing {
namespace {

using engine::testing::Tap;

// A biter: the allies' alarm for it is what the whale raises.
class Biter final : public IEnemy {
public:
    void TakeDamage(int32_t) override {}
    void Death() override {}
};

std::vector<IEnemy*> g_alarms;
void RecordAlarm(IEnemy* enemy) {
    g_alarms.push_back(enemy);
}

class WhaleSurvival : public WhaleTest {
protected:
    engine::Text* PopupText() const { return Get<engine::Text>("HUD/Popup"); }
    bool PopupShows(const std::string& text) const {
        return Find("HUD/Popup")->activeSelf() && PopupText()->text == text;
    }
    // The damage flash is switched on by each Show; switching it off again counts the shows.
    int TakeFlashes() {
        engine::GameObject* flash = Find("HUD/DamageFlash");
        const int shown = flash->activeSelf() ? 1 : 0;
        flash->SetActive(false);
        return shown;
    }
    // No hunger beats from now on, once the one already waited for is over.
    void StopHunger() {
        const float beat = whale->hunger_consume_time;
        whale->hunger_consume_time = 100000.0f;
        StepSecs(beat + 0.1f);
    }
};

TEST_F(WhaleSurvival, RestingGainsAPointOnceMoreThanATenthOfASecondHasGone) {
    struct Case {
        float frame_time;
        int frames_per_point;
    };
    // 0.08 s is not over 0.1 s, 0.12 s is; 0.1 s itself is not over it either.
    const Case cases[] = {{0.04f, 3}, {0.05f, 3}, {0.02f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_time);
        Place({0, -5, 0});
        stats->SetCurrentValue(StatType::energy, 50);
        std::vector<int> gains;  // frames at which energy went up
        int last = 50;
        for (int frame = 1; frame <= 4 * c.frames_per_point + 1; ++frame) {
            Step(1, c.frame_time);
            if (Stat(StatType::energy) != last) {
                EXPECT_EQ(Stat(StatType::energy), last + 1);
                gains.push_back(frame);
                last = Stat(StatType::energy);
            }
        }
        ASSERT_GE(gains.size(), 4u);
        for (size_t i = 1; i < gains.size(); ++i)
            EXPECT_EQ(gains[i] - gains[i - 1], c.frames_per_point);
    }
}

TEST_F(WhaleSurvival, SwimmingCostsAPointPerSecondAtFullStickAndMoreWhenDashing) {
    Place({0, -5, 0});
    engine::testing::SetAxis("Vertical", 1.0f);
    Step(5, kDt);
    int before = Stat(StatType::energy);
    StepSecs(10.0f);
    EXPECT_NEAR(before - Stat(StatType::energy), 10, 1);

    before = Stat(StatType::energy);
    whale->dash_time = 5.0f;
    whale->dash_energy_price = 0;
    whale->Dash();
    StepSecs(5.0f);
    EXPECT_NEAR(before - Stat(StatType::energy), 5.0f * whale->dash_multipler, 1.5f);
}

TEST_F(WhaleSurvival, AStarvingWhaleLosesFivePerHungerBeatUntilItDies) {
    Place({0, -5, 0});
    stats->SetCurrentValue(StatType::hunger, 0);
    stats->SetCurrentValue(StatType::health, 12);
    std::vector<std::pair<float, int>> changes;  // (time, health)
    int last = 12;
    for (float t = 0; t < 8.0f && !LoseScreenShown(); t += kDt) {
        Step(1, kDt);
        if (Stat(StatType::health) != last) {
            last = Stat(StatType::health);
            changes.emplace_back(t, last);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, 7);
    EXPECT_EQ(changes[1].second, 2);
    EXPECT_EQ(changes[2].second, 0);
    EXPECT_NEAR(changes[1].first - changes[0].first, whale->hunger_consume_time, 0.03f);
    EXPECT_NEAR(changes[2].first - changes[1].first, whale->hunger_consume_time, 0.03f);
    EXPECT_TRUE(LoseScreenShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Get<Indicator>("HUD/Bars/Hunger")->Panic());
}

TEST_F(WhaleSurvival, AtTheSurfaceWaterComesBackFivePerTenthAndTheFlashBeatsWhileItIsLow) {
    Place({0, 0, 0});
    StepSecs(whale->water_consume_time + 0.2f);  // the beat begun under water is over
    stats->SetCurrentValue(StatType::water, 5);
    TakeFlashes();
    struct Beat {
        int water;
        int flashes;
        bool panic;
    };
    std::vector<Beat> beats;
    int last = 5;
    int flashes = 0;
    for (int frame = 0; frame < 60 && (beats.empty() || beats.back().water < 40); ++frame) {
        Step(1, kDt);
        flashes += TakeFlashes();
        if (Stat(StatType::water) != last) {
            last = Stat(StatType::water);
            beats.push_back({last, flashes, Get<Indicator>("HUD/Bars/Water")->Panic()});
            flashes = 0;
        }
    }
    ASSERT_GE(beats.size(), 4u);
    // The first beat was decided before the water was lowered; from the second on:
    const Beat expected[] = {{15, 1, true}, {20, 1, true}, {25, 0, false}, {30, 0, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(beats[i + 1].water, expected[i].water);
        EXPECT_EQ(beats[i + 1].flashes, expected[i].flashes);
        EXPECT_EQ(beats[i + 1].panic, expected[i].panic);
    }
    EXPECT_EQ(beats[0].water, 10);
    StepSecs(3.0f);
    EXPECT_EQ(Stat(StatType::water), stats->GetMaxValue(StatType::water));
}

TEST_F(WhaleSurvival, TheWaterBeatActsOnWhatItDecidedBeforeItsWait) {
    auto* bar = Get<Indicator>("HUD/Bars/Water");
    Place({0, 0, 0});
    StepSecs(whale->water_consume_time + 0.2f);  // surface beats from here
    stats->SetCurrentValue(StatType::water, 50);
    for (int frame = 0; frame < 20 && Stat(StatType::water) == 50; ++frame)
        Step(1, kDt);
    ASSERT_EQ(Stat(StatType::water), 55) << "a surface beat";

    // Just after a beat decided at the surface with water to spare: dive and run dry.
    stats->SetCurrentValue(StatType::water, 10);
    Place({0, -5, 0});
    TakeFlashes();
    StepSecs(0.12f);
    EXPECT_EQ(Stat(StatType::water), 15) << "the surface beat still refills";
    EXPECT_EQ(TakeFlashes(), 0) << "it was not low when the beat began";
    EXPECT_FALSE(bar->Panic());

    // That beat decided under water and low: surfacing now changes neither.
    Place({0, 0, 0});
    float waited = 0.0f;
    while (Stat(StatType::water) == 15 && waited < 6.0f) {
        Step(1, kDt);
        waited += kDt;
    }
    EXPECT_GT(waited, whale->water_consume_time - 0.2f) << "the long beat under water";
    EXPECT_EQ(Stat(StatType::water), 14);
    EXPECT_EQ(TakeFlashes(), 1);
    EXPECT_TRUE(bar->Panic());
}

TEST_F(WhaleSurvival, UnderWaterTheLastPointOfWaterGoesWithinFiveSecondsAndKills) {
    Place({0, -5, 0});
    stats->SetCurrentValue(StatType::water, 1);
    StepSecs(whale->water_consume_time + 0.1f);
    EXPECT_EQ(Stat(StatType::water), 0);
    EXPECT_TRUE(LoseScreenShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(Stat(StatType::health), 100) << "thirst itself does not hurt";
}

TEST_F(WhaleSurvival, WarningsShowBelowAFifthOfHealthAndASeventhOfHunger) {
    StopHunger();
    struct Case {
        StatType stat;
        int32_t level;  // upgrade level: maximum 80 + 20 x level
        int32_t value;
        const char* shows;  // nullptr: nothing
    };
    const Case cases[] = {
        {StatType::health, 1, 19, PlayerController::kHealthWarningText},
        {StatType::health, 1, 20, nullptr},
        {StatType::hunger, 1, 14, PlayerController::kHungerWarningText},
        {StatType::hunger, 1, 15, nullptr},
        {StatType::hunger, 2, 17, PlayerController::kHungerWarningText},  // 120 / 7 = 17.1
        {StatType::hunger, 2, 18, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.stat)) + " at " + std::to_string(c.value));
        whale->RefillStats();
        whale->health_info_popup_enable = true;
        whale->hunger_info_popup_enable = true;
        Find("HUD/Popup")->SetActive(false);
        StaticData::StatLevels[c.stat] = c.level;
        whale->StatIncreased(c.stat);
        stats->SetCurrentValue(c.stat, c.value);
        StepSecs(1.1f);
        if (c.shows != nullptr) {
            EXPECT_TRUE(PopupShows(c.shows));
        } else {
            EXPECT_FALSE(Find("HUD/Popup")->activeSelf()) << PopupText()->text;
        }
    }
}

TEST_F(WhaleSurvival, AWarningIsSilentForAMinuteAfterItShowed) {
    StopHunger();
    stats->SetCurrentValue(StatType::health, 19);
    StepSecs(1.1f);
    ASSERT_TRUE(PopupShows(PlayerController::kHealthWarningText));
    Find("HUD/Popup")->SetActive(false);
    StepSecs(58.0f, 0.05f);
    EXPECT_FALSE(Find("HUD/Popup")->activeSelf());
    StepSecs(3.0f, 0.05f);
    EXPECT_TRUE(PopupShows(PlayerController::kHealthWarningText));
}

TEST_F(WhaleSurvival, ABiteOfThirtyAtTwentyHealthKillsAndAlarmsTheAllies) {
    Biter shark;
    g_alarms.clear();
    stats->SetCurrentValue(StatType::health, 20);
    TakeFlashes();
    whale->OnAttackEnemy.Subscribe(engine::Delegate<IEnemy*>::Function<&RecordAlarm>());
    whale->TakeDamege(30, &shark);
    EXPECT_EQ(Stat(StatType::health), 0);
    EXPECT_TRUE(LoseScreenShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ASSERT_EQ(g_alarms.size(), 1u);
    EXPECT_EQ(g_alarms[0], &shark);
    EXPECT_EQ(TakeFlashes(), 1);
    // No gold: one interstitial, although the bite reaches the death sequence twice (from the
    // health change and from the bite itself).
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(whale->canRessurect);
}

// Issue 17: the first death of every new player (under 5 gold) asks for an interstitial, and
// the ad's end used to set the time scale to 1, so creatures bit and hunger drained on behind
// the lose screen.
TEST_F(WhaleSurvival, TheLoseScreenHoldsTheGameWhateverEndsTheAd) {
    Biter shark;
    const char* const ends[] = {"hidden", "failed to show"};
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        StaticData::GoldCurrent = 3;
        // Two bites in one frame take the last of the health.
        stats->SetCurrentValue(StatType::health, 20);
        const int asked = Interstitials();
        whale->TakeDamege(15, &shark);
        whale->TakeDamege(15, &shark);
        ASSERT_TRUE(LoseScreenShown());
        EXPECT_EQ(Interstitials() - asked, 1) << "one death, one ad";
        const std::string unit = ads->calls.back().ad_unit_id;
        std::string(end) == "hidden" ? ads->ReportInterstitialHidden(unit)
                                     : ads->ReportInterstitialDisplayFailed(unit, -24);
        const float game_time = engine::Time::time;
        const int32_t hunger = Stat(StatType::hunger);
        StepSecs(10.0f);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        EXPECT_EQ(engine::Time::time, game_time) << "the game ran on behind the lose screen";
        EXPECT_EQ(Stat(StatType::hunger), hunger);

        // A refused resurrection leaves it held too.
        ASSERT_TRUE(Tap("Screens/LoseScreen/ResurrectButton", kDt));
        StepSecs(5.0f);
        EXPECT_EQ(engine::Time::time, game_time);
        EXPECT_TRUE(LoseScreenShown());

        // Restart: the next round starts from a fresh game scene, running.
        ASSERT_TRUE(Tap("Screens/LoseScreen/RestartButton", kDt));
        Step(2, kDt);
        ASSERT_NO_FATAL_FAILURE(TakeTheNewScene());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(LoseScreenShown());
    }
}

TEST_F(WhaleSurvival, ResurrectionCostsAFifthOfGoldExperienceAndStatLevels) {
    StaticData::GoldCurrent = 103;
    StaticData::PlayerLevel = 3;
    StaticData::GoldTotal = 50;  // 280 in all
    for (auto& [type, level] : StaticData::StatLevels)
        level = 5;
    Place({30, -20, 40}, 90.0f);
    stats->SetCurrentValue(StatType::energy, 7);
    whale->TakeDamege(1000, nullptr);
    ASSERT_TRUE(LoseScreenShown());
    EXPECT_TRUE(whale->canRessurect);
    EXPECT_EQ(Interstitials(), 0);

    ASSERT_TRUE(Tap("Screens/LoseScreen/ResurrectButton", kDt));
    EXPECT_FALSE(LoseScreenShown());
    EXPECT_EQ(StaticData::GoldCurrent, 82);
    EXPECT_EQ(StaticData::PlayerLevel, 2);
    EXPECT_EQ(StaticData::GoldTotal, 124);
    EXPECT_EQ(StaticData::ExperienceWhole(), 224);
    for (const auto& [type, level] : StaticData::StatLevels)
        EXPECT_EQ(level, 4) << static_cast<int>(type);
    EXPECT_EQ(Get<engine::Text>("HUD/Gold")->text, "82");
    for (StatType type : {StatType::health, StatType::energy, StatType::hunger, StatType::water})
        EXPECT_EQ(Stat(type), stats->GetMaxValue(type));
    EXPECT_EQ(stats->GetMaxValue(StatType::health), 100) << "maxima stay until the next start";
    EXPECT_EQ(Position(), (engine::Vector3{0, -1.5f, 0})) << "back at the start";
    EXPECT_EQ(Interstitials(), 1);
    ads->ReportInterstitialHidden(ads->calls.back().ad_unit_id);
    Step(1, kDt);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// The lose screen's ways on, pressed as a player does: Restart starts the sea again and Menu
// leads to the menu, whose Continue comes back; either way the progress of the dead whale is kept
// (its gold, level and experience, and the mission).
TEST_F(WhaleSurvival, TheLoseScreensRestartAndMenuKeepTheProgress) {
    struct Way {
        const char* name;
        std::vector<const char*> taps;  // after the lose screen's own button
    };
    const Way ways[] = {{"RestartButton", {}}, {"MenuButton", {"Canvas/ContinueButton"}}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StaticData::GoldCurrent = 3;
        StaticData::PlayerLevel = 2;
        StaticData::GoldTotal = 40;
        const int32_t mission = StaticData::MissionLevel;
        const int asked = Interstitials();
        whale->TakeDamege(1000, nullptr);
        ASSERT_TRUE(LoseScreenShown());
        if (Interstitials() > asked) {
            ads->ReportInterstitialHidden(ads->calls.back().ad_unit_id);
            Step(1, kDt);
        }
        ASSERT_TRUE(Tap(std::string("Screens/LoseScreen/") + way.name, kDt));
        Step(2, kDt);
        for (const char* tap : way.taps) {
            ASSERT_NE(Find(tap), nullptr) << "the next scene has no " << tap;
            ASSERT_TRUE(Tap(tap, kDt));
            Step(2, kDt);
        }
        ASSERT_NO_FATAL_FAILURE(TakeTheNewScene());
        EXPECT_FALSE(LoseScreenShown());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_EQ(StaticData::GoldCurrent, 3);
        EXPECT_EQ(StaticData::PlayerLevel, 2);
        EXPECT_EQ(StaticData::GoldTotal, 40);
        EXPECT_EQ(StaticData::MissionLevel, mission);
        EXPECT_EQ(engine::KeyValueStore::Default().GetInt("GoldCurrent"), 3) << "not saved";
        EXPECT_EQ(Stat(StatType::health), stats->GetMaxValue(StatType::health));
    }
}

TEST_F(WhaleSurvival, WithoutFiveGoldOrFiveExperienceTheResurrectionIsRefused) {
    struct Case {
        int32_t gold;
        int32_t experience;  // at level 1
        bool allowed;
    };
    const Case cases[] = {{4, 300, false}, {100, 4, false}, {5, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.experience) + " xp");
        StaticData::PlayerLevel = 1;
        StaticData::GoldCurrent = c.gold;
        StaticData::GoldTotal = c.experience;
        const int asked = Interstitials();
        Biter shark;
        whale->TakeDamege(1000, &shark);
        EXPECT_EQ(Interstitials() - asked, c.allowed ? 0 : 1);
        if (Interstitials() > asked) {
            // The player closes the ad that covers the lose screen.
            ads->ReportInterstitialHidden(ads->calls.back().ad_unit_id);
            Step(1, kDt);
        }
        Find("Screens/LoseScreen/RefusalPopup")->SetActive(false);
        ASSERT_TRUE(Tap("Screens/LoseScreen/ResurrectButton", kDt));
        if (c.allowed) {
            EXPECT_FALSE(LoseScreenShown());
        } else {
            EXPECT_TRUE(LoseScreenShown());
            EXPECT_EQ(engine::Time::timeScale, 0.0f);
            EXPECT_TRUE(Find("Screens/LoseScreen/RefusalPopup")->activeSelf());
            EXPECT_EQ(Get<engine::Text>("Screens/LoseScreen/RefusalPopup")->text,
                      PlayerController::kRessurectionRefusalText);
            EXPECT_EQ(StaticData::GoldCurrent, c.gold) << "nothing was charged";
            // The lose screen's restart, for the next case.
            ASSERT_TRUE(Tap("Screens/LoseScreen/RestartButton", kDt));
            Step(2, kDt);
            ASSERT_NO_FATAL_FAILURE(TakeTheNewScene());
        }
    }
}

TEST_F(WhaleSurvival, AnUpgradeRaisesTheMaximumAndRefillsAndTheBarsFollowTheStats) {
    stats->SetCurrentValue(StatType::energy, 50);
    auto* bar = Get<Indicator>("HUD/Bars/Energy");
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_FLOAT_EQ(Get<engine::Image>("HUD/Bars/Energy/Fill")->fillAmount, 0.5f);
    StaticData::StatLevels[StatType::energy] = 3;
    whale->StatIncreased(StatType::energy);
    EXPECT_EQ(stats->GetMaxValue(StatType::energy), 140);
    EXPECT_EQ(Stat(StatType::energy), 140);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

}  // namespace
}  // namespace pelagic::testing
