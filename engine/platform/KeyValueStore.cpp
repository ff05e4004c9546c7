#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 5000;

enum class OpenFailure { None, Corrupt, Environment };

// What one attempt at opening the file found.
struct Attempt {
    OpenFailure failure = OpenFailure::None;
    std::string problem;
    sqlite3* db = nullptr;
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> table;
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteProblem(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (code {})", message, rc);
}

// A failed step of opening: corruption of the file or trouble of the environment.
Attempt Fail(Attempt& attempt, OpenFailure failure, std::string problem) {
    if (attempt.db != nullptr)
        sqlite3_close_v2(attempt.db);
    Attempt failed;
    failed.failure = failure;
    failed.problem = std::move(problem);
    return failed;
}

Attempt FailWith(Attempt& attempt, int rc) {
    std::string problem = SqliteProblem(attempt.db, rc);
    return Fail(attempt, IsCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Environment,
                std::move(problem));
}

// Runs a statement without parameters to its end; the first column of the first row, if any,
// goes to `first`.
int Run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool got_first = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first != nullptr && !got_first) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            got_first = true;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite replays a journal beside the file before it notices that the file is no database,
// which would delete the journal or write it into a stranger's file; a file that cannot be a
// store is therefore recognised before SQLite sees it.
std::optional<std::string> ForeignFileProblem(const std::filesystem::path& file) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr size_t kHeaderSize = 100;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;  // missing (a new store) or unreadable (SQLite will say)
    char header[kHeaderSize];
    in.read(header, kHeaderSize);
    const size_t got = static_cast<size_t>(in.gcount());
    if (got == 0)
        return std::nullopt;  // empty files are new stores
    const std::string_view start(header, std::min(got, kMagic.size()));
    if (start != kMagic.substr(0, start.size()))
        return "not a SQLite database";
    if (got < kHeaderSize)
        return "SQLite header cut short";
    return std::nullopt;
}

