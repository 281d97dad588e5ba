/*
 * Implements the store on one ordered map, with writes visible at once and Save merely counting
 * its calls.
 */
#include "platform/storage/MemoryKeyValueStore.h"

namespace Platform {

std::optional<StoredValue> MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryKeyValueStore::Set(std::string_view key, StoredValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

// Looks the key up first so that an absent key is left alone and the erase goes by iterator,
// without building a std::string from the view.
void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    values_.clear();
}

// The map iterates in key order, which gives the sorted result the interface promises.
std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

bool MemoryKeyValueStore::Save() {
    ++saveCount_;
    return true;
}

}  // namespace Platform
