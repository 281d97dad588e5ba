#pragma once
// IHandleUserDataServices: saves and loads the player's persisted data, one object per data
// class (ILocalData), kept in an in-memory cache so that every caller of Load gets the same
// object. Classes are named by their registry entry (Platform::ClassInfo); the typed forms
// Save<T> / Load<T> look T up in the global registry.
//
// Every operation returns a task; with the local store they have finished when the call
// returns (awaiting them does not suspend), so a SaveAll started on pause or quit has written
// everything before the engine goes on. See BaseHandleUserDataServices for the algorithms and
// messages. Main thread only.
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/Scripts/Models/ILocalData.h"
#include "platform/async/Task.h"
#include "platform/core/RegistryLookup.h"

namespace Tovarin::Scripts::Utilities::UserData {

using Tovarin::Scripts::Interfaces::ILocalData;

class IHandleUserDataServices {
public:
    virtual ~IHandleUserDataServices() = default;

    // Caches `data` under the key of `type` (the declared class, not the run-time class of
    // data); with force also writes it at once.
    virtual Platform::Task<> Save(const Platform::ClassInfo& type, std::shared_ptr<ILocalData> data,
                                  bool force) = 0;
    // One element per class, in the given order; nullptr where a class could not be loaded.
    virtual Platform::Task<std::vector<std::shared_ptr<ILocalData>>> Load(
        std::vector<const Platform::ClassInfo*> types) = 0;
    // Writes every cached object in one flush.
    virtual Platform::Task<> SaveAll() = 0;

    template <class T>
    Platform::Task<> Save(std::shared_ptr<T> data, bool force) {
        const Platform::Registry& registry = Platform::Registry::Instance();
        const Platform::ClassInfo& type = registry.Get<T>();
        std::shared_ptr<ILocalData> asData;
        if constexpr (std::is_base_of_v<ILocalData, T>) {
            asData = std::move(data);
        } else if (data) {
            ILocalData* p = registry.Cast<ILocalData>(registry.Ref(data.get()));
            if (p == nullptr) {
                throw Platform::InvalidCastError(type.FullName() + " is not a data class");
            }
            asData = std::shared_ptr<ILocalData>(data, p);
        }
        return Save(type, std::move(asData), force);
    }

    // The T object, or nullptr. InvalidCastError when the object cached under T's key is of
    // another class with the same short name.
    template <class T>
    Platform::Task<std::shared_ptr<T>> Load() {
        const Platform::Registry& registry = Platform::Registry::Instance();
        const Platform::ClassInfo* type = &registry.Get<T>();
        std::vector<const Platform::ClassInfo*> types;
        types.push_back(type);
        auto loaded = co_await Load(std::move(types));
        std::shared_ptr<ILocalData> data = loaded.empty() ? nullptr : loaded.front();
        if (!data) co_return nullptr;
        Platform::ObjectRef ref = registry.Ref(data.get());
        T* typed = registry.Cast<T>(ref);
        if (typed == nullptr) {
            throw Platform::InvalidCastError("Unable to cast object of type '" +
                                             ref.info->FullName() + "' to type '" +
                                             type->FullName() + "'.");
        }
        co_return std::shared_ptr<T>(data, typed);
    }
};

}  // namespace Tovarin::Scripts::Utilities::UserData
