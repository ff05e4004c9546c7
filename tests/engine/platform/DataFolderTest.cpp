#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PlatformTestSupport.h"

namespace engine {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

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
        ScopedEnv pelagic("PELAGIC_DATA_DIR",
                          c.pelagic ? std::optional((dir_ / c.name / "own").string()) : none);
        ScopedEnv xdg("XDG_DATA_HOME",
                      c.xdg ? std::optional((dir_ / c.name / "xdg").string()) : none);
        ScopedEnv home("HOME", c.home ? std::optional((dir_ / c.name / "home").string()) : none);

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

TEST_F(DataFolderTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::filesystem::path target = dir_ / "Data.dat";
    ASSERT_TRUE(WriteFileAtomically(target, std::string_view("old contents")).ok());

    const std::string binary("\x00\x01\xff payload \x00", 13);
    const auto* bytes = reinterpret_cast<const std::byte*>(binary.data());
    ASSERT_TRUE(WriteFileAtomically(target, std::span(bytes, binary.size())).ok());

    Result<std::string> read = ReadFileBytes(target);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, binary);
    EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"Data.dat"});
}

TEST_F(DataFolderTest, FailedAtomicWriteKeepsTheOldFileAndRemovesTheTemporary) {
    // A non-empty folder where the file should go: everything succeeds except the rename.
    const std::filesystem::path target = dir_ / "Data.dat";
    std::filesystem::create_directories(target / "inside");

    Result<void> written = WriteFileAtomically(target, std::string_view("new"));
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error().find("Data.dat"), std::string::npos) << written.error();
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"Data.dat"});

    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "Data.dat", std::string_view("x")).ok());
}

TEST_F(DataFolderTest, ReadingAMissingFileIsAnErrorNamingIt) {
    Result<std::string> read = ReadFileBytes(dir_ / "absent.dat");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("absent.dat"), std::string::npos) << read.error();
}

}  // namespace
}  // namespace engine
