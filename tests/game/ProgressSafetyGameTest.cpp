// The player's progress against a hostile machine, in the running game: a store locked by another
// program, a lost store beside a good inventory file, an inventory file that fell one save behind
// the store. In each the game must start on what the player really has, and never write defaults
// nobody chose over it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "core/StaticData.h"
#include "core/save/InventoryFile.h"
#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "items/InventoryController.h"
#include "tests/gamekit/GameSceneTest.h"

namespace pelagic {
namespace {

using engine::KeyValueStore;

// A player far into the game: what the store and the inventory file hold before each start.
constexpr int32_t kGold = 777;
constexpr int32_t kMission = 50;
const char* const kPlayTime = "3600";

ItemList PlayersItems() {
    ItemList list;
    list.Add(MakeItem(4, ResType::QuestRope));
    list.Add(MakeItem(2, ResType::TEST3));
    return list;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgressSafetyGameTest : public testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A locked store gives up quickly here; the game's own patience is seconds.
        KeyValueStore::SetOpenPatience(
            {.busy_timeout_ms = 50, .attempts = 2, .retry_wait_ms = 10, .writable_retry_ms = 0});
    }

    // Makes the game's store (re)open on `folder`, as a new start of the game does.
    static void StartOn(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        engine::DataFolder::Override(folder / "elsewhere");
        (void)KeyValueStore::Default();
        engine::DataFolder::Override(folder);
    }

    // Writes the far-in player's store and inventory file into `folder` as the game saves them.
    static void StorePlayer(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        {
            KeyValueStore store(folder / "progress.sqlite");
            store.SetInt("GoldCurrent", kGold);
            store.SetInt("PlayerLevel", 3);
            store.SetInt("MissionLevel", kMission);
            store.SetInt("HigestLevel", 45);
            store.SetInt("TutorialCompleted", 1);
            for (const char* key : {"HealthLevel", "EnergyLevel", "HungerLevel", "WaterLevel"})
                store.SetInt(key, 1);
            store.SetString("secondsInGame", kPlayTime);
            ASSERT_TRUE(store.Flush().ok());
        }
        ASSERT_TRUE(InventoryFile::Save(PlayersItems(), folder / "Data.dat").ok());
    }

    static void ExpectThePlayersProgress(const std::filesystem::path& folder, int32_t gold) {
        KeyValueStore store(folder / "progress.sqlite");
        EXPECT_EQ(store.GetInt("GoldCurrent"), gold);
        EXPECT_EQ(store.GetInt("MissionLevel"), kMission);
        EXPECT_GE(StaticData::ParseSecondsInGame(store.GetString("secondsInGame")), 3600);
        EXPECT_EQ(ReadAll(folder / "Data.dat"), NrbfWriter::WriteItemList(PlayersItems()));
    }

