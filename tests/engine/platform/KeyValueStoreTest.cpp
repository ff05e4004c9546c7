/*
 * Tests the SQLite-backed key-value store: what a flush makes durable, how typed reads answer, and
 * what becomes of files that are damaged, foreign or impossible to open. Sets and deletes change a
 * table in memory, and Flush or Save brings the file into line with it. Tests therefore often
 * write through one store and read back through a second one on the same path. A damaged or
 * foreign file is noticed on opening, moved to a name starting with "progress.sqlite.corrupt-" and
 * replaced by a fresh store.
 */
#include "engine/platform/KeyValueStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <random>

#include "PlatformTestSupport.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using testing::TempDir;

using Rows = std::vector<std::pair<std::string, std::string>>;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Log lines are kept between tests, and an old one could satisfy a Log::Contains check.
    void SetUp() override { Log::ClearLines(); }
    std::filesystem::path File() const { return dir_ / "progress.sqlite"; }

    // The scratch folder's entries whose names start with `prefix`.
    std::vector<std::filesystem::path> EntriesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        // Sorting also puts a moved database ahead of its journal, whose name is the same with
        // "-journal" added; the journal test indexes the result on that basis.
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir dir_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAFlushAndUnflushedChangesDoNot) {
    {
        KeyValueStore store(File());
        store.SetInt("GoldCurrent", 1250);
        store.SetInt("PlayerLevel", -3);
        // Nine billion does not fit a 32-bit integer, so this value is stored as text.
        store.SetString("secondsInGame", "9000000000");
        store.SetString("TamedAllies", "");
        ASSERT_TRUE(store.Flush().ok());
        // An overwrite, a new key and a delete, none of them flushed. Closing the store at the end
        // of the block must not write them.
        store.SetInt("GoldCurrent", 1);
        store.SetInt("MissionLevel", 7);
        store.DeleteKey("PlayerLevel");
    }
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetInt("GoldCurrent"), 1250);
    EXPECT_EQ(reopened.GetInt("PlayerLevel"), -3);
    EXPECT_FALSE(reopened.HasKey("MissionLevel"));
    EXPECT_EQ(reopened.GetString("secondsInGame"), "9000000000");
    // An empty string is a stored value, not the same as a missing key.
    EXPECT_TRUE(reopened.HasKey("TamedAllies"));
}

// A flush writes only what changed since the last one; whatever ran in between (sets of either
// type, deletes, a clear), the file read back holds exactly the table.
TEST_F(KeyValueStoreTest, EveryFlushLeavesTheFileHoldingExactlyTheTable) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(19);
    const std::vector<std::string> keys = {"GoldCurrent",   "GoldTotal",   "MissionLevel",
                                           "secondsInGame", "TamedAllies", "x"};
    KeyValueStore store(File());
    for (int round = 0; round < 60; ++round) {
        // Gives 0 to 3 changes. A round with none checks that a flush with nothing to write leaves
        // the file as it was.
        const int changes = static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const std::string& key = keys[random() % keys.size()];
            // Out of ten, one draw clears the table, two delete a key, two set text and five set
            // an integer. Few keys and few values make repeated writes, and deletes of absent
            // keys, likely.
            switch (random() % 10) {
                case 0:
                    store.DeleteAll();
                    break;
                case 1:
                case 2:
                    store.DeleteKey(key);
                    break;
                case 3:
                case 4:
                    store.SetString(key, fmt::format("text {}", random() % 5));
                    break;
                default:
                    store.SetInt(key, static_cast<int32_t>(random() % 5));
                    break;
            }
        }
        ASSERT_TRUE(store.Flush().ok());
        // A second store on the same path has to load from the file, so it shows what was written
        // and not what the first holds in memory.
        KeyValueStore reread(File());
        ASSERT_EQ(reread.Dump(), store.Dump()) << "after round " << round;
    }
}

