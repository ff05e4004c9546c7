#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Written into the header of every store this game creates, so a database of some other program
// that happens to sit at the store's path is recognised and never given our tables.
constexpr int32_t kApplicationId = 0x50454C47;  // "PELG"

KeyValueStore::OpenPatience& Patience() {
    static KeyValueStore::OpenPatience patience;
    return patience;
}

enum class OpenFailure { None, Corrupt, Environment };
enum class OpenMode { Write, Read };

// What one attempt at opening the file found.
struct Attempt {
    OpenFailure failure = OpenFailure::None;
    int rc = SQLITE_OK;
    std::string problem;
    sqlite3* db = nullptr;
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> table;
    std::map<std::string, std::string, std::less<>> files;
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that may be gone a moment later: another process's lock, a passing I/O error.
bool IsTransient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR;
}

std::string SqliteProblem(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (code {})", message, rc);
}

// A failed step of opening: corruption of the file or trouble of the environment.
Attempt Fail(Attempt& attempt, OpenFailure failure, std::string problem, int rc = SQLITE_ERROR) {
    if (attempt.db != nullptr)
        sqlite3_close_v2(attempt.db);
    Attempt failed;
    failed.failure = failure;
    failed.rc = rc;
    failed.problem = std::move(problem);
    return failed;
}

