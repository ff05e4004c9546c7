/*
 * Tests the choice of data folder, atomic file writes with their temporary files, and the lock
 * that keeps a second process off a folder, all on the real file system. The tests work inside the
 * fixture's scratch folder. The write and sweep tests compare its complete listing, so a stray
 * temporary file fails them. The sweep and lock tests fork, because they need the pid of a process
 * that has ended and a lock held by another process.
 */
#include "engine/platform/DataFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "PlatformTestSupport.h"
#include "engine/platform/InstanceLock.h"

namespace engine {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Directory iteration has no specified order, so the names are sorted to let callers compare whole
// lists.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DataFolderTest : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, so the override does not outlast the folder it points into.
    void TearDown() override { DataFolder::Override({}); }
    TempDir dir_;
};

TEST_F(DataFolderTest, ChoosesTheFirstSetVariableAndCreatesTheFolder) {
    struct Case {
        const char* name;
        bool pelagic, xdg, home;
        std::string expected;  // relative to the scratch folder
    };
    const Case cases[] = {
        {"all set", true, true, true, "own"},
        {"no own variable", false, true, true, "xdg/pelagic"},
        {"home only", false, false, true, "home/.local/share/pelagic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> none;
        // A variable the case leaves out is passed as nullopt rather than skipped, so that a value
        // in the environment of whoever runs the tests cannot decide the result.
        ScopedEnv pelagic("PELAGIC_DATA_DIR",
                          c.pelagic ? std::optional((dir_ / c.name / "own").string()) : none);
        ScopedEnv xdg("XDG_DATA_HOME",
                      c.xdg ? std::optional((dir_ / c.name / "xdg").string()) : none);
        ScopedEnv home("HOME", c.home ? std::optional((dir_ / c.name / "home").string()) : none);

        // The case name is part of the path, so a folder created by an earlier case cannot satisfy
        // the directory check. The own variable is used as it stands, while the other two get
        // "pelagic" or ".local/share/pelagic" appended.
        std::filesystem::path expected = dir_ / c.name / c.expected;
        EXPECT_EQ(DataFolder::Path(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(DataFolderTest, OverrideWinsUntilCleared) {
    ScopedEnv pelagic("PELAGIC_DATA_DIR", (dir_ / "env").string());
    DataFolder::Override(dir_ / "override" / "nested");
    EXPECT_EQ(DataFolder::Path(), dir_ / "override" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "override" / "nested"));

    DataFolder::Override({});
    EXPECT_EQ(DataFolder::Path(), dir_ / "env");
}

// Both ways: synced, and unsynced for files rebuilt from a durable copy (a swap of names).
TEST_F(DataFolderTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    for (Sync sync : {Sync::Full, Sync::None}) {
        SCOPED_TRACE(sync == Sync::Full ? "synced" : "unsynced");
        const std::filesystem::path target = dir_ / "Data.dat";
        ASSERT_TRUE(WriteFileAtomically(target, std::string_view("old contents"), sync).ok());
        ASSERT_TRUE(WriteFileAtomically(target, std::string_view("older"), sync).ok());

        // The explicit length keeps the zero bytes, at which a plain C string would end: 3 bytes,
        // then 9 for " payload " with its spaces, then the last zero make 13.
        const std::string binary("\x00\x01\xff payload \x00", 13);
        ASSERT_TRUE(WriteFileAtomically(target, binary, sync).ok());

        Result<std::string> read = ReadFileBytes(target);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(*read, binary);
        EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"Data.dat"});
        std::filesystem::remove(target);
    }
    // The same round trip through the overload that takes a span of std::byte, with the sync
    // argument left at its default.
    const std::string binary("\x00\x01", 2);
    const auto* bytes = reinterpret_cast<const std::byte*>(binary.data());
    ASSERT_TRUE(WriteFileAtomically(dir_ / "Data.dat", std::span(bytes, binary.size())).ok());
    EXPECT_EQ(ReadFileBytes(dir_ / "Data.dat").value(), binary);
}

TEST_F(DataFolderTest, FailedAtomicWriteKeepsTheOldFileAndRemovesTheTemporary) {
    for (Sync sync : {Sync::Full, Sync::None}) {
        SCOPED_TRACE(sync == Sync::Full ? "synced" : "unsynced");
        // A non-empty folder where the file should go: everything succeeds except the rename.
        const std::filesystem::path target = dir_ / "Data.dat";
        std::filesystem::create_directories(target / "inside");

        Result<void> written = WriteFileAtomically(target, std::string_view("new"), sync);
        EXPECT_FALSE(written.ok());
        EXPECT_NE(written.error().find("Data.dat"), std::string::npos) << written.error();
        EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
        EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"Data.dat"});

        // The write does not create a missing parent folder; it fails.
        EXPECT_FALSE(
            WriteFileAtomically(dir_ / "missing" / "Data.dat", std::string_view("x"), sync).ok());
    }
}

TEST_F(DataFolderTest, ReadingAMissingFileIsAnErrorNamingIt) {
    Result<std::string> read = ReadFileBytes(dir_ / "absent.dat");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("absent.dat"), std::string::npos) << read.error();
}

// Issue 19, fault 6: the temporary files of writers that died are swept; a live writer's file,
// and anything else, stay.
TEST_F(DataFolderTest, SweepRemovesOnlyTheTemporaryFilesOfDeadWriters) {
    // The child exits at once and is reaped by waitpid. Until it is reaped, its pid would still
    // belong to a process entry.
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::filesystem::path target = dir_ / "Data.dat";
    const std::string own = fmt::format("Data.dat.tmp-{}-3", ::getpid());
    // Two names carry the dead pid and should go. The others stay: one has this live process's
    // pid, one has no number for a pid, and one belongs to a different target file.
    for (const std::string& name :
         {fmt::format("Data.dat.tmp-{}-0", dead), fmt::format("Data.dat.tmp-{}-7", dead), own,
          std::string("Data.dat.tmp-notapid"), std::string("Other.tmp-1-1")}) {
        std::ofstream(dir_ / name) << "x";
    }
    EXPECT_EQ(SweepTemporaryFiles(target), 2);
    std::vector<std::string> left{"Data.dat.tmp-notapid", own, "Other.tmp-1-1"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FileNames(dir_.path()), left);
}

// Issue 19, fault 9: one game per data folder; the refusal names the folder and the owner.
TEST_F(DataFolderTest, ASecondGameOnTheFolderIsRefusedWhileTheFirstHoldsIt) {
    // The ready pipe carries the child's lock result to the parent; the go pipe tells the child
    // when to end.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t owner = ::fork();
    if (owner == 0) {
        // The child leaves through _exit, which runs no destructors, so the lock is given up by
        // the end of the process and not by this object.
        auto lock = InstanceLock::Acquire(dir_.path());
        char byte = lock.ok() ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(go[0], &byte, 1);  // holds the lock until told to go
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has tried to lock. Without this wait the parent could take the folder
    // first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1) << "the first game could not lock";
    auto second = InstanceLock::Acquire(dir_.path());
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.error().find(dir_.path().string()), std::string::npos) << second.error();
    EXPECT_NE(second.error().find(fmt::format("pid {}", owner)), std::string::npos)
        << second.error();

    (void)!::write(go[1], &byte, 1);
    ::waitpid(owner, nullptr, 0);
    // The first game is gone (however it ended): its lock went with it.
    EXPECT_TRUE(InstanceLock::Acquire(dir_.path()).ok());
}

}  // namespace
}  // namespace engine