Attempt TryOpen(const std::filesystem::path& file, bool load) {
    Attempt attempt;
    if (std::optional<std::string> problem = ForeignFileProblem(file)) {
        return Fail(attempt, OpenFailure::Corrupt, std::move(*problem));
    }
    int rc = sqlite3_open_v2(file.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);

    // WAL with full sync: a commit is one appended, synced run of frames, so a kill or power
    // loss mid-flush leaves the previous commit. If WAL is unavailable the rollback journal
    // gives the same guarantee.
    if ((rc = Run(attempt.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return FailWith(attempt, rc);
    if ((rc = Run(attempt.db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return FailWith(attempt, rc);

    std::string verdict;
    if ((rc = Run(attempt.db, "PRAGMA quick_check", &verdict)) != SQLITE_OK) {
        return FailWith(attempt, rc);
    }
    if (verdict != "ok")
        return Fail(attempt, OpenFailure::Corrupt, "quick_check: " + verdict);

    rc = Run(attempt.db,
             "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    if (!load)
        return attempt;

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(attempt.db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
        // A table of that name with other columns: some other program's database.
        std::string problem = "unexpected layout: " + SqliteProblem(attempt.db, rc);
        return Fail(attempt, OpenFailure::Corrupt, std::move(problem));
    }
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key_text(key != nullptr ? key : "", sqlite3_column_bytes(stmt, 0));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
                if (value < std::numeric_limits<int32_t>::min() ||
                    value > std::numeric_limits<int32_t>::max()) {
                    Log::Warning("progress store {}: key {} holds {}, outside 32 bits; skipped",
                                 file.string(), key_text, static_cast<long long>(value));
                    break;
                }
                attempt.table.insert_or_assign(std::move(key_text), static_cast<int32_t>(value));
                break;
            }
            case SQLITE_NULL:
            case SQLITE_FLOAT:
                Log::Warning(
                    "progress store {}: key {} holds neither an integer nor a string; "
                    "skipped",
                    file.string(), key_text);
                break;
            default: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                attempt.table.insert_or_assign(
                    std::move(key_text),
                    std::string(text != nullptr ? text : "", sqlite3_column_bytes(stmt, 1)));
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        attempt.table.clear();
        return FailWith(attempt, rc);
    }
    return attempt;
}

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Keeps a broken store (and the journal files that belong to it) under a new name, so a fresh
// store can start at the old one and the player's data is still there to rescue.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::string base = ".corrupt-" + TimeStamp();
    std::filesystem::path aside = WithSuffix(file, base);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = WithSuffix(file, fmt::format("{}-{}", base, n));
    }
    std::filesystem::rename(file, aside, ec);
    if (ec)
        return Error{fmt::format("cannot rename to {}: {}", aside.string(), ec.message())};
    for (std::string_view side : {"-wal", "-journal", "-shm"}) {
        std::filesystem::path from = WithSuffix(file, side);
        if (!std::filesystem::exists(from, ec))
            continue;
        std::filesystem::rename(from, WithSuffix(aside, side), ec);
        if (ec) {
            // A side file left behind would be replayed into the fresh store.
            std::filesystem::remove(from, ec);
        }
    }
    return aside;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepare_rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace

KeyValueStore& KeyValueStore::Default() {
    std::filesystem::path file = DataFolder::Path() / "progress.sqlite";
    static KeyValueStore store(file);
    if (store.file_ != file)
        store.Reopen(std::move(file));
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    // Without a file the table lives in memory until a flush manages to open one.
    if (!Open(true).ok())
        dirty_ = true;
}

KeyValueStore::~KeyValueStore() {
    Close();
}

void KeyValueStore::Reopen(std::filesystem::path file) {
    Close();
    file_ = std::move(file);
    table_.clear();
    dirty_ = false;
    if (!Open(true).ok())
        dirty_ = true;
}

void KeyValueStore::Close() {
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

Result<void> KeyValueStore::Open(bool load) {
    Attempt attempt = TryOpen(file_, load);
    if (attempt.failure == OpenFailure::Corrupt) {
        Result<std::filesystem::path> aside = MoveAside(file_);
        if (!aside.ok()) {
            std::string message =
                fmt::format("progress store {} is unreadable ({}) and could not be moved aside: {}",
                            file_.string(), attempt.problem, aside.error());
            Log::Error("{}", message);
            return Error{std::move(message)};
        }
        Log::Error("progress store {} is unreadable ({}); kept it as {} and started a fresh store",
                   file_.string(), attempt.problem, aside->string());
        attempt = TryOpen(file_, load);
    }
    if (attempt.failure != OpenFailure::None) {
        std::string message =
            fmt::format("cannot open progress store {}: {}", file_.string(), attempt.problem);
        Log::Error("{}", message);
        return Error{std::move(message)};
    }
    db_ = attempt.db;
    if (load) {
        table_ = std::move(attempt.table);
        dirty_ = false;
    }
    return Ok();
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    auto it = table_.find(key);
    if (it == table_.end()) {
        table_.emplace(std::string(key), value);
    } else if (const int32_t* old = std::get_if<int32_t>(&it->second); old && *old == value) {
        return;
    } else {
        it->second = value;
    }
    MarkDirty();
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t default_value) const {
    auto it = table_.find(key);
    if (it == table_.end())
        return default_value;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : default_value;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = table_.find(key);
    if (it == table_.end()) {
        table_.emplace(std::string(key), std::string(value));
    } else if (const std::string* old = std::get_if<std::string>(&it->second);
               old && *old == value) {
        return;
    } else {
        it->second = std::string(value);
    }
    MarkDirty();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view default_value) const {
    auto it = table_.find(key);
    if (it == table_.end())
        return std::string(default_value);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(default_value);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end())
        return;
    table_.erase(it);
    MarkDirty();
}

void KeyValueStore::DeleteAll() {
    if (table_.empty())
        return;
    table_.clear();
    MarkDirty();
}

Result<void> KeyValueStore::Flush() {
    if (db_ == nullptr) {
        // The memory table is what the game saw; it replaces whatever the file holds.
        Result<void> opened = Open(false);
        if (!opened.ok())
            return opened;
        dirty_ = true;
    }
    if (!dirty_)
        return Ok();

    auto failed = [this](std::string_view step, int rc) -> Result<void> {
        std::string message = fmt::format("cannot flush progress store {} ({}): {}", file_.string(),
                                          step, SqliteProblem(db_, rc));
        Run(db_, "ROLLBACK");
        Log::Error("{}", message);
        // A store found broken while writing is re-opened (and moved aside) by the next flush.
        if (IsCorruption(rc))
            Close();
        return Error{std::move(message)};
    };

    int rc = Run(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return failed("begin", rc);
    if ((rc = Run(db_, "DELETE FROM kv")) != SQLITE_OK)
        return failed("clear", rc);
    {
        Statement insert(db_, "INSERT INTO kv(key, value) VALUES(?1, ?2)");
        if (insert.prepare_rc() != SQLITE_OK)
            return failed("prepare", insert.prepare_rc());
        sqlite3_stmt* stmt = insert.get();
        for (const auto& [key, value] : table_) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int32_t* number = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(stmt, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE)
                return failed("insert", rc);
            sqlite3_reset(stmt);
        }
    }
    if ((rc = Run(db_, "COMMIT")) != SQLITE_OK)
        return failed("commit", rc);
    dirty_ = false;
    return Ok();
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Dump() const {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(table_.size());
    for (const auto& [key, value] : table_) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            rows.emplace_back(key, std::to_string(*number));
        } else {
            rows.emplace_back(key, std::get<std::string>(value));
        }
    }
    return rows;
}

}  // namespace engine
