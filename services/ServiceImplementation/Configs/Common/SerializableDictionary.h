/*
 * Keeps an insertion-style dictionary next to two optional arrays that a settings asset can hold.
 * OnBeforeSerialize fills the arrays from the entries, and OnAfterDeserialize rebuilds the entries
 * from the arrays and then drops them. The base class owns that cycle, while its subclasses supply
 * GetValue and SetValue, which convert between a value and its stored form. The key and value pair
 * type and its helpers stand apart from the dictionaries and convert to and from std::pair.
 */
#pragma once
// Dictionaries that settings assets can store: before storing they turn into a key array and a
// value array, after loading back into the dictionary. A broken pair of arrays (one missing, or
// lengths that differ) leaves the dictionary as it was and keeps the arrays for inspection.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace ServiceImplementation::Configs::Common {

// TStored is the element type of the value array. It must be default constructible, because the
// array is sized before its slots are filled.
template <class TKey, class TValue, class TStored = TValue>
class SerializableDictionaryBase : public Platform::OrderedMap<TKey, TValue> {
public:
    using Map = Platform::OrderedMap<TKey, TValue>;

    SerializableDictionaryBase() = default;
    // CopyFrom calls neither GetValue nor SetValue, which matters here: while the base is being
    // constructed, the subclass overrides cannot be reached.
    explicit SerializableDictionaryBase(const Map& other) { CopyFrom(other); }
    virtual ~SerializableDictionaryBase() = default;

    void CopyFrom(const Map& other) {
        this->clear();
        for (const auto& [key, value] : other) (*this)[key] = value;
    }

    void OnBeforeSerialize() {
        keys = std::vector<TKey>();
        // Sized in full at once because SetValue assigns to an existing slot, whereas the keys are
        // appended. Both loops share one order, so slot i belongs to key i.
        values = std::vector<TStored>(this->size());
        std::size_t i = 0;
        for (const auto& [key, value] : *this) {
            keys->push_back(key);
            SetValue(*values, i++, value);
        }
    }

    void OnAfterDeserialize() {
        // Two present but empty arrays pass this test and empty the dictionary.
        if (!keys || !values || keys->size() != values->size()) return;
        this->clear();
        // Assignment by key lets a repeated key through, and its last value wins: keys a, b, a
        // with values 1, 2, 3 give a = 3 and b = 2.
        for (std::size_t i = 0; i < keys->size(); ++i) (*this)[(*keys)[i]] = GetValue(*values, i);
        // With the arrays gone, a second call returns early and leaves the entries alone.
        keys.reset();
        values.reset();
    }

    // Absent until OnBeforeSerialize or a loader fills them.
    std::optional<std::vector<TKey>> keys;
    std::optional<std::vector<TStored>> values;

protected:
    // Both hooks may index without a check, since the callers above keep index below
    // stored.size().
    virtual TValue GetValue(const std::vector<TStored>& stored, std::size_t index) const = 0;
    virtual void SetValue(std::vector<TStored>& stored, std::size_t index,
                          const TValue& value) const = 0;
};

template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue> {
public:
    using SerializableDictionaryBase<TKey, TValue>::SerializableDictionaryBase;

protected:
    TValue GetValue(const std::vector<TValue>& stored, std::size_t index) const override {
        return stored[index];
    }
    void SetValue(std::vector<TValue>& stored, std::size_t index,
                  const TValue& value) const override {
        stored[index] = value;
    }
};

// Wraps a value in a record of its own, so a list-valued dictionary stores an array of records
// instead of an array of arrays.
template <class T>
struct SerializableStorage {
    T data{};
};

template <class TKey, class TValue>
class SerializableStorageDictionary
    : public SerializableDictionaryBase<TKey, TValue, SerializableStorage<TValue>> {
public:
    using SerializableDictionaryBase<TKey, TValue,
                                     SerializableStorage<TValue>>::SerializableDictionaryBase;

protected:
    TValue GetValue(const std::vector<SerializableStorage<TValue>>& stored,
                    std::size_t index) const override {
        return stored[index].data;
    }
    void SetValue(std::vector<SerializableStorage<TValue>>& stored, std::size_t index,
                  const TValue& value) const override {
        stored[index] = SerializableStorage<TValue>{value};
    }
};

template <class TKey, class TValue>
struct SerializableKeyValuePair {
    SerializableKeyValuePair() = default;
    SerializableKeyValuePair(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}
    explicit SerializableKeyValuePair(const std::pair<TKey, TValue>& pair)
        : key(pair.first), value(pair.second) {}

    const TKey& Key() const { return key; }
    const TValue& Value() const { return value; }
    std::pair<TKey, TValue> ToKeyValuePair() const { return {key, value}; }
    static SerializableKeyValuePair FromKeyValuePair(const std::pair<TKey, TValue>& pair) {
        return SerializableKeyValuePair(pair);
    }

    // Value-initialised, so a default pair of numbers holds zeros.
    TKey key{};
    TValue value{};
};

// Sequences of pairs in either form, in order; an absent sequence gives an absent one.
struct SerializableKeyValuePairExtension {
    template <class K, class V>
    static std::optional<std::vector<K>> Keys(
        const std::optional<std::vector<SerializableKeyValuePair<K, V>>>& pairs) {
        // A present but empty sequence is different: it gives a present, empty result.
        if (!pairs) return std::nullopt;
        std::vector<K> out;
        for (const auto& pair : *pairs) out.push_back(pair.key);
        return out;
    }
    template <class K, class V>
    static std::optional<std::vector<V>> Values(
        const std::optional<std::vector<SerializableKeyValuePair<K, V>>>& pairs) {
        if (!pairs) return std::nullopt;
        std::vector<V> out;
        for (const auto& pair : *pairs) out.push_back(pair.value);
        return out;
    }
    template <class K, class V>
    static std::optional<std::vector<std::pair<K, V>>> ToKeyValuePairs(
        const std::optional<std::vector<SerializableKeyValuePair<K, V>>>& pairs) {
        if (!pairs) return std::nullopt;
        std::vector<std::pair<K, V>> out;
        for (const auto& pair : *pairs) out.push_back(pair.ToKeyValuePair());
        return out;
    }
    template <class K, class V>
    static std::optional<std::vector<SerializableKeyValuePair<K, V>>> ToSerializableKeyValuePairs(
        const std::optional<std::vector<std::pair<K, V>>>& pairs) {
        if (!pairs) return std::nullopt;
        std::vector<SerializableKeyValuePair<K, V>> out;
        // Can call a function declared further down because member bodies are compiled once the
        // whole class is known.
        for (const auto& pair : *pairs) out.push_back(ToSerializableKeyValuePair(pair));
        return out;
    }
    template <class K, class V>
    static SerializableKeyValuePair<K, V> ToSerializableKeyValuePair(const std::pair<K, V>& pair) {
        return SerializableKeyValuePair<K, V>(pair);
    }
};

using StringStringKeyValuePair = SerializableKeyValuePair<std::string, std::string>;
using StringStringSerializableDictionary = SerializableDictionary<std::string, std::string>;

}  // namespace ServiceImplementation::Configs::Common
