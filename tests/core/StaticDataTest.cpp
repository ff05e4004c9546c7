// The progress store: first start, loading and saving the keys, play time, gold and levels, the
// herd's caps, and the inventory file with its damaged and missing cases.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "FakeInventory.h"
#include "NrbfFixtures.h"
#include "core/StaticData.h"
#include "core/save/InventoryFile.h"
#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "tests/testkit/GameTest.h"

namespace pelagic {
namespace {

using testing::FakeInventory;
using testing::NrbfFixture;
using testing::ReadFile;

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Default();
}

// Replaces the whole content of the file. Binary mode keeps the bytes as given, and an empty
// string leaves an empty file, which is one of the damaged cases below.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

ItemList Items(std::initializer_list<std::pair<int32_t, ResType>> items) {
    ItemList list;
    for (auto [amount, kind] : items)
        list.Add(MakeItem(amount, kind));
    return list;
}

// An empty prefix matches every entry, which the read-only test uses to list a whole folder. The
// order of the result is whatever the directory iterator gives.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix))
            out.push_back(entry.path());
    }
    return out;
}

class StaticDataTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Values a previous scene could have left; every start must replace them.
        StaticData::GoldCurrent = 777;
        StaticData::GoldTotal = 55;
        StaticData::PlayerLevel = 9;
        StaticData::MissionLevel = 4;
        StaticData::HigestLevel = 3;
        StaticData::TutorialCompleted = false;
        StaticData::gameFinished = true;
        StaticData::secondsInGame = 0;
        StaticData::sessionDuration = 0.0f;
        // The fake stands in for the scene's inventory. Its set_calls counter tells the tests
        // whether a list from the file replaced playerItems, or whether the scene's own list was
        // kept.
        inventory_ = FakeInventory::CreateRegistered();
        inventory_->playerItems = Items({{3, ResType::TEST}, {1, ResType::QuestRope}});
    }

    std::filesystem::path DataFile() const { return dataDir() / "Data.dat"; }
    // A saved game: the store knows "GoldCurrent".
    void MarkSavedGame() { Store().SetInt("GoldCurrent", 500); }
    // The list the file holds now.
    ItemList FileList() const {
        // A file that cannot be read fails the test here and yields an empty list, so the caller's
        // comparison still runs.
        auto loaded = NrbfReader::ReadItemList(ReadFile(DataFile()));
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? loaded.value().list : ItemList();
    }
    // What a fresh process would find in the store's file.
    std::optional<int32_t> FlushedInt(const std::string& key) const {
        // A second store opened on the same file sees what was flushed, not what the default store
        // holds in memory. An absent key gives nullopt, which keeps "never written" apart from a
        // stored 0.
        engine::KeyValueStore reopened(dataDir() / "progress.sqlite");
        if (!reopened.HasKey(key))
            return std::nullopt;
        return reopened.GetInt(key, -12345);
    }

    FakeInventory* inventory_ = nullptr;
};

// Compares the lists through the writer's bytes, so two lists count as the same when they would be
// saved as the same file.
void ExpectSameList(const ItemList& a, const ItemList& b) {
    EXPECT_EQ(NrbfWriter::WriteItemList(a), NrbfWriter::WriteItemList(b));
}