TEST_F(KeyValueStoreTest, ReadsOfTheOtherTypeOrOfMissingKeysAnswerTheDefault) {
    KeyValueStore store(File());
    store.SetInt("number", 5);
    store.SetString("text", "12");
    // Text is not parsed as a number: although "12" is all digits, GetInt answers the default.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("number", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing"), "");

    // A key changes type when written with the other setter.
    store.SetString("number", "five");
    // A key has one value of one type, so setting the text drops the earlier 5 and GetInt falls
    // back to its default.
    EXPECT_EQ(store.GetInt("number", 0), 0);
    EXPECT_EQ(store.GetString("number"), "five");
}

TEST_F(KeyValueStoreTest, DeleteAllThenFlushLeavesAnEmptyStoreAfterReopening) {
    {
        KeyValueStore store(File());
        store.SetInt("GoldCurrent", 10);
        store.SetString("TamedAllies", "0,1");
        ASSERT_TRUE(store.Flush().ok());
        store.DeleteAll();
        // The keys are gone from memory at once, before anything is written; the Save that follows
        // must carry the deletion to the file.
        EXPECT_FALSE(store.HasKey("GoldCurrent"));
        ASSERT_TRUE(store.Save().ok());
    }
    KeyValueStore reopened(File());
    EXPECT_TRUE(reopened.Dump().empty());
}

TEST_F(KeyValueStoreTest, DumpIsSortedByKeyWithIntegersInDecimal) {
    KeyValueStore store(File());
    store.SetString("b", "text");
    store.SetInt("a", -17);
    // The largest 32-bit integer, which must come out in full. The keys are set in the order b, a,
    // c so that insertion order cannot pass for sorted order.
    store.SetInt("c", 2147483647);
    EXPECT_EQ(store.Dump(), (Rows{{"a", "-17"}, {"b", "text"}, {"c", "2147483647"}}));
}

TEST_F(KeyValueStoreTest, KeysAndValuesWithSqlCharactersAreStoredVerbatim) {
    // Pasted into an SQL statement, this key would close the quoted text and drop a table. Reading
    // back both it and the plain key "after" shows that it was handled as data.
    const std::string nasty_key = "x'); DROP TABLE kv; --";
    // The length of 17 takes in the zero byte and the four characters behind it, which a plain C
    // string would lose.
    const std::string nasty_value = std::string("quote ' \" ; \0 nul", 17);
    {
        KeyValueStore store(File());
        store.SetString(nasty_key, nasty_value);
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Flush().ok());
    }
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetString(nasty_key), nasty_value);
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST_F(KeyValueStoreTest, StoreInAnUnusableFolderWorksInMemoryAndReportsTheFlush) {
    // A plain file where the folder should be.
    std::ofstream(dir_ / "blocker") << "x";
    const std::filesystem::path file = dir_ / "blocker" / "progress.sqlite";
    KeyValueStore store(file);
    store.SetInt("GoldCurrent", 3);
    EXPECT_EQ(store.GetInt("GoldCurrent"), 3);
    Result<void> flushed = store.Flush();
    ASSERT_FALSE(flushed.ok());
    EXPECT_NE(flushed.error().find(file.string()), std::string::npos) << flushed.error();
    // A path that cannot be opened is not taken for a corrupt store, so the blocking file is not
    // moved aside.
    EXPECT_TRUE(EntriesStartingWith("blocker.corrupt").empty());
}

// Writes a valid store of a few pages, so that cutting or scribbling leaves a broken file.
std::string ValidStoreBytes(const std::filesystem::path& file) {
    {
        // The inner block closes the store before its file is read and removed.
        KeyValueStore store(file);
        // 300 values of 200 bytes come to 60000 bytes, well above the 8192 the corruption test
        // asks for.
        for (int i = 0; i < 300; ++i)
            store.SetString(fmt::format("key{}", i), std::string(200, 'v'));
        EXPECT_TRUE(store.Flush().ok());
    }
    Result<std::string> bytes = ReadFileBytes(file);
    EXPECT_TRUE(bytes.ok());
    std::filesystem::remove(file);
    return bytes.ok() ? *bytes : std::string();
}

