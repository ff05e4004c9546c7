// A game killed in the middle of saving: the inventory file must hold one whole save, the one
// before or the one being written.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "FakeInventory.h"
#include "core/StaticData.h"
#include "core/save/InventoryFile.h"
#include "engine/platform/DataFolder.h"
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

}  // namespace
}  // namespace pelagic
