/*
 * Keeps one process-wide store in a function-local static that the accessors create on demand and
 * the setters replace. Callers of CurrentShared share ownership, so their store survives a later
 * replacement.
 */
#include "platform/storage/KeyValueStore.h"

#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"

namespace Platform {
namespace {

std::shared_ptr<IKeyValueStore>& Slot() {
    static std::shared_ptr<IKeyValueStore> store;
    return store;
}

}  // namespace

std::shared_ptr<IKeyValueStore> KeyValueStore::CurrentShared() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<SqliteKeyValueStore>(UserDataFolder::Ensure() / kFileName);
    return slot;
}

IKeyValueStore& KeyValueStore::Current() {
    return *CurrentShared();
}

void KeyValueStore::SetCurrent(std::shared_ptr<IKeyValueStore> store) {
    Slot() = std::move(store);
}

// Reads the slot directly instead of through CurrentShared, so an empty slot is saved and restored
// as empty and no file store is opened.
ScopedKeyValueStore::ScopedKeyValueStore(std::shared_ptr<IKeyValueStore> store)
    : store_(std::move(store)), previous_(Slot()) {
    Slot() = store_;
}

ScopedKeyValueStore::~ScopedKeyValueStore() {
    Slot() = std::move(previous_);
}

}  // namespace Platform
