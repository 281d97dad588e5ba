/*
 * Serves reads from an in-memory copy of one SQLite table and writes changes back in batches. The
 * constructor loads the table through TryOpen; if that fails for a reason other than a lock,
 * MoveAside renames the file and TryOpen runs once more on a fresh one. Setters and deletes change
 * values_ at once and record the same change in pending_ or clearAll_, which Save replays in a
 * single transaction. Those records are dropped after a successful commit, so a failed save can be
 * repeated.
 */
#include "platform/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

// RAII for one prepared statement.
class Statement {
public:
    // A failed prepare leaves a null statement for callers to test through operator bool.
    // Finalizing null does nothing, so the destructor needs no check.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Writes error on failure alone. SQLite allocates the message, so it is copied before being freed;
// sqlite3_free accepts null.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsLockError(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// The SQLite storage class decides the variant type. Null and blob values give nothing, which the
// loader takes as a row to skip.
std::optional<StoredValue> ReadValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return StoredValue(static_cast<int>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT:
            return StoredValue(static_cast<float>(sqlite3_column_double(stmt, column)));
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
            // Using the count also keeps embedded zero bytes.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return StoredValue(std::string(text, sqlite3_column_bytes(stmt, column)));
        }
        default:
            return std::nullopt;
    }
}

// Text is bound without a copy, so value must stay alive and unchanged until the statement has
// been stepped. A float widens to double without loss and narrows back to the same number on load.
int BindValue(sqlite3_stmt* stmt, int index, const StoredValue& value) {
    if (auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_STATIC);
    if (auto* number = std::get_if<int>(&value)) return sqlite3_bind_int64(stmt, index, *number);
    return sqlite3_bind_double(stmt, index, std::get<float>(value));
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, int busyTimeoutMs)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec)
        throw IoError("Cannot create the folder of the key/value store " + file_.string() + ": " +
                      ec.message());
    std::string error;
    bool locked = false;
    // TryOpen closes its handle on failure. That matters for the rename below, and because the
    // destructor does not run when a constructor throws.
    if (TryOpen(error, locked)) return;
    if (locked)
        throw IoError("The key/value store " + file_.string() +
                      " is locked by another process: " + error);
    MoveAside(error);
    if (!TryOpen(error, locked))
        throw IoError("Cannot start a fresh key/value store at " + file_.string() + ": " + error);
}

// Save needs the open handle, so it must come before Close. If it fails here, the buffered changes
// are lost with the object.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (HasUnsavedChanges()) Save();
    Close();
}

bool SqliteKeyValueStore::TryOpen(std::string& error, bool& locked) {
    values_.clear();
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. It holds the message, so it is
        // read first and then closed.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        locked = IsLockError(rc);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another instance of the game may be saving; wait briefly rather than fail.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // The lock state and message are read before Close discards the handle. A message already set,
    // such as the integrity report, is kept.
    auto fail = [&] {
        locked = IsLockError(sqlite3_extended_errcode(db_));
        if (error.empty()) error = sqlite3_errmsg(db_);
        Close();
        return false;
    };
    // quick_check reads every page, so a damaged file is caught here rather than at a save.
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check) return fail();
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW) return fail();
        auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!result || std::string_view(result) != "ok") {
            error = std::string("integrity check failed: ") + (result ? result : "no result");
            return fail();
        }
    }
    {
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return fail();
        auto* result = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (!result || std::string_view(result) != "wal") {
            error = "cannot switch the journal to WAL";
            return fail();
        }
    }
    if (!Exec(db_, "PRAGMA synchronous=FULL", error)) return fail();
    // The value column has no declared type, so SQLite stores what was bound unchanged: the float
    // 2.0 stays a real and does not come back as an int.
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)", error))
        return fail();
    Statement select(db_, "SELECT key, value FROM kv");
    if (!select) return fail();
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        auto value = ReadValue(select.get(), 1);
        // Rows of a foreign shape (null or blob values) are kept in the file but not shown.
        if (key && value)
            values_.emplace(std::string(key, sqlite3_column_bytes(select.get(), 0)), *value);
    }
    // The loop also ends on an error. Anything but SQLITE_DONE means a partial read, which must
    // not pass for the whole table.
    if (step != SQLITE_DONE) return fail();
    return true;
}

// TryOpen can call this while a Statement is still in scope; sqlite3_close_v2 then defers the
// release until that statement is finalized. The null handle makes a second call harmless.
void SqliteKeyValueStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteKeyValueStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".broken-" + UtcStamp();
    // The stamp is accurate to one second, so a second move within it would hit the same name, and
    // rename can replace an existing file. Taken names get -2, then -3, each built again from
    // file_ because += appends.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += ".broken-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        throw IoError("The key/value store " + file_.string() + " cannot be opened (" + reason +
                      ") and cannot be moved aside: " + ec.message());
    // The companions move after the main file, so a failed main rename leaves the set together. A
    // -wal file left behind would sit beside the fresh database under its name. Errors here are
    // ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = file_, to = aside;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
    movedAside_ = aside;
    Console::Error("The key/value store " + file_.string() + " cannot be opened (" + reason +
                   "); moved it to " + aside.string() + " and started a fresh store");
}

std::optional<StoredValue> SqliteKeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteKeyValueStore::Set(std::string_view key, StoredValue value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

// A key that was set but not yet saved is also recorded as a delete; removing a row that is not in
// the table does no harm.
void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending writes are dropped because the clear supersedes them, so whatever pending_ holds
// afterwards was written after the clear.
void SqliteKeyValueStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

bool SqliteKeyValueStore::Save() {
    if (!db_) return false;
    std::string error;
    auto fail = [&](const char* step) {
        // The message is taken before ROLLBACK, which would overwrite it. After a failed BEGIN
        // there is nothing to roll back, and that error is ignored.
        if (error.empty()) error = sqlite3_errmsg(db_);
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        Console::Error("Saving the key/value store " + file_.string() + " failed (" + step +
                       "): " + error + "; the changes are kept in memory");
        return false;
    };
    // IMMEDIATE takes the write lock up front, so the transaction cannot fail half-way on a
    // concurrent writer.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return fail("begin");
    // The clear must run before the pending writes. Setting a, calling DeleteAll and setting b
    // leaves just b pending, so the table ends with b alone.
    if (clearAll_ && !Exec(db_, "DELETE FROM kv", error)) return fail("clear");
    {
        Statement upsert(db_,
                         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
        if (!upsert || !remove) return fail("prepare");
        for (const auto& [key, value] : pending_) {
            sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
            // A statement that has been stepped must be reset before it accepts new bindings. The
            // keys and texts bound below point into pending_, which must not change during this
            // loop.
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) BindValue(stmt, 2, *value);
            if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
        }
    }
    if (!Exec(db_, "COMMIT", error)) return fail("commit");
    // The buffers are emptied only after the commit, so each earlier failure leaves them complete
    // for the next Save.
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace Platform
