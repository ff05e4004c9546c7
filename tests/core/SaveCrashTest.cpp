// A game killed in the middle of saving: the inventory file must hold one whole save, the one
// before or the one being written; and after the next start the store and the file agree, are
// not older than the last save that returned, and no temporary file is left.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "FakeInventory.h"
#include "core/StaticData.h"
#include "core/save/InventoryFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/testkit/GameTest.h"

namespace pelagic {
namespace {

using testing::FakeInventory;

constexpr int kEntries = 12;

// Every entry of save number `generation` holds that number, so a mix of two saves shows.
ItemList Generation(int32_t generation) {
    ItemList list;
    for (int i = 0; i < kEntries; ++i)
        list.Add(MakeItem(generation, static_cast<ResType>(i + 1)));
    return list;
}

class SaveCrashTest : public engine::testing::GameTest {};

TEST_F(SaveCrashTest, KillDuringSaveLeavesOneWholeFile) {
    FakeInventory* inventory = FakeInventory::CreateRegistered();
    const std::filesystem::path file = dataDir() / "Data.dat";
    std::mt19937 delays(99);
    int32_t last_generation = 0;

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const pid_t parent = ::getppid();
            StaticData::Init(1);
            for (int32_t generation = last_generation + 1;
                 generation < last_generation + 100000 && ::getppid() == parent; ++generation) {
                inventory->playerItems = Generation(generation);
                StaticData::Save();
                if (generation == last_generation + 1) {
                    char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1)
                        ::_exit(3);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ASSERT_EQ(got, 1) << "the saving process did not start";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        InventoryFile::LoadResult loaded = InventoryFile::Load(file);
        ASSERT_EQ(loaded.status, InventoryFile::LoadResult::Status::Loaded) << loaded.problem;
        ASSERT_EQ(loaded.list.Count(), kEntries);
        const int32_t generation = loaded.list[0]->amount;
        EXPECT_GT(generation, last_generation);
        for (const ItemRef& item : loaded.list)
            EXPECT_EQ(item->amount, generation);
        last_generation = generation;
    }
}

// Rounds of the kill test: a few in `make test`, many in `make kill-test`
// (PELAGIC_KILL_ROUNDS=300).
int KillRounds() {
    const char* rounds = std::getenv("PELAGIC_KILL_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 20;
}

// Makes the process's store open on `folder` afresh, as a new start of the game does.
void StartOn(const std::filesystem::path& folder) {
    engine::DataFolder::Override(folder / "elsewhere");
    (void)engine::KeyValueStore::Default();
    engine::DataFolder::Override(folder);
}

TEST_F(SaveCrashTest, KillDuringSaveNeverLeavesTheStoreAndTheFileApart) {
    FakeInventory* inventory = FakeInventory::CreateRegistered();
    const std::filesystem::path folder = dataDir() / "game";
    std::filesystem::create_directories(folder);
    std::mt19937 delays(1919);
    int32_t last_completed = 0;
    const int rounds = KillRounds();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // The child must not share this process's store connection: SQLite connections do not
        // survive a fork.
        StartOn(dataDir() / "parent");
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            engine::DataFolder::Override(folder);
            StaticData::Init(0);
            for (int32_t generation = last_completed + 1;; ++generation) {
                StaticData::GoldCurrent = generation;
                inventory->playerItems = Generation(generation);
                StaticData::Save();
                // Written only once the save returned: the parent's floor.
                if (::write(done[1], &generation, sizeof generation) != sizeof generation)
                    ::_exit(3);
            }
        }
        ::close(done[1]);
        int32_t generation = 0;
        ASSERT_EQ(::read(done[0], &generation, sizeof generation),
                  static_cast<ssize_t>(sizeof generation))
            << "the saving process did not start";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(done[0], &generation, sizeof generation) ==
               static_cast<ssize_t>(sizeof generation)) {
            last_completed = std::max(last_completed, generation);
        }
        ::close(done[0]);

        // The next start: the progress and the inventory are one save, not older than the last
        // that completed, and the write the kill cut short is gone.
        StartOn(folder);
        inventory->playerItems = ItemList();
        StaticData::Init(0);
        const int32_t stored = StaticData::GoldCurrent;
        EXPECT_GE(stored, last_completed);
        ASSERT_EQ(inventory->playerItems.Count(), kEntries);
        EXPECT_EQ(inventory->playerItems[0]->amount, stored) << "store and inventory apart";
        InventoryFile::LoadResult file = InventoryFile::Load(folder / "Data.dat");
        ASSERT_EQ(file.status, InventoryFile::LoadResult::Status::Loaded) << file.problem;
        for (const ItemRef& item : file.list)
            EXPECT_EQ(item->amount, stored) << "the file disagrees with the store";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("Data.dat.tmp-"))
                << entry.path();
        }
        last_completed = stored;
    }
}

}  // namespace
}  // namespace pelagic
