// The persistent store of integer and string values that holds the player's progress: a table
// in memory that setters change at once, written to one SQLite file as a whole on Flush.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Result.h"

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // The process-wide store, <data folder>/progress.sqlite, opened on first use. When the data
    // folder changes (an override in tests or --data-dir) it re-opens on the new file and
    // unflushed changes to the old one are dropped. The reference stays valid for the whole run.
    static KeyValueStore& Default();

    // Opens `file` (created if missing) and loads it. A file that is not a readable store is
    // moved aside to "<file>.corrupt-<time>" with its side files, an error naming it is logged
    // and the store starts empty. If the file cannot be opened at all the store works in memory
    // and Flush reports the failure.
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
    // Empties the table; the next Flush makes that durable.
    void DeleteAll();

    // Writes the whole table in one transaction: the file holds the previous flush or this one,
    // never a mix, even if the process dies in the middle.
    Result<void> Flush();
    Result<void> Save() { return Flush(); }

    // Every key with its value as text (integers in decimal), sorted by key.
    std::vector<std::pair<std::string, std::string>> Dump() const;

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int32_t, std::string>;

    void Reopen(std::filesystem::path file);
    void Close();
    // Opens the connection and, when `load` is set, replaces the table with the file's content.
    Result<void> Open(bool load);
    void MarkDirty() { dirty_ = true; }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> table_;
    // The table differs from what the last successful flush wrote.
    bool dirty_ = false;
};

}  // namespace engine
