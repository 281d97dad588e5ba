#pragma once
// A hash dictionary that serialises as two parallel lists, keys and values. The lists are
// filled just before writing and read back just after reading (the two callbacks); outside
// them they are not kept in step with the dictionary. A concrete dictionary derives from it:
//
//   struct ScoreTable : SerializedDictionary<std::string, int> {};
//
// The JSON adapter at the end of this file calls the callbacks, so such a type reads and
// writes as {"keyData": [...], "valueData": [...]}.
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Values.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"

namespace Tovarin::Scripts::Utilities::Extension {

// The serialiser's hooks: before the fields are written, after they are read.
class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

class SerializedDictionaryBase {};

template <class TKey, class TValue>
class SerializedDictionary : public std::unordered_map<TKey, TValue>,
                             public ISerializationCallbackReceiver,
                             public SerializedDictionaryBase {
public:
    using KeyType = TKey;
    using ValueType = TValue;

    // The dictionary's entries, in its own walking order, into the two lists.
    void OnBeforeSerialize() override {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }
    // The dictionary from the lists, paired up to the shorter one; a repeated key keeps its
    // last value. A null key fails with an argument-missing error, the pairs before it kept.
    void OnAfterDeserialize() override {
        this->clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) {
            if (IsNullValue(keyData[i]))
                throw Platform::ArgumentMissingError("Value cannot be null. (Parameter 'key')");
            (*this)[keyData[i]] = valueData[i];
        }
    }

    std::vector<TKey>& KeyData() { return keyData; }
    std::vector<TValue>& ValueData() { return valueData; }
    const std::vector<TKey>& KeyData() const { return keyData; }
    const std::vector<TValue>& ValueData() const { return valueData; }

protected:
    SerializedDictionary() = default;

private:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;
};

}  // namespace Tovarin::Scripts::Utilities::Extension

namespace nlohmann {

template <class T>
struct adl_serializer<T,
                      std::enable_if_t<std::is_base_of_v<
                          Tovarin::Scripts::Utilities::Extension::SerializedDictionaryBase, T>>> {
    template <class Json>
    static void to_json(Json& json, const T& value) {
        // The hook fills the stored lists, as the engine's serialiser does before writing.
        T& dictionary = const_cast<T&>(value);
        dictionary.OnBeforeSerialize();
        json = Json::object();
        json["keyData"] = dictionary.KeyData();
        json["valueData"] = dictionary.ValueData();
    }
    template <class Json>
    static void from_json(const Json& json, T& value) {
        value.KeyData() = json.at("keyData").template get<std::vector<typename T::KeyType>>();
        value.ValueData() = json.at("valueData").template get<std::vector<typename T::ValueType>>();
        value.OnAfterDeserialize();
    }
};

}  // namespace nlohmann
