// The persistent store of integer and string values that holds the player's progress: a table
// in memory that setters change at once, written to one SQLite file as a whole on Flush. Beside
// the values it keeps named files (the inventory's bytes), committed in the same transaction, so
// the progress and the inventory always move together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // What the store could do with its file when it opened.
    enum class Access {
        ReadWrite,    // loaded and writable
        ReadOnly,     // loaded, but the file or its folder cannot be written (yet)
        Unavailable,  // not read at all (locked, unreadable): the table is not the file's
    };

    // How hard opening tries before it settles for less than ReadWrite.
    struct OpenPatience {
        int busy_timeout_ms = 5000;  // wait on another process's lock, per attempt
        int attempts = 3;            // writable attempts before reading only
        int retry_wait_ms = 200;     // between attempts
        // Least time between two tries of a flush to make a read-only store writable again.
        int writable_retry_ms = 1000;
    };
    // Tests shorten the waits; the shared fixture puts the defaults back.
    static void SetOpenPatience(OpenPatience patience);

    // The process-wide store, <data folder>/progress.sqlite, opened on first use. When the data
    // folder changes (an override in tests or --data-dir) it re-opens on the new file and
    // unflushed changes to the old one are dropped. The reference stays valid for the whole run.
    static KeyValueStore& Default();

    // Opens `file` (created if missing) and loads it. A file that is not a readable store, or a
    // database of some other program, is moved aside to "<file>.corrupt-<time>" with its side
    // files, an error naming it is logged and the store starts empty. A store that cannot be
    // opened for writing is retried, then read without writing (ReadOnly); one that cannot be
    // read either works in memory (Unavailable) and is never written over by this table.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetInt(std::string_view key, int32_t value);
    // The stored integer, or `default_value` when the key is missing or holds a string.
    int32_t GetInt(std::string_view key, int32_t default_value = 0) const;
    void SetString(std::string_view key, std::string_view value);
    // The stored string, or `default_value` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view default_value = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Empties the table of values (not the files); the next Flush makes that durable.
    void DeleteAll();
    // How many times DeleteAll emptied the table since the process started.
    uint64_t clears() const { return clears_; }

    // A named file kept inside the store, committed by the next Flush with the values.
    void SetFile(std::string_view name, std::string bytes);
    // The file's bytes as last set or loaded; null when there is none.
    const std::string* GetFile(std::string_view name) const;

    Access access() const { return access_; }
    // Why the access is less than ReadWrite, for messages; empty when it is not.
    const std::string& accessProblem() const { return access_problem_; }

    // Writes the keys and files changed since the last flush in one transaction, synced once:
    // the file holds the previous flush or this one, never a mix, even if the process dies in
    // the middle. A store
    // that opened ReadOnly first tries to become writable; one that was Unavailable writes only
    // if its file turns out to hold nothing, so progress this run never read is not replaced.
    Result<void> Flush();
    Result<void> Save() { return Flush(); }

    // Every key with its value as text (integers in decimal), sorted by key.
    std::vector<std::pair<std::string, std::string>> Dump() const;

    // Every value as it is kept (a number or a text), sorted by key, and every named file: what
    // a recording of a session starts from.
    std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> Values() const {
        return {table_.begin(), table_.end()};
    }
    std::vector<std::pair<std::string, std::string>> Files() const {
        return {files_.begin(), files_.end()};
    }

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int32_t, std::string>;

    void Reopen(std::filesystem::path file);
    void Close();
    // Opens the file and loads the table and the files, with retries, settling for reading only
    // and then for memory only.
    void OpenAndLoad();
    // Tries once more to get a writable connection for a flush.
    Result<void> BecomeWritable();
    void MarkDirty(std::string_view key);
    // The statement of `sql` on the open connection, prepared once and kept until it closes.
    sqlite3_stmt* Prepared(int slot, const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> table_;
    std::map<std::string, std::string, std::less<>> files_;
    std::map<std::string, bool, std::less<>> dirty_files_;
    // Keys set or deleted since the last successful flush; a flush writes only these.
    std::set<std::string, std::less<>> dirty_keys_;
    // The file's table is to be replaced whole (after DeleteAll, or on a connection that did
    // not load it).
    bool rewrite_all_ = false;
    // Statements kept for the connection's life (a save runs the same few every time).
    static constexpr int kStatementSlots = 6;
    sqlite3_stmt* statements_[kStatementSlots] = {};
    uint64_t clears_ = 0;
    Access access_ = Access::Unavailable;
    std::string access_problem_;
    // Steady-clock milliseconds of the last attempt to become writable (they are throttled).
    int64_t last_writable_try_ms_ = 0;
};

}  // namespace engine
