/*
 * Checks that a write to a player stat is clamped between 0 and the stat's maximum, stored, and
 * then announced once through OnValueChanged. Listen points a global at the stats under test and
 * subscribes Record, which logs each announcement together with what the stats hold at that
 * moment. Tests that prepare a starting value write it before Listen or clear the log afterwards,
 * so that only the write under test is counted. The remaining cases cover changing a maximum, the
 * two constructors, stats without an entry, and a listener that writes again while it is being
 * called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "player/PlayerStats.h"

namespace {

using pelagic::PlayerStats;
using pelagic::StatType;

// What OnValueChanged reported, and what the stats held while the listener ran.
struct Report {
    StatType type;
    int32_t value;
    // Equal to the reported value only if the stats store a write before they announce it.
    int32_t seen_in_stats;
};
// The listeners are plain functions without an object of their own, so the log and the stats they
// read have to be global.
std::vector<Report> g_reports;
const PlayerStats* g_stats = nullptr;

// The -1 stands for no stats being set. It cannot be mistaken for a stored value, since writes are
// clamped at 0.
void Record(StatType type, int32_t value) {
    g_reports.push_back({type, value, g_stats != nullptr ? g_stats->GetCurrentValue(type) : -1});
}

// A listener that writes again from inside the callback, as a refill on death would.
void RefillOnZero(StatType type, int32_t value) {
    // The test for 0 also ends the recursion: the nested write announces 100, which does not
    // match, so no third write follows.
    if (type == StatType::health && value == 0) {
        const_cast<PlayerStats*>(g_stats)->SetCurrentValue(StatType::health, 100);
    }
}

class PlayerStatsTest : public ::testing::Test {
protected:
    void SetUp() override { g_reports.clear(); }
    // The stats are local to each test body and are gone by now, so the pointer is cleared before
    // it can dangle into the next test.
    void TearDown() override { g_stats = nullptr; }
    void Listen(PlayerStats& stats) {
        g_stats = &stats;
        stats.OnValueChanged.Subscribe(engine::Delegate<StatType, int32_t>::Function<&Record>());
    }
};

// One write applied to the hunger stat, with the value it must leave behind. The same number is
// expected from the getter, from the indexer and in the report.
struct WriteCase {
    const char* name;
    int32_t start;  // current value before the write; the maximum is 100
    std::function<void(PlayerStats&)> write;
    int32_t expected;
};

TEST_F(PlayerStatsTest, EveryWriteIsClampedAndAnnouncedOnceWithTheStoredValue) {
    // Clamping works on the true sum: 20 - 30 gives 0 and 20 + 500 gives 100. The row that adds
    // the largest int32_t to 100 goes past the range of the type, so a sum that wrapped round to a
    // negative number would end at 0 instead of 100.
    const WriteCase cases[] = {
        {"AddValue below 0", 20, [](PlayerStats& s) { s.AddValue(StatType::hunger, -30); }, 0},
        {"AddValue above max", 20, [](PlayerStats& s) { s.AddValue(StatType::hunger, 500); }, 100},
        {"AddValue within", 20, [](PlayerStats& s) { s.AddValue(StatType::hunger, 15); }, 35},
        {"AddValue of the largest amount", 100,
         [](PlayerStats& s) { s.AddValue(StatType::hunger, std::numeric_limits<int32_t>::max()); },
         100},
        {"AddValue of the smallest amount", 5,
         [](PlayerStats& s) { s.AddValue(StatType::hunger, std::numeric_limits<int32_t>::min()); },
         0},
        {"indexer write above max", 20, [](PlayerStats& s) { s[StatType::hunger] = 150; }, 100},
        {"indexer write below 0", 20, [](PlayerStats& s) { s[StatType::hunger] = -4; }, 0},
        {"SetCurrentValue of the same value", 20,
         [](PlayerStats& s) { s.SetCurrentValue(StatType::hunger, 20); }, 20},
        {"Incriment", 20, [](PlayerStats& s) { s.Incriment(StatType::hunger); }, 21},
        {"Incriment at max", 100, [](PlayerStats& s) { s.Incriment(StatType::hunger); }, 100},
        {"Decriment", 20, [](PlayerStats& s) { s.Decriment(StatType::hunger); }, 19},
        {"Decriment at 0", 0, [](PlayerStats& s) { s.Decriment(StatType::hunger); }, 0},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStats stats(100, 100, 100, 100);
        // The starting value is written before the listener is attached and so leaves no report.
        // The clear below removes what the previous row logged.
        stats.SetCurrentValue(StatType::hunger, c.start);
        Listen(stats);
        g_reports.clear();

        c.write(stats);

        EXPECT_EQ(stats.GetCurrentValue(StatType::hunger), c.expected);
        EXPECT_EQ(stats[StatType::hunger], c.expected) << "the indexer reads the current value";
        // One report is expected even where the value does not change, as when 20 is set over 20
        // or a decrement meets 0.
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].type, StatType::hunger);
        EXPECT_EQ(g_reports[0].value, c.expected);
        EXPECT_EQ(g_reports[0].seen_in_stats, c.expected)
            << "a listener reading the stats sees the new value";
        for (StatType other : {StatType::health, StatType::energy, StatType::water}) {
            EXPECT_EQ(stats.GetCurrentValue(other), 100) << "other stats untouched";
        }
    }
}

// A new maximum does not touch the current value, so 80 may stand above a maximum of 50 for a
// while. The next write applies the limit: 80 + 1 = 81 becomes 50, so an increment can lower the
// value.
TEST_F(PlayerStatsTest, LoweringTheMaximumKeepsTheValueUntilTheNextWrite) {
    PlayerStats stats(100, 100, 100, 100);
    stats[StatType::health] = 80;
    Listen(stats);
    g_reports.clear();

    stats.SetMaxValue(StatType::health, 50);
    EXPECT_EQ(stats.GetCurrentValue(StatType::health), 80);
    EXPECT_EQ(stats.GetMaxValue(StatType::health), 50);
    EXPECT_TRUE(g_reports.empty()) << "a new maximum is not a write of the value";

    stats.Incriment(StatType::health);
    EXPECT_EQ(stats.GetCurrentValue(StatType::health), 50);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].value, 50);

    // An upgrade raises the maximum and refills through the indexer.
    stats.SetMaxValue(StatType::health, 120);
    // The maximum has to be raised first; with the old limit of 50 still in place, the write would
    // be cut to 50.
    stats[StatType::health] = stats.GetMaxValue(StatType::health);
    EXPECT_EQ(stats.GetCurrentValue(StatType::health), 120);
}

// Four different numbers are used so that any two swapped arguments would show.
TEST_F(PlayerStatsTest, TheFourMaximaGoToHealthEnergyHungerAndWaterInThatOrder) {
    PlayerStats stats(80, 100, 120, 140);
    const std::pair<StatType, int32_t> expected[] = {{StatType::health, 80},
                                                     {StatType::energy, 100},
                                                     {StatType::hunger, 120},
                                                     {StatType::water, 140}};
    for (const auto& [type, value] : expected) {
        EXPECT_EQ(stats.GetMaxValue(type), value);
        EXPECT_EQ(stats.GetCurrentValue(type), value) << "every stat starts full";
    }
}

// Each number given to the map serves as both the maximum and the starting value.
TEST_F(PlayerStatsTest, TheMapConstructorHoldsOnlyTheStatsItWasGiven) {
    PlayerStats stats({{StatType::health, 120}, {StatType::water, 60}});
    EXPECT_EQ(stats.GetCurrentValue(StatType::health), 120);
    EXPECT_EQ(stats.GetMaxValue(StatType::health), 120);
    EXPECT_EQ(stats.GetCurrentValue(StatType::water), 60);
    EXPECT_EQ(stats.GetMaxValue(StatType::water), 60);
    // The maps are checked with count because reading them by index would create the very entry
    // whose absence is tested.
    EXPECT_EQ(stats.current_values.count(StatType::energy), 0u);
    EXPECT_EQ(stats.current_values.count(StatType::hunger), 0u);
    EXPECT_EQ(stats.max_values.count(StatType::energy), 0u);
    EXPECT_EQ(stats.max_values.count(StatType::hunger), 0u);

    // A stat without an entry reads 0 and takes no writes.
    Listen(stats);
    stats.AddValue(StatType::energy, 10);
    stats[StatType::hunger] = 5;
    stats.Decriment(StatType::energy);
    // Reading through the indexer must not add an entry either, which the next check confirms.
    EXPECT_EQ(stats[StatType::energy], 0);
    EXPECT_EQ(stats.current_values.count(StatType::energy), 0u) << "no entry is made";
    EXPECT_TRUE(g_reports.empty());
}

// The write of -10 is stored as 0 and Record logs 0. RefillOnZero then writes 100 from inside that
// same announcement, and Record logs 100 before the outer write returns. With the listeners
// subscribed the other way round, the nested report would be logged first.
TEST_F(PlayerStatsTest, AListenerThatWritesAgainSeesEachWriteInOrder) {
    PlayerStats stats(100, 100, 100, 100);
    Listen(stats);
    // The death check subscribes after the indicator update: both hear every write, in order.
    stats.OnValueChanged.Subscribe(engine::Delegate<StatType, int32_t>::Function<&RefillOnZero>());
    stats[StatType::health] = -10;
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0].value, 0);
    EXPECT_EQ(g_reports[1].value, 100);
    EXPECT_EQ(stats.GetCurrentValue(StatType::health), 100);
}

}  // namespace
