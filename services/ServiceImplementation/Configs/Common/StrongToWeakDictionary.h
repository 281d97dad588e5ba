#pragma once
// StrongToWeakDictionary: keys held strongly, values weakly. A value released by its owners
// disappears from the dictionary: TryGetValue answers false for it and Pairs/Values skip it.
// Dead entries are culled on every Add, Put and Remove (nothing tells us when memory was
// reclaimed, so each change is the moment to look). A null value is an entry of its own: always
// alive, its target absent.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/OrderedMap.h"

namespace ServiceImplementation::Configs::Common {

template <class TKey, class TValue, class Hash = std::hash<TKey>,
          class KeyEqual = std::equal_to<TKey>>
class StrongToWeakDictionary {
public:
    // Logs each cull with the value type's name.
    static inline bool VerboseDebug = false;

    StrongToWeakDictionary() = default;
    explicit StrongToWeakDictionary(KeyEqual comparer) : mMap(0, Hash(), std::move(comparer)) {}

    // A key already present fails, as in a dictionary.
    void Add(const TKey& key, const std::shared_ptr<TValue>& value) {
        if (mMap.count(key))
            throw Platform::DuplicateKeyError("An item with the same key has already been added");
        mMap.emplace(key, Reference(value));
        CullIfNeeded();
    }
    void Put(const TKey& key, const std::shared_ptr<TValue>& value) {
        mMap.insert_or_assign(key, Reference(value));
        CullIfNeeded();
    }
    bool Remove(const TKey& key) {
        CullIfNeeded();
        return mMap.erase(key) > 0;
    }
    // False with a null value when the key is absent or its value was released.
    bool TryGetValue(const TKey& key, std::shared_ptr<TValue>& value) const {
        auto found = mMap.find(key);
        if (found == mMap.end()) {
            value = nullptr;
            return false;
        }
        value = found->second.Target();
        return found->second.IsAlive();
    }
    std::vector<std::pair<TKey, std::shared_ptr<TValue>>> Pairs() const {
        std::vector<std::pair<TKey, std::shared_ptr<TValue>>> out;
        for (const auto& [key, ref] : mMap)
            if (ref.IsAlive()) out.emplace_back(key, ref.Target());
        return out;
    }
    std::vector<std::shared_ptr<TValue>> Values() const {
        std::vector<std::shared_ptr<TValue>> out;
        for (const auto& [key, ref] : mMap)
            if (ref.IsAlive()) out.push_back(ref.Target());
        return out;
    }
    // Entries held, dead ones included until the next cull.
    std::size_t Count() const { return mMap.size(); }

private:
    struct Reference {
        explicit Reference(const std::shared_ptr<TValue>& value) : isNull(!value), weak(value) {}
        bool IsAlive() const { return isNull || !weak.expired(); }
        std::shared_ptr<TValue> Target() const { return weak.lock(); }
        bool isNull;
        std::weak_ptr<TValue> weak;
    };

    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(TValue).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(TValue).name();
        std::free(demangled);
        return name;
    }

    void CullIfNeeded() {
        if (VerboseDebug)
            Platform::Console::Log(TypeName() +
                                   " StrongToWeakDict: GC has occurred. Start culling dict...");
        RemoveDeadEntries();
    }
    void RemoveDeadEntries() {
        if (VerboseDebug)
            Platform::Console::Log(TypeName() + " StrongToWeakDict: count BEFORE culling: " +
                                   std::to_string(mMap.size()));
        std::vector<TKey> dead;
        for (const auto& [key, ref] : mMap)
            if (!ref.IsAlive()) dead.push_back(key);
        for (const auto& key : dead) mMap.erase(key);
        if (VerboseDebug)
            Platform::Console::Log(TypeName() + " StrongToWeakDict: count AFTER culling: " +
                                   std::to_string(mMap.size()));
    }

    Platform::OrderedMap<TKey, Reference, Hash, KeyEqual> mMap;
};

}  // namespace ServiceImplementation::Configs::Common
