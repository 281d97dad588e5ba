#pragma once
// The engine's persistent key/value store: small typed values (text, 32-bit int, float) under
// text keys, the way game engines keep preferences.
//
// Semantics shared by every implementation:
// - Reads see every write made so far, saved or not.
// - Writes are buffered; Save() makes them durable at once (one transaction for the file store,
//   so a crash or kill during a save leaves the previous save whole). A store written to and
//   then destroyed without Save() saves on destruction.
// - Each key holds one value of one type. A typed getter of a key holding another type answers
//   its default, as it does for an absent key; a setter replaces the value and its type.
// - Main thread only: no implementation is thread-safe.
// - Save() returns false when the writes could not be made durable; it logs the reason on the
//   engine console and keeps the writes buffered, so a later Save() can still write them.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

// One stored value. Index order is part of the file format: 0 text, 1 int, 2 float.
using StoredValue = std::variant<std::string, int, float>;

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    // The value under key, or nothing when the key is absent.
    virtual std::optional<StoredValue> Find(std::string_view key) const = 0;
    virtual void Set(std::string_view key, StoredValue value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Removing an absent key does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key, sorted (for tools and tests).
    virtual std::vector<std::string> Keys() const = 0;
    virtual bool Save() = 0;

    // Typed access with defaults; see the type rule above.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
};

}  // namespace Platform