Attempt FailWith(Attempt& attempt, int rc) {
    std::string problem = SqliteProblem(attempt.db, rc);
    return Fail(attempt, IsCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Environment,
                std::move(problem), rc);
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

// "file:" address of `file` for SQLite, with the characters its URIs reserve escaped.
std::string SqliteUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// A database that holds tables of its own, or carries another program's id, is not a store.
std::optional<std::string> ForeignSchemaProblem(sqlite3* db) {
    std::string id_text;
    if (Run(db, "PRAGMA application_id", &id_text) == SQLITE_OK && !id_text.empty()) {
        const long long id = std::atoll(id_text.c_str());
        if (id != 0 && id != kApplicationId)
            return fmt::format("a database of another program (application id {})", id);
        if (id == kApplicationId)
            return std::nullopt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND "
                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT IN ('kv', 'files')",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        return std::nullopt;  // the reads that follow say what is wrong
    }
    std::optional<std::string> problem;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        problem = fmt::format("a database of another program (it holds a table \"{}\")",
                              name != nullptr ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(stmt);
    return problem;
}

bool TableExists(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

Attempt LoadRows(Attempt& attempt, const std::filesystem::path& file) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(attempt.db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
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
    if (!TableExists(attempt.db, "files"))
        return std::move(attempt);
    rc = sqlite3_prepare_v2(attempt.db, "SELECT name, bytes FROM files", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        std::string problem = "unexpected layout: " + SqliteProblem(attempt.db, rc);
        return Fail(attempt, OpenFailure::Corrupt, std::move(problem));
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const void* bytes = sqlite3_column_blob(stmt, 1);
        const int size = sqlite3_column_bytes(stmt, 1);
        attempt.files.insert_or_assign(
            std::string(name != nullptr ? name : ""),
            std::string(bytes != nullptr ? static_cast<const char*>(bytes) : "",
                        static_cast<size_t>(size)));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        attempt.table.clear();
        attempt.files.clear();
        return FailWith(attempt, rc);
    }
    return std::move(attempt);
}

// Reads the store without writing anything, not even the journal: the folder may be read-only,
// where WAL (which needs its shared-memory file) cannot start. A store left without its WAL
// file is read as an immutable file.
Attempt TryOpenForReading(const std::filesystem::path& file, int busy_timeout_ms) {
    std::error_code ec;
    const std::filesystem::path wal = std::filesystem::path(file.string() + "-wal");
    const bool wal_present =
        std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    Attempt last;
    for (std::string_view query :
         {std::string_view("mode=ro"), std::string_view("mode=ro&immutable=1")}) {
        if (query != "mode=ro" && wal_present)
            break;  // immutable reading would miss the commits in the WAL file
        Attempt attempt;
        int rc = sqlite3_open_v2(SqliteUri(file, query).c_str(), &attempt.db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            last = FailWith(attempt, rc);
            continue;
        }
        sqlite3_busy_timeout(attempt.db, busy_timeout_ms);
        std::string verdict;
        if ((rc = Run(attempt.db, "PRAGMA quick_check", &verdict)) != SQLITE_OK) {
            last = FailWith(attempt, rc);
            continue;
        }
        if (verdict != "ok")
            return Fail(attempt, OpenFailure::Corrupt, "quick_check: " + verdict);
        if (std::optional<std::string> foreign = ForeignSchemaProblem(attempt.db))
            return Fail(attempt, OpenFailure::Corrupt, std::move(*foreign));
        if (!TableExists(attempt.db, "kv"))
            return attempt;  // a store that never held anything
        return LoadRows(attempt, file);
    }
    return last;
}

Attempt TryOpen(const std::filesystem::path& file, OpenMode mode, int busy_timeout_ms) {
    if (mode == OpenMode::Read)
        return TryOpenForReading(file, busy_timeout_ms);
    Attempt attempt;
    if (std::optional<std::string> problem = ForeignFileProblem(file)) {
        return Fail(attempt, OpenFailure::Corrupt, std::move(*problem));
    }
    int rc = sqlite3_open_v2(file.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    if (sqlite3_db_readonly(attempt.db, "main") == 1) {
        return Fail(attempt, OpenFailure::Environment, "the file cannot be written",
                    SQLITE_READONLY);
    }
    sqlite3_busy_timeout(attempt.db, busy_timeout_ms);
    // Before anything is written (the journal mode lives in the header): another program's
    // database is left exactly as it is.
    if (std::optional<std::string> foreign = ForeignSchemaProblem(attempt.db))
        return Fail(attempt, OpenFailure::Corrupt, std::move(*foreign));

    // WAL with full sync: a commit is one appended, synced run of frames, so a kill or power
    // loss mid-flush leaves the previous commit. If WAL is unavailable the rollback journal
    // gives the same guarantee.
    if ((rc = Run(attempt.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return FailWith(attempt, rc);
    if ((rc = Run(attempt.db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return FailWith(attempt, rc);
    // A save appends a page or two; a short log written over from its start again after each
    // checkpoint costs its commits a plain data sync, where a log that keeps growing costs each
    // one a sync of the file's size as well.
    if ((rc = Run(attempt.db, "PRAGMA wal_autocheckpoint=256")) != SQLITE_OK)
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
    rc = Run(attempt.db,
             "CREATE TABLE IF NOT EXISTS files(name TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT "
             "NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    rc = Run(attempt.db, fmt::format("PRAGMA application_id={}", kApplicationId).c_str());
    if (rc != SQLITE_OK)
        return FailWith(attempt, rc);
    return LoadRows(attempt, file);
}

int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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

}  // namespace

KeyValueStore& KeyValueStore::Default() {
    std::filesystem::path file = DataFolder::Path() / "progress.sqlite";
    static KeyValueStore store(file);
    if (store.file_ != file)
        store.Reopen(std::move(file));
    return store;
}

void KeyValueStore::SetOpenPatience(OpenPatience patience) {
    Patience() = patience;
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    OpenAndLoad();
}

KeyValueStore::~KeyValueStore() {
    Close();
}

void KeyValueStore::Reopen(std::filesystem::path file) {
    Close();
    file_ = std::move(file);
    table_.clear();
    files_.clear();
    dirty_files_.clear();
    dirty_keys_.clear();
    rewrite_all_ = false;
    OpenAndLoad();
}

void KeyValueStore::Close() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::OpenAndLoad() {
    const OpenPatience patience = Patience();
    std::error_code ec;
    const bool was_empty_file = std::filesystem::is_regular_file(file_, ec) &&
                                std::filesystem::file_size(file_, ec) == 0 && !ec;
    last_writable_try_ms_ = 0;
    Attempt attempt;
    for (int tries = 1;; ++tries) {
        attempt = TryOpen(file_, OpenMode::Write, patience.busy_timeout_ms);
        if (attempt.failure == OpenFailure::Corrupt) {
            Result<std::filesystem::path> aside = MoveAside(file_);
            if (!aside.ok()) {
                access_ = Access::Unavailable;
                access_problem_ = fmt::format("unreadable ({}) and could not be moved aside: {}",
                                              attempt.problem, aside.error());
                Log::Error("progress store {} is {}; this run saves no progress", file_.string(),
                           access_problem_);
                return;
            }
            Log::Error(
                "progress store {} is unreadable ({}); kept it as {} and started a fresh store",
                file_.string(), attempt.problem, aside->string());
            attempt = TryOpen(file_, OpenMode::Write, patience.busy_timeout_ms);
        }
        if (attempt.failure == OpenFailure::None || !IsTransient(attempt.rc) ||
            tries >= patience.attempts) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(patience.retry_wait_ms));
    }
    if (attempt.failure == OpenFailure::None) {
        if (was_empty_file) {
            Log::Warning("progress store {} was an empty file; started a fresh store",
                         file_.string());
        }
        db_ = attempt.db;
        table_ = std::move(attempt.table);
        files_ = std::move(attempt.files);
        access_ = Access::ReadWrite;
        access_problem_.clear();
        return;
    }
    const std::string write_problem = attempt.problem;
    Attempt reading = TryOpen(file_, OpenMode::Read, patience.busy_timeout_ms);
    if (reading.failure == OpenFailure::None) {
        // Only the table is kept: a read-only connection is of no use for a flush.
        sqlite3_close_v2(reading.db);
        table_ = std::move(reading.table);
        files_ = std::move(reading.files);
        access_ = Access::ReadOnly;
        access_problem_ = write_problem;
        Log::Error(
            "progress store {} cannot be written ({}); its progress is read, and saving "
            "waits until it can be written",
            file_.string(), write_problem);
        return;
    }
    access_ = Access::Unavailable;
    access_problem_ = write_problem;
    Log::Error(
        "cannot open progress store {}: {}; this run works on progress in memory and "
        "does not write over the file",
        file_.string(), write_problem);
}

Result<void> KeyValueStore::BecomeWritable() {
    const int64_t now = SteadyMillis();
    // A store that is still locked or read-only would stall every save; try once a second.
    if (last_writable_try_ms_ != 0 && now - last_writable_try_ms_ < Patience().writable_retry_ms) {
        return Error{fmt::format("progress store {} cannot be written: {}", file_.string(),
                                 access_problem_)};
    }
    last_writable_try_ms_ = now;
    constexpr int kFlushBusyTimeoutMs = 100;
    Attempt attempt = TryOpen(file_, OpenMode::Write, kFlushBusyTimeoutMs);
    if (attempt.failure == OpenFailure::Corrupt) {
        Result<std::filesystem::path> aside = MoveAside(file_);
        if (!aside.ok()) {
            return Error{
                fmt::format("progress store {} is unreadable ({}) and could not be moved "
                            "aside: {}",
                            file_.string(), attempt.problem, aside.error())};
        }
        Log::Error("progress store {} is unreadable ({}); kept it as {}", file_.string(),
                   attempt.problem, aside->string());
        attempt = TryOpen(file_, OpenMode::Write, kFlushBusyTimeoutMs);
    }
    if (attempt.failure != OpenFailure::None) {
        access_problem_ = attempt.problem;
        return Error{fmt::format("progress store {} cannot be written: {}", file_.string(),
                                 attempt.problem)};
    }
    if (access_ == Access::Unavailable && (!attempt.table.empty() || !attempt.files.empty())) {
        // This run never saw what the file holds; its table must not replace it.
        sqlite3_close_v2(attempt.db);
        access_problem_ = "it holds progress this run could not read when it started";
        return Error{
            fmt::format("progress store {} not written: {}", file_.string(), access_problem_)};
    }
    Close();
    db_ = attempt.db;
    access_ = Access::ReadWrite;
    access_problem_.clear();
    rewrite_all_ = true;
    for (const auto& [name, bytes] : files_)
        dirty_files_[name] = true;
    Log::Info("progress store {} can be written again", file_.string());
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
    MarkDirty(key);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t default_value) const {
    auto it = table_.find(key);
    if (it == table_.end())
        return default_value;
    if (const int32_t* value = std::get_if<int32_t>(&it->second))
        return *value;
    // The value of the other type answers the default, as for a missing key, but not without
    // a word: a progress key that holds text is a damaged or hand-edited store.
    Log::Warning("progress store {}: key {} holds text, not a whole number; read as {}",
                 file_.string(), key, default_value);
    return default_value;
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
    MarkDirty(key);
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
    MarkDirty(key);
}

void KeyValueStore::DeleteAll() {
    ++clears_;
    if (table_.empty())
        return;
    table_.clear();
    dirty_keys_.clear();
    rewrite_all_ = true;
}

void KeyValueStore::MarkDirty(std::string_view key) {
    if (rewrite_all_)
        return;
    if (dirty_keys_.find(key) == dirty_keys_.end())
        dirty_keys_.emplace(key);
}

sqlite3_stmt* KeyValueStore::Prepared(int slot, const char* sql) {
    sqlite3_stmt*& stmt = statements_[slot];
    if (stmt == nullptr &&
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return stmt;
}

void KeyValueStore::SetFile(std::string_view name, std::string bytes) {
    auto it = files_.find(name);
    if (it != files_.end() && it->second == bytes)
        return;
    files_.insert_or_assign(std::string(name), std::move(bytes));
    dirty_files_[std::string(name)] = true;
}

const std::string* KeyValueStore::GetFile(std::string_view name) const {
    auto it = files_.find(name);
    return it != files_.end() ? &it->second : nullptr;
}

Result<void> KeyValueStore::Flush() {
    if (access_ != Access::ReadWrite || db_ == nullptr) {
        if (Result<void> writable = BecomeWritable(); !writable.ok()) {
            Log::Error("{}", writable.error());
            return writable;
        }
    }
    if (!rewrite_all_ && dirty_keys_.empty() && dirty_files_.empty())
        return Ok();

    auto failed = [this](std::string_view step, int rc) -> Result<void> {
        std::string message = fmt::format("cannot flush progress store {} ({}): {}", file_.string(),
                                          step, SqliteProblem(db_, rc));
        if (!sqlite3_get_autocommit(db_))
            Run(db_, "ROLLBACK");
        Log::Error("{}", message);
        // A store found broken while writing is re-opened (and moved aside) by the next flush;
        // the table in memory is the progress.
        if (IsCorruption(rc)) {
            Close();
            access_ = Access::ReadOnly;
            access_problem_ = "found damaged while saving";
            last_writable_try_ms_ = 0;
        }
        return Error{std::move(message)};
    };
    // Runs a kept statement to its end; its bindings are cleared for the next use.
    auto step = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    enum Slot { kBegin, kCommit, kUpsert, kDelete, kClear, kFile };
    sqlite3_stmt* upsert =
        Prepared(kUpsert, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    sqlite3_stmt* remove = Prepared(kDelete, "DELETE FROM kv WHERE key = ?1");
    sqlite3_stmt* begin = Prepared(kBegin, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = Prepared(kCommit, "COMMIT");
    if (upsert == nullptr || remove == nullptr || begin == nullptr || commit == nullptr)
        return failed("prepare", sqlite3_errcode(db_));
    auto write_key = [&](const std::string& key, const Value& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return step(upsert);
    };

    int rc = step(begin);
    if (rc != SQLITE_OK)
        return failed("begin", rc);
    if (rewrite_all_) {
        sqlite3_stmt* clear = Prepared(kClear, "DELETE FROM kv");
        if (clear == nullptr)
            return failed("prepare", sqlite3_errcode(db_));
        if ((rc = step(clear)) != SQLITE_OK)
            return failed("clear", rc);
        for (const auto& [key, value] : table_) {
            if ((rc = write_key(key, value)) != SQLITE_OK)
                return failed("insert", rc);
        }
    } else {
        // Only what changed: a gold gain rewrites one or two keys, not the whole table.
        for (const std::string& key : dirty_keys_) {
            auto it = table_.find(key);
            if (it != table_.end()) {
                rc = write_key(key, it->second);
            } else {
                sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                rc = step(remove);
            }
            if (rc != SQLITE_OK)
                return failed("insert", rc);
        }
    }
    if (!dirty_files_.empty()) {
        sqlite3_stmt* file =
            Prepared(kFile, "INSERT OR REPLACE INTO files(name, bytes) VALUES(?1, ?2)");
        if (file == nullptr)
            return failed("prepare", sqlite3_errcode(db_));
        for (const auto& [name, dirty] : dirty_files_) {
            const std::string& bytes = files_.at(name);
            sqlite3_bind_text(file, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_blob(file, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            if ((rc = step(file)) != SQLITE_OK)
                return failed("file", rc);
        }
    }
    if ((rc = step(commit)) != SQLITE_OK)
        return failed("commit", rc);
    rewrite_all_ = false;
    dirty_keys_.clear();
    dirty_files_.clear();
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
