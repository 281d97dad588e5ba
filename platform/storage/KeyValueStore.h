#pragma once
// The engine's one key/value store, reached from anywhere on the main thread.
//
// Current() answers the store set by SetCurrent(); when none was set, the first call opens the
// file store "store.sqlite" in the user data folder (so the application should set the
// --data-dir override before that; it throws IoError as SqliteKeyValueStore does). Tests set a
// MemoryKeyValueStore, preferably through ScopedKeyValueStore, which puts the previous store back
// when it ends.
#include <memory>

#include "platform/storage/IKeyValueStore.h"

namespace Platform {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.sqlite";

    static IKeyValueStore& Current();
    static std::shared_ptr<IKeyValueStore> CurrentShared();
    // Replaces the current store (nothing: the next Current() opens the default file store).
    static void SetCurrent(std::shared_ptr<IKeyValueStore> store);
};

class ScopedKeyValueStore {
public:
    explicit ScopedKeyValueStore(std::shared_ptr<IKeyValueStore> store);
    ~ScopedKeyValueStore();
    ScopedKeyValueStore(const ScopedKeyValueStore&) = delete;
    ScopedKeyValueStore& operator=(const ScopedKeyValueStore&) = delete;
    IKeyValueStore& Store() const { return *store_; }

private:
    std::shared_ptr<IKeyValueStore> store_;
    std::shared_ptr<IKeyValueStore> previous_;
};

}  // namespace Platform
