#pragma once
// The file-backed IKeyValueStore: one SQLite database (WAL journal, full sync) holding a table
// of key, value. The whole table is read into memory when the store opens; reads never touch
// the file. Writes are buffered and Save() applies them in one transaction, so a crash, kill or
// power cut during a save leaves the previous save whole.
//
// Opening: the parent folder is created. A file that cannot be opened as a store (not a
// database, corrupt, unreadable) is renamed to "<file>.broken-<UTC time>" (with its -wal and
// -shm companions), the rename is reported on the engine console at error level, and a fresh
// store is started: the old bytes stay on disk for recovery. A file locked by another process is
// not moved; the constructor throws IoError, as it does when even a fresh store cannot be made.
//
// Save failure (disk full, read-only folder): logged at error level, Save() returns false and
// the writes stay buffered. The destructor saves buffered writes.
#include <filesystem>
#include <map>
#include <optional>

#include "platform/storage/IKeyValueStore.h"

struct sqlite3;

namespace Platform {

class SqliteKeyValueStore : public IKeyValueStore {
public:
    // busyTimeoutMs: how long an open or a save waits for another process's lock on the file.
    explicit SqliteKeyValueStore(std::filesystem::path file, int busyTimeoutMs = 2000);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::optional<StoredValue> Find(std::string_view key) const override;
    void Set(std::string_view key, StoredValue value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;

    const std::filesystem::path& File() const { return file_; }
    // Where a broken file was moved when this store opened, if it was.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }
    // True while there are writes that Save() has not made durable.
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

private:
    bool TryOpen(std::string& error, bool& locked);
    void Close();
    void MoveAside(const std::string& reason);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, StoredValue, std::less<>> values_;
    // Buffered writes since the last save; nothing means "delete".
    std::map<std::string, std::optional<StoredValue>, std::less<>> pending_;
    bool clearAll_ = false;
    std::optional<std::filesystem::path> movedAside_;
    int busyTimeoutMs_;
};

}  // namespace Platform