TEST_F(StaticDataTest, FirstStartWritesDefaultsAndTheFileAtOnce) {
    struct Case {
        std::optional<int32_t> stored_tutorial;
        bool tutorial;
    };
    // The tutorial flag is the one stored key that a first start respects. Only the value 1 reads
    // as true: an absent key and a stored 2 both give false, and the flag is then written back as
    // 0.
    for (const Case c : {Case{std::nullopt, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored_tutorial.value_or(-1));
        // Each round needs a store without "GoldCurrent" and no inventory file, otherwise the
        // previous round's Init would make this one look like a saved game. The tutorial key set
        // below does not change that.
        Store().DeleteAll();
        ASSERT_TRUE(Store().Flush().ok());
        std::filesystem::remove(DataFile());
        if (c.stored_tutorial)
            Store().SetInt("TutorialCompleted", *c.stored_tutorial);
        // The previous round left 0 here, so a wrong value is put back to prove that Init replaces
        // it.
        StaticData::GoldCurrent = 777;

        StaticData::Init(0);

        EXPECT_EQ(StaticData::GoldCurrent, 0);
        EXPECT_EQ(StaticData::GoldTotal, 0);
        EXPECT_EQ(StaticData::ExperienceWhole(), 0);
        EXPECT_EQ(StaticData::PlayerLevel, 1);
        EXPECT_EQ(StaticData::MissionLevel, 1);
        EXPECT_EQ(StaticData::HigestLevel, 45);
        EXPECT_EQ(StaticData::secondsInGame, 0);
        EXPECT_FALSE(StaticData::gameFinished);
        EXPECT_EQ(StaticData::TutorialCompleted, c.tutorial);
        for (StatType stat :
             {StatType::health, StatType::energy, StatType::hunger, StatType::water}) {
            EXPECT_EQ(StaticData::StatLevels.at(stat), 1);
        }
        // Already on disk, not just in memory.
        EXPECT_EQ(FlushedInt("GoldCurrent"), 0);
        EXPECT_EQ(FlushedInt("PlayerLevel"), 1);
        EXPECT_EQ(FlushedInt("HigestLevel"), 45);
        EXPECT_EQ(FlushedInt("WaterLevel"), 1);
        EXPECT_EQ(FlushedInt("TutorialCompleted"), c.tutorial ? 1 : 0);
        ASSERT_TRUE(std::filesystem::exists(DataFile()));
        ExpectSameList(FileList(), inventory_->playerItems);
        // The file is written from the scene's list, not read.
        EXPECT_EQ(inventory_->set_calls, 0);
    }
}

TEST_F(StaticDataTest, ASavedGameLoadsEveryKey) {
    MarkSavedGame();
    Store().SetInt("GoldTotal", 40);
    Store().SetInt("PlayerLevel", 6);
    Store().SetInt("HigestLevel", 45);
    Store().SetInt("MissionLevel", 12);
    Store().SetInt("TutorialCompleted", 2);  // only 1 is true
    Store().SetInt("AllyCount", 1);
    Store().SetInt("ChildCount", 2);
    Store().SetInt("HealthLevel", 3);
    Store().SetInt("EnergyLevel", 4);
    Store().SetInt("HungerLevel", 5);
    Store().SetInt("WaterLevel", 6);
    Store().SetInt("gameFinished", 1);
    Store().SetString("secondsInGame", "3600");
    // Pending time from before the load must be discarded, not added: the total stays at the
    // stored 3600 instead of becoming 3609.
    StaticData::sessionDuration = 9.0f;

    StaticData::Init(0);

    EXPECT_EQ(StaticData::GoldCurrent, 500);
    EXPECT_EQ(StaticData::GoldTotal, 40);
    EXPECT_EQ(StaticData::PlayerLevel, 6);
    EXPECT_EQ(StaticData::MissionLevel, 12);
    EXPECT_FALSE(StaticData::TutorialCompleted);
    EXPECT_EQ(StaticData::ally_info.AllyCount(), 1);
    EXPECT_EQ(StaticData::ally_info.ChildCount(), 2);
    EXPECT_EQ(StaticData::StatLevels.at(StatType::hunger), 5);
    // The stored water level of 6 gives 80 + 20 * 6 = 200.
    EXPECT_EQ(StaticData::GetStatValue(StatType::water), 200);
    EXPECT_TRUE(StaticData::gameFinished);
    EXPECT_EQ(StaticData::secondsInGame, 3600);
    EXPECT_EQ(StaticData::sessionDuration, 0.0f);
    // No file yet: it is written from the scene's list.
    EXPECT_EQ(inventory_->set_calls, 0);
    ExpectSameList(FileList(), inventory_->playerItems);
}

TEST_F(StaticDataTest, PlayTimeLoadsAsZeroUnlessItParses) {
    struct Case {
        std::optional<std::string> text;
        int64_t seconds;
    };
    // The text must be a whole decimal number that fits in 64 bits. Signs and surrounding blanks
    // are accepted, while a fraction, a hex prefix or other text gives 0. 9223372036854775808 is
    // one above INT64_MAX and also gives 0 instead of being clamped to the maximum.
    const Case cases[] = {
        {std::nullopt, 0}, {"", 0},
        {"junk", 0},       {"12.5", 0},
        {"0x10", 0},       {"9223372036854775808", 0},
        {"42", 42},        {" -7 ", -7},
        {"+12", 12},       {"9223372036854775807", INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(missing)"));
        // Clears the text of the previous round, which the missing case would otherwise read.
        Store().DeleteAll();
        MarkSavedGame();
        if (c.text)
            Store().SetString("secondsInGame", *c.text);
        // A nonzero start value shows that text which does not parse sets the total to 0 and does
        // not merely leave it alone.
        StaticData::secondsInGame = 99;
        StaticData::Load();
        EXPECT_EQ(StaticData::secondsInGame, c.seconds);
    }
    // A number stored as an integer is not the text the key holds.
    Store().SetInt("secondsInGame", 30);
    StaticData::Load();
    EXPECT_EQ(StaticData::secondsInGame, 0);
}

TEST_F(StaticDataTest, PendingPlayTimeFoldsInWholeSecondsAtEverySave) {
    StaticData::Init(3);
    StaticData::secondsInGame = 100;
    // Saving adds the whole seconds and drops the fraction: 100 + 12 = 112, and the pending 0.9 is
    // not carried over to the next save.
    StaticData::sessionDuration = 12.9f;
    StaticData::Save();
    EXPECT_EQ(StaticData::secondsInGame, 112);
    EXPECT_EQ(StaticData::sessionDuration, 0.0f);
    EXPECT_EQ(Store().GetString("secondsInGame"), "112");

    // Less than a full second adds nothing, so the total stays at 112.
    StaticData::sessionDuration = 0.99f;
    StaticData::Save();
    EXPECT_EQ(StaticData::secondsInGame, 112);

    // A default start keeps the pending time and folds it into the new total.
    Store().DeleteAll();
    // The store no longer knows "GoldCurrent", so Init takes the first-start path. The old total
    // of 112 is reset to 0 before the whole part of 5.5 is added, which leaves 5.
    StaticData::sessionDuration = 5.5f;
    StaticData::Init(0);
    EXPECT_EQ(StaticData::secondsInGame, 5);
}

TEST_F(StaticDataTest, StartingAtAMissionGivesFreshProgressAndIgnoresTheFile) {
    // Both kinds of saved progress are planted, the gold key and an inventory file with other
    // items. A nonzero mission number must make Init pass over both and overwrite the file with
    // the scene's list.
    MarkSavedGame();
    WriteBytes(DataFile(), ReadFile(NrbfFixture("three_added.bin")));
    // Play time is the value that outlives this kind of start, whereas a first start with mission
    // 0 resets it. Nothing is pending after SetUp, so the total stays at exactly 50.
    StaticData::secondsInGame = 50;
    StaticData::Init(7);
    EXPECT_EQ(StaticData::MissionLevel, 7);
    EXPECT_EQ(StaticData::GoldCurrent, 0);
    EXPECT_EQ(StaticData::PlayerLevel, 1);
    EXPECT_EQ(StaticData::HigestLevel, 45);
    EXPECT_TRUE(StaticData::TutorialCompleted);
    EXPECT_EQ(StaticData::secondsInGame, 50);
    EXPECT_EQ(inventory_->set_calls, 0);
    ExpectSameList(FileList(), inventory_->playerItems);
    EXPECT_EQ(FlushedInt("MissionLevel"), 7);
}

TEST_F(StaticDataTest, AddGoldGainsAtMostOneLevelPerCall) {
    struct Case {
        int32_t level, total, value;
        int32_t want_level, want_total;
    };
    // A level is gained when the total exceeds the current level's entry, and that entry is then
    // subtracted. Level 1 needs 100, so 80 + 30 = 110 leaves 10. Level 2 needs 130, so 900 becomes
    // 770 even when 0 is added. From level 32 on each level needs 100000: 99999 + 2 leaves 1 and
    // gives level 33.
    const Case cases[] = {
        {1, 80, 30, 2, 10},    // past 100
        {1, 70, 30, 1, 100},   // exactly at the threshold: no level
        {1, 70, 31, 2, 1},     // one more point
        {1, 0, 1000, 2, 900},  // one level only; the surplus stays
        {2, 900, 0, 3, 770},   // ... and is tested again at the next call
        {32, 99999, 2, 33, 1},
        {40, 0, 100001, 41, 1},  // past the table each level needs its last entry
    };
    StaticData::Init(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " total " << c.total << " +" << c.value);
        // The state is set directly, so the cases do not depend on each other. Nothing here calls
        // Save, so the flushed values checked below prove that AddGold saves by itself.
        StaticData::PlayerLevel = c.level;
        StaticData::GoldTotal = c.total;
        StaticData::GoldCurrent = 10;
        StaticData::AddGold(c.value);
        EXPECT_EQ(StaticData::PlayerLevel, c.want_level);
        EXPECT_EQ(StaticData::GoldTotal, c.want_total);
        EXPECT_EQ(StaticData::GoldCurrent, 10 + c.value);
        EXPECT_EQ(FlushedInt("GoldCurrent"), 10 + c.value);
        EXPECT_EQ(FlushedInt("PlayerLevel"), c.want_level);
    }
    // The wallet does not wrap around.
    StaticData::GoldCurrent = INT32_MAX - 1;
    StaticData::AddGold(5);
    EXPECT_EQ(StaticData::GoldCurrent, INT32_MAX);
}

TEST_F(StaticDataTest, ExperienceArithmetic) {
    StaticData::Init(1);
    // Level 3 begins after 100 + 130 = 230 points, so 50 on the level make 280 in all.
    // ExperienceOnLevel takes the same 230 off again and relies on PlayerLevel to know how much
    // that is.
    StaticData::PlayerLevel = 3;
    StaticData::GoldTotal = 50;
    EXPECT_EQ(StaticData::ExperienceWhole(), 280);
    EXPECT_EQ(StaticData::ExperienceOnLevel(280), 50);

    // Summed in 64 bits so that the addition cannot wrap. The call below narrows to int32_t, so
    // the sum plus 100001 has to fit there as well.
    int64_t whole_table = 0;
    for (int32_t entry : StaticData::GoldToLevel)
        whole_table += entry;
    // Each threshold is tested on both sides, because reaching it exactly does not yet give the
    // level: 230 is still level 2 and 231 is level 3. Negative experience counts as level 1. Past
    // the table another level comes after each 100000 points.
    const struct {
        int64_t experience;
        int32_t level;
    } cases[] = {
        {0, 1},
        {100, 1},
        {101, 2},
        {230, 2},
        {231, 3},
        {280, 3},
        {-5, 1},
        {whole_table, 32},
        {whole_table + 1, 33},
        {whole_table + 100000, 33},
        {whole_table + 100001, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        EXPECT_EQ(StaticData::LevelFromExperience(static_cast<int32_t>(c.experience)), c.level);
    }
    // The inverse: the whole experience at the start of level n belongs to level n.
    for (int32_t level = 1; level <= 40; ++level) {
        StaticData::PlayerLevel = level;
        StaticData::GoldTotal = 0;
        // With nothing gained on the level, the whole experience equals the threshold, which still
        // counts for the level below. At level 3 it is 230, which maps back to 2, while 231 maps
        // to 3. Level 1 has no level below it, hence the max. Running to 40 also covers levels
        // past the end of the table.
        const int32_t whole = StaticData::ExperienceWhole();
        EXPECT_EQ(StaticData::LevelFromExperience(whole), std::max(1, level - 1)) << level;
        EXPECT_EQ(StaticData::LevelFromExperience(whole + 1), level) << level;
        EXPECT_EQ(StaticData::ExperienceOnLevel(whole + 7), 7) << level;
    }
}

TEST_F(StaticDataTest, StatValuesAndUpgradePricesFollowTheStatLevel) {
    StaticData::Init(1);
    // The stat value and the price both grow by a fixed step: level 1 gives 100 at a price of 200,
    // and level 10 gives 280 at a price of 1100.
    for (int32_t level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        StaticData::StatLevels[StatType::energy] = level;
        EXPECT_EQ(StaticData::GetStatValue(StatType::energy), 80 + 20 * level);
        EXPECT_EQ(StaticData::GetUpgradePrice(StatType::energy), 100 + 100 * level);
    }
    // Past the table and below it there is no entry of its own.
    StaticData::StatLevels[StatType::energy] = 11;
    EXPECT_EQ(StaticData::GetUpgradePrice(StatType::energy), 1100);
    StaticData::StatLevels[StatType::energy] = 0;
    EXPECT_EQ(StaticData::GetUpgradePrice(StatType::energy), 200);
    EXPECT_EQ(StaticData::GetStatValue(StatType::energy), 80);
}

TEST_F(StaticDataTest, HerdCapsFollowThePlayerLevel) {
    StaticData::Init(1);
    struct Case {
        int32_t level, allies, children;
        bool ally_allowed, child_allowed;
        int32_t next_ally, next_child;
    };
    // Whether another animal is allowed compares the count with the cap at this player level,
    // while the next unlock depends on the level alone. At level 10 with no calf yet, one is
    // allowed and the next unlock reads 20. Past the last unlock the answer stays at that one, 35
    // for allies and 30 for children.
    const Case cases[] = {
        {4, 0, 0, false, false, 5, 10},   {5, 0, 0, true, false, 15, 10},
        {5, 1, 0, false, false, 15, 10},  {10, 1, 0, false, true, 15, 20},
        {29, 3, 2, false, false, 35, 30}, {30, 3, 2, false, true, 35, 30},
        {35, 3, 3, true, false, 35, 30},  {99, 4, 3, false, false, 35, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticData::PlayerLevel = c.level;
        // AllyInfo reads PlayerLevel when it is asked, so the level may be changed without another
        // Init, as the capacity checks further down do.
        StaticData::ally_info.Init(c.allies, c.children);
        EXPECT_EQ(StaticData::ally_info.AllyAllowed(), c.ally_allowed);
        EXPECT_EQ(StaticData::ally_info.ChildAllowed(), c.child_allowed);
        EXPECT_EQ(StaticData::ally_info.NextAllyLevel(), c.next_ally);
        EXPECT_EQ(StaticData::ally_info.NextChildLevel(), c.next_child);
    }
    StaticData::PlayerLevel = 29;
    EXPECT_EQ(StaticData::ally_info.ChildCapacity(), 2);
    StaticData::PlayerLevel = 30;
    EXPECT_EQ(StaticData::ally_info.ChildCapacity(), 3);

    // Init sets the counters quietly; the setters save everything.
    StaticData::ally_info.Init(3, 1);
    // The count of 3 must not have reached the disk.
    EXPECT_NE(FlushedInt("AllyCount"), 3);
    StaticData::ally_info.AllyCount(2);
    EXPECT_EQ(FlushedInt("AllyCount"), 2);
    StaticData::ally_info.ChildCount(2);
    EXPECT_EQ(FlushedInt("ChildCount"), 2);
}

TEST_F(StaticDataTest, TheFilesListReplacesTheScenesWithoutEmptyEntries) {
    MarkSavedGame();
    WriteBytes(DataFile(), ReadFile(NrbfFixture("nulls_run_middle.bin")));
    StaticData::Init(0);
    // The list is handed over once, after the empty entries are gone, so the inventory does not
    // see them.
    ASSERT_EQ(inventory_->set_calls, 1);
    const ItemList& list = inventory_->playerItems;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0]->amount, 1);
    EXPECT_EQ(list[1]->resType, ResType::SideQuestFishingNet);
    EXPECT_EQ(list[2]->amount, 3);
    // Three items remain in a list with room for eight, so dropping entries does not shrink the
    // capacity. The two dropped entries together raise the version by one, not by one each.
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.version(), 6);  // the file's 5, and one for the removal
    EXPECT_TRUE(LogContains("2 empty entries dropped"));

    // Kinds without a name are kept as their numbers.
    WriteBytes(DataFile(), ReadFile(NrbfFixture("restype_edges.bin")));
    // Reads the inventory file alone, without loading the keys again as Init would.
    StaticData::LoadBinaryFile();
    ASSERT_EQ(inventory_->playerItems.Count(), 3);
    EXPECT_EQ(static_cast<int32_t>(inventory_->playerItems[2]->resType), 99);
}