TEST_F(KeyValueStoreTest, CorruptFileIsKeptAsideLoggedAndReplacedByAFreshStore) {
    const std::string valid = ValidStoreBytes(dir_ / "template.sqlite");
    // The loop below overwrites bytes 4096 to 8191, so a shorter file would be indexed past its
    // end.
    ASSERT_GT(valid.size(), 8192u);
    std::mt19937 noise(7);
    std::string random_bytes(4096, '\0');
    for (char& c : random_bytes)
        c = static_cast<char>(noise());
    std::string scribbled = valid;
    for (size_t i = 4096; i < 8192; ++i)
        scribbled[i] = static_cast<char>(noise());

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The damage ranges from no database at all to one bad stretch. The 16-byte case keeps just
    // the text that opens every SQLite file, the halved one has an intact header but lacks pages,
    // and the last has its full size.
    const Case cases[] = {
        {"random bytes", random_bytes},
        {"header cut short", valid.substr(0, 16)},
        {"pages missing", valid.substr(0, valid.size() / 2)},
        {"a page overwritten", scribbled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearLines();
        ASSERT_TRUE(WriteFileAtomically(File(), c.bytes).ok());
        {
            KeyValueStore store(File());
            // Opening alone must detect the damage: the store starts empty and offers none of the
            // entries that might still be legible.
            EXPECT_TRUE(store.Dump().empty());
            store.SetInt("GoldCurrent", 77);
            ASSERT_TRUE(store.Flush().ok());
        }
        std::vector<std::filesystem::path> aside = EntriesStartingWith("progress.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        Result<std::string> kept = ReadFileBytes(aside[0]);
        ASSERT_TRUE(kept.ok());
        // The file set aside must match the damaged input byte for byte, so opening the store may
        // not repair or alter it first.
        EXPECT_EQ(*kept, c.bytes);
        EXPECT_TRUE(Log::Contains(File().string()));
        EXPECT_TRUE(Log::Contains(aside[0].string()));

        KeyValueStore reopened(File());
        EXPECT_EQ(reopened.GetInt("GoldCurrent"), 77);
        // The next case expects exactly one file set aside.
        std::filesystem::remove(aside[0]);
    }
}

TEST_F(KeyValueStoreTest, JournalFilesOfACorruptStoreMoveAsideWithIt) {
    ASSERT_TRUE(WriteFileAtomically(File(), std::string(3000, 'z')).ok());
    // SQLite finds a rollback journal by its name beside the database. Left in place, this one
    // would be taken as belonging to the fresh store.
    ASSERT_TRUE(WriteFileAtomically(dir_ / "progress.sqlite-journal", std::string(600, 'j')).ok());
    {
        KeyValueStore store(File());
        store.SetInt("GoldCurrent", 5);
        ASSERT_TRUE(store.Flush().ok());
    }
    std::vector<std::filesystem::path> aside = EntriesStartingWith("progress.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Both files share one suffix, so it stays clear which journal belongs to which database.
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-journal");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "progress.sqlite-journal"));
    EXPECT_EQ(KeyValueStore(File()).GetInt("GoldCurrent"), 5);
}

TEST_F(KeyValueStoreTest, DefaultStoreFollowsTheDataFolder) {
    TempDir other;
    DataFolder::Override(dir_.path());
    KeyValueStore& first = KeyValueStore::Default();
    EXPECT_EQ(first.File(), File());
    first.SetInt("GoldCurrent", 11);
    ASSERT_TRUE(first.Flush().ok());

    DataFolder::Override(other.path());
    KeyValueStore& second = KeyValueStore::Default();
    // Default hands out the same object and points it at the new folder, so the reference taken
    // earlier now sees the other folder's values too.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.File(), other.path() / "progress.sqlite");
    EXPECT_FALSE(second.HasKey("GoldCurrent"));

    DataFolder::Override(dir_.path());
    EXPECT_EQ(KeyValueStore::Default().GetInt("GoldCurrent"), 11);
    // The override is process-wide and would otherwise still name a scratch folder in later tests.
    DataFolder::Override({});
}

// Issue 19, fault 11: some other program's database at the store's path is not given our tables;
// it is kept aside untouched and a store of our own starts.
TEST_F(KeyValueStoreTest, ADatabaseOfAnotherProgramIsKeptAsideUntouched) {
    // The first database has a foreign table. The second has a table called kv but an
    // application_id of 1234, so a familiar table name is not enough for a file to be accepted.
    const char* const setups[] = {
        "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES(1, "
        "x'00');",
        "PRAGMA application_id=1234; CREATE TABLE kv(key TEXT PRIMARY KEY, value);",
    };
    for (const char* setup : setups) {
        SCOPED_TRACE(setup);
        // The prefix also matches the file set aside in the previous case, so the count below
        // starts from none.
        for (const auto& old : EntriesStartingWith("progress.sqlite"))
            std::filesystem::remove(old);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, setup, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Read after the other connection has closed, so this is the finished file that the one
        // set aside is compared with.
        const std::string bytes = ReadFileBytes(File()).value();

        KeyValueStore store(File());
        EXPECT_EQ(store.access(), KeyValueStore::Access::ReadWrite);
        store.SetInt("GoldCurrent", 1);
        ASSERT_TRUE(store.Flush().ok());
        const auto asides = EntriesStartingWith("progress.sqlite.corrupt-");
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_TRUE(ReadFileBytes(asides[0]).value() == bytes) << "the other database was changed";
        EXPECT_TRUE(Log::Contains("another program"));
    }
}

// A store that could not be read when it opened must not, once it can be written, replace
// progress that the file turns out to hold; a file with nothing in it is written as usual.
TEST_F(KeyValueStoreTest, AStoreUnreadableAtOpenNeverReplacesWhatTheFileHolds) {
    // One attempt and no waits make the failed open return at once, and let the later flush try
    // the path again without a delay.
    KeyValueStore::SetOpenPatience(
        {.busy_timeout_ms = 0, .attempts = 1, .retry_wait_ms = 0, .writable_retry_ms = 0});
    for (const bool file_holds_progress : {true, false}) {
        SCOPED_TRACE(file_holds_progress);
        std::filesystem::remove_all(File());
        // Not even readable: a folder where the file should be.
        std::filesystem::create_directories(File());
        KeyValueStore store(File());
        EXPECT_EQ(store.access(), KeyValueStore::Access::Unavailable);
        store.SetInt("GoldCurrent", 0);
        // The folder still blocks the path, so the value 0 stays in memory, waiting to be written.
        EXPECT_FALSE(store.Flush().ok());

        std::filesystem::remove(File());
        {
            // A second store now puts a real file at the path, holding either 777 or no keys at
            // all.
            KeyValueStore real(File());
            if (file_holds_progress)
                real.SetInt("GoldCurrent", 777);
            ASSERT_TRUE(real.Flush().ok());
        }
        // If the file holds 777, the first store's flush must fail and the 777 must survive. If
        // the file is empty, nothing can be lost, so the flush succeeds and the waiting 0 is read
        // back.
        EXPECT_EQ(store.Flush().ok(), !file_holds_progress);
        KeyValueStore reread(File());
        EXPECT_EQ(reread.GetInt("GoldCurrent", -1), file_holds_progress ? 777 : 0);
    }
    // The patience applies to stores opened later as well, so the defaults are put back.
    KeyValueStore::SetOpenPatience({});
}

}  // namespace
}  // namespace engine
