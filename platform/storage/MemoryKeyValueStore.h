#pragma once
// An in-memory IKeyValueStore for tests and for running without a writable data folder.
// Nothing outlives the object; Save() always succeeds and is counted, so tests can check that
// a flush happened.
#include <map>

#include "platform/storage/IKeyValueStore.h"

namespace Platform {

class MemoryKeyValueStore : public IKeyValueStore {
public:
    std::optional<StoredValue> Find(std::string_view key) const override;
    void Set(std::string_view key, StoredValue value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;

    // How many times Save() ran.
    int SaveCount() const { return saveCount_; }

private:
    std::map<std::string, StoredValue, std::less<>> values_;
    int saveCount_ = 0;
};

}  // namespace Platform