TEST_F(StaticDataTest, ADamagedFileIsKeptAsideAndAGoodOneWrittenAtTheNextSave) {
    const std::string good = ReadFile(NrbfFixture("three_added.bin"));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases fail in different ways: bytes that are no such format, a valid start that breaks
    // off half-way, a readable file that holds something other than a list, and no bytes at all.
    const Case cases[] = {
        {"random bytes", "\x13\x37 whale song \xff\xfe"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a list", ReadFile(NrbfFixture("other_string.bin"))},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a folder of its own, whose store has never committed an inventory (one
        // that has restores the file from it: see the shared-commit tests).
        const std::filesystem::path folder = dataDir() / c.name;
        std::filesystem::create_directories(folder);
        // From here on the store and the inventory file both live in the case's own folder, which
        // is why the saved game is marked after this call.
        engine::DataFolder::Override(folder);
        const std::filesystem::path data_file = folder / "Data.dat";
        // The previous case logged the same message, which would satisfy the check below.
        engine::Log::ClearLines();
        MarkSavedGame();
        WriteBytes(data_file, c.bytes);
        // A list unlike the one in the good fixture, so it can be told apart from anything
        // salvaged out of the cut file.
        const ItemList scene = Items({{8, ResType::TEST3}});
        inventory_->playerItems = scene;
        inventory_->set_calls = 0;

        StaticData::Init(0);

        EXPECT_EQ(inventory_->set_calls, 0);
        ExpectSameList(inventory_->playerItems, scene);
        // The damaged file is moved, not copied, and Init puts nothing in its place. A new file
        // appears with the next save and holds the scene's list.
        EXPECT_FALSE(std::filesystem::exists(data_file));
        const auto asides = FilesStartingWith(folder, "Data.dat.corrupt-");
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_EQ(ReadFile(asides[0]), c.bytes);
        EXPECT_TRUE(LogContains("inventory file damaged, kept as"));

        StaticData::Save();
        auto written = NrbfReader::ReadItemList(ReadFile(data_file));
        ASSERT_TRUE(written) << written.error();
        ExpectSameList(written.value().list, scene);
    }
}

TEST_F(StaticDataTest, TwoDamagedFilesInOneSecondAreBothKept) {
    MarkSavedGame();
    WriteBytes(DataFile(), "first");
    StaticData::Init(0);
    // The first Init moved its file away, so this one is written fresh and moved in turn. If both
    // got the same name, the second would replace the first.
    WriteBytes(DataFile(), "second");
    StaticData::Init(0);
    const auto asides = FilesStartingWith(dataDir(), "Data.dat.corrupt-");
    ASSERT_EQ(asides.size(), 2u);
    // Directory order is not fixed, so the check is that the contents differ, not which comes
    // first.
    EXPECT_NE(ReadFile(asides[0]), ReadFile(asides[1]));
}

TEST_F(StaticDataTest, WithoutAnInventoryTheFileIsLeftAsItIs) {
    StaticData::Init(1);
    const std::string before = ReadFile(DataFile());
    // The fake object still exists after this and its list is changed, so a save that still
    // reached it would alter the file. The keys must be saved all the same, as the gold shows.
    StaticData::RegisterInventory({});
    inventory_->playerItems.Add(MakeItem(1, ResType::TEST));
    StaticData::AddGold(5);
    EXPECT_EQ(ReadFile(DataFile()), before);
    EXPECT_EQ(FlushedInt("GoldCurrent"), 5);
}

// Runs `body` where `folder` cannot be written: as an unprivileged user in a child process when
// this one is root (root writes anywhere), else with the folder's write bits taken away. Returns
// what the body printed, or a text starting with "failed" when it could not run.
std::string WithReadOnlyFolder(const std::filesystem::path& folder,
                               const std::function<std::string()>& body) {
    if (::geteuid() != 0) {
        // Removing the write bits keeps new files from being created in the folder. The owner's
        // bit is given back once the body is done.
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        std::string out = body();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        return out;
    }
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return "failed: no pipe";
    // The child works on a copy of this process's memory, so whatever the body changes in
    // StaticData stays there. The text sent through the pipe is all that the parent learns.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        constexpr uid_t kNobody = 65534;
        // The group has to be changed first: once setuid has given up root, setgid would be
        // refused.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(4);
        const std::string out = body();
        // The child leaves through _exit, which skips the exit handlers and buffered output
        // inherited from the test program. The codes 4 and 5 tell a failed change of user from a
        // failed write.
        if (::write(pipe_fds[1], out.data(), out.size()) < 0)
            ::_exit(5);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string out;
    char buffer[256];
    // Reading ends when no write end is open any more, which is why the parent closes its own copy
    // first. Draining the pipe before waiting also keeps a child with much output from blocking
    // forever.
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The number reported is the raw wait status, not the exit code: on Linux an exit code of 4
    // shows as 1024.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "failed: the unprivileged child ended with " + std::to_string(status);
    return out;
}

// Issue 19, fault 12: a save folder that cannot be written (a read-only medium, a backup
// restored read-only) still shows the player's game, and the run writes nothing.
TEST_F(StaticDataTest, AReadOnlyFolderShowsTheSavedGameAndWritesNothing) {
    const std::filesystem::path folder = dataDir() / "read-only";
    std::filesystem::create_directories(folder);
    {
        // The inner scope closes the store before the files' permissions change and before the
        // child opens the same database.
        engine::KeyValueStore store(folder / "progress.sqlite");
        store.SetInt("GoldCurrent", 777);
        store.SetInt("MissionLevel", 50);
        store.SetInt("PlayerLevel", 3);
        store.SetString("secondsInGame", "3600");
        ASSERT_TRUE(store.Flush().ok());
    }
    ASSERT_TRUE(InventoryFile::Save(Items({{2, ResType::QuestRope}}), folder / "Data.dat").ok());
    // Readable by everyone, writable by nobody but the owner.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    }
    // Another user needs the execute bit on the parent folder to reach anything below it. Without
    // it the child could not open the saved game at all.
    std::filesystem::permissions(dataDir(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const auto before = FilesStartingWith(folder, "");

    const std::string seen = WithReadOnlyFolder(folder, [&] {
        engine::DataFolder::Override(folder / "elsewhere");
        engine::DataFolder::Override(folder);
        // Emptied so that the one item counted below can only have come from the file.
        inventory_->playerItems = ItemList();
        StaticData::Init(0);
        StaticData::AddGold(5);
        return fmt::format("gold {} mission {} items {} problem {}", StaticData::GoldCurrent,
                           StaticData::MissionLevel, inventory_->playerItems.Count(),
                           StaticData::SaveProblem().empty() ? "none" : "shown");
    });
    // The stored 777 plus the 5 just added make 782, so play goes on in memory although the save
    // fails, and SaveProblem has a text to show.
    EXPECT_EQ(seen, "gold 782 mission 50 items 1 problem shown");
    EXPECT_EQ(FilesStartingWith(folder, ""), before) << "the read-only run wrote files";
}

}  // namespace
}  // namespace pelagic