    static int32_t Carried(ResType type) {
        InventoryController* inventory = InventoryController::Instance.get();
        EXPECT_NE(inventory, nullptr);
        int32_t amount = 0;
        if (inventory != nullptr) {
            for (const ItemRef& item : inventory->playerItems) {
                if (item && item->resType == type)
                    amount += item->amount;
            }
        }
        return amount;
    }
};

// Issue 19, fault 1: a store another program holds locked past the wait.
TEST_F(ProgressSafetyGameTest, AStoreLockedAtStartIsNeverWrittenOverByTheDefaults) {
    const std::filesystem::path folder = dataDir() / "locked";
    ASSERT_NO_FATAL_FAILURE(StorePlayer(folder));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "progress.sqlite").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    StartOn(folder);
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    Step(2);
    // The player is told, and nothing of the stored game is touched while it plays on.
    EXPECT_NE(StaticData::SaveProblem(), "");
    engine::Text* popup = Get<engine::Text>("HUD/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text, StaticData::SaveProblem());
    EXPECT_TRUE(Find("HUD/Popup")->activeInHierarchy());
    StaticData::AddGold(5);
    EXPECT_EQ(ReadAll(folder / "Data.dat"), NrbfWriter::WriteItemList(PlayersItems()));

    ExpectThePlayersProgress(folder, kGold);

    // The lock goes: saving resumes from the stored game the player had, gains included.
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    StaticData::AddGold(5);
    engine::Scene::Get().Clear();
    ExpectThePlayersProgress(folder, kGold + 10);

    // And the next start plays on from it.
    StartOn(folder);
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    EXPECT_EQ(StaticData::GoldCurrent, kGold + 10);
    EXPECT_EQ(StaticData::MissionLevel, kMission);
    EXPECT_EQ(StaticData::SaveProblem(), "");
    EXPECT_EQ(Carried(ResType::QuestRope), 4);
}

// Issue 19, fault 2: the store is damaged, empty or gone, the inventory file beside it is good.
TEST_F(ProgressSafetyGameTest, ALostStoreKeepsTheInventoryFileBesideIt) {
    struct Case {
        const char* name;
        std::optional<std::string> store_bytes;  // none: no store file at all
    };
    const Case cases[] = {
        {"damaged", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
        {"empty", std::string()},
        {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dataDir() / c.name;
        ASSERT_NO_FATAL_FAILURE(StorePlayer(folder));
        std::filesystem::remove(folder / "progress.sqlite");
        if (c.store_bytes)
            std::ofstream(folder / "progress.sqlite", std::ios::binary) << *c.store_bytes;
        engine::Log::ClearLines();

        StartOn(folder);
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());

        // A new game (the progress is gone with the store) that still carries the items.
        EXPECT_EQ(StaticData::GoldCurrent, 0);
        EXPECT_EQ(Carried(ResType::QuestRope), 4);
        EXPECT_EQ(Carried(ResType::TEST3), 2);
        auto saved = NrbfReader::ReadItemList(ReadAll(folder / "Data.dat"));
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_EQ(saved.value().list.Count(), 2);
        EXPECT_TRUE(LogContains("holds no saved game")) << "the player's items kept silently";
        engine::Scene::Get().Clear();
    }
}

// Issue 19, fault 7: killed between the store's commit and the file's rename, the file is one
// save behind; the next start brings it up to the store instead of loading the older list.
TEST_F(ProgressSafetyGameTest, AnInventoryFileOneSaveBehindTheStoreIsBroughtUpToIt) {
    const std::filesystem::path folder = dataDir() / "behind";
    std::filesystem::create_directories(folder);
    StartOn(folder);
    ASSERT_NO_FATAL_FAILURE(StartGameScene(kGold));
    InventoryController* inventory = InventoryController::Instance.get();
    ASSERT_NE(inventory, nullptr);
    inventory->playerItems = PlayersItems();
    StaticData::AddGold(1);
    const std::string older = ReadAll(folder / "Data.dat");
    inventory->playerItems.Add(MakeItem(9, ResType::TEST));
    StaticData::AddGold(1);
    const std::string newer = ReadAll(folder / "Data.dat");
    ASSERT_NE(older, newer);
    engine::Scene::Get().Clear();
    // As a kill after the commit and before the rename leaves it.
    std::ofstream(folder / "Data.dat", std::ios::binary | std::ios::trunc) << older;

    StartOn(folder);
    ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    EXPECT_EQ(Carried(ResType::TEST), 9);
    EXPECT_EQ(ReadAll(folder / "Data.dat"), newer);
    EXPECT_EQ(StaticData::GoldCurrent, kGold + 2);
}

// A lost or damaged inventory file is restored from the copy committed with the progress.
TEST_F(ProgressSafetyGameTest, ALostOrDamagedInventoryFileComesBackFromTheStore) {
    for (const char* damage : {"missing", "damaged"}) {
        SCOPED_TRACE(damage);
        const std::filesystem::path folder = dataDir() / damage;
        std::filesystem::create_directories(folder);
        StartOn(folder);
        ASSERT_NO_FATAL_FAILURE(StartGameScene(kGold));
        InventoryController::Instance->playerItems = PlayersItems();
        StaticData::AddGold(1);
        const std::string saved = ReadAll(folder / "Data.dat");
        engine::Scene::Get().Clear();
        std::filesystem::remove(folder / "Data.dat");
        if (std::string(damage) == "damaged")
            std::ofstream(folder / "Data.dat", std::ios::binary) << "\x13\x37 not a list";

        StartOn(folder);
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        EXPECT_EQ(Carried(ResType::QuestRope), 4);
        EXPECT_EQ(ReadAll(folder / "Data.dat"), saved);
        engine::Scene::Get().Clear();
    }
}

}  // namespace
}  // namespace pelagic
