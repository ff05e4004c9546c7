// The progress store killed in the middle of a flush: the file must hold one whole flush.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using testing::TempDir;

constexpr int kKeys = 2000;

std::string IntKey(int i) {
    return fmt::format("int-{}", i);
}
std::string TextKey(int i) {
    return fmt::format("text-{}", i);
}
// Long enough that one flush spans many pages of the log.
std::string TextValue(int generation, int i) {
    return fmt::format("{}:{}:{}", generation, i, std::string(90, 'p'));
}

// The child: flush generation after generation until killed. Continues from the generation
// found in the file, so every round also writes over a store that was killed before.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int ready_fd) {
    const pid_t parent = ::getppid();
    KeyValueStore store(file);
    int generation = store.GetInt("generation", 0);
    for (int flushes = 0; flushes < 100000 && ::getppid() == parent; ++flushes) {
        ++generation;
        for (int i = 0; i < kKeys; ++i) {
            store.SetInt(IntKey(i), generation);
            store.SetString(TextKey(i), TextValue(generation, i));
        }
        store.SetInt("generation", generation);
        if (!store.Flush().ok())
            ::_exit(2);
        if (flushes == 0) {
            char byte = 1;
            if (::write(ready_fd, &byte, 1) != 1)
                ::_exit(3);
        }
    }
    ::_exit(0);
}

TEST(KeyValueStoreCrashTest, KillDuringFlushLeavesOneWholeGeneration) {
    TempDir dir;
    const std::filesystem::path file = dir / "progress.sqlite";
    std::mt19937 delays(2024);
    int last_generation = 0;

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            FlushForever(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        // Some rounds kill right after the first flush, others a few flushes later.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "the writer ended before its first flush";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with status " << status;

        Log::ClearLines();
        KeyValueStore store(file);
        EXPECT_FALSE(Log::Contains("unreadable")) << "the killed store was not readable";
        const int generation = store.GetInt("generation", -1);
        EXPECT_GT(generation, last_generation);
        int mixed = 0;
        for (int i = 0; i < kKeys; ++i) {
            if (store.GetInt(IntKey(i), -1) != generation)
                ++mixed;
            if (store.GetString(TextKey(i)) != TextValue(generation, i))
                ++mixed;
        }
        EXPECT_EQ(mixed, 0) << "values of another generation beside generation " << generation;
        EXPECT_EQ(store.Dump().size(), static_cast<size_t>(2 * kKeys + 1));
        last_generation = generation;
    }
}

}  // namespace
}  // namespace engine
