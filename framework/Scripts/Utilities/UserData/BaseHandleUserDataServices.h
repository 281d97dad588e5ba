#pragma once
// BaseHandleUserDataServices: the user-data store over two storage operations, SaveJsons and
// LoadJsons, that a subclass implements.
//
// Keys: "LD-" + the class's short name (KeyOf). Values: the object's JSON through the class
// registry (a "$type" member only where a member holds a class other than its declared one;
// "$type" names must be classes the registry knows; reference loops are left out).
//
// Cache: `userDataCache` maps key -> object in insertion order; it only grows. Its name, its
// place on this class and its type are fixed: the feature layer's loader reads and replaces
// its entries by name through the registry (a non-public field of this class).
//
// Load(types): reads every key with one LoadJsons, then for each class: a cached key gives the
// cached object unchanged (no log line, the stored text is not looked at); otherwise an empty
// text makes a new instance and calls Init(), any other text is read as that class. A class
// that is no data class, or a text that reads as nothing ("null"), logs
// "Failed to load data <key>" at error level and caches nullptr for the key. Each object made
// logs "Loaded <key>" in green.
// A text that cannot be read (malformed, unknown "$type", wrong member shapes) does not fail
// the load: the error is logged naming the key, the text is copied to "<key>.corrupt" so no
// later save destroys it, and the class starts fresh (new instance, Init()).
//
// Save(type, data, force): caches data under the key; with force writes it (one flush) and
// logs "Saved <key>" in green. SaveAll(): logs "Saved <key>" for each cached entry in cache
// order while serialising it (nullptr gives "null"), writes all pairs with one SaveJsons (one
// flush), then logs "Saved all data" in green. A serialiser failure fails SaveAll before
// anything is written; a flush that fails (IoError) fails the task and logs no success line.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/core/OrderedMap.h"

namespace Tovarin::Scripts::Utilities::UserData {

class BaseHandleUserDataServices : public IHandleUserDataServices {
public:
    using Cache = Platform::OrderedMap<std::string, std::shared_ptr<ILocalData>>;
    static constexpr const char* UserDataPrefix = "LD-";
    static constexpr const char* CorruptSuffix = ".corrupt";

    explicit BaseHandleUserDataServices(
        std::shared_ptr<LogService::ILogService> logService,
        const Platform::Registry& registry = Platform::Registry::Instance());

    static std::string KeyOf(const Platform::ClassInfo& type);
    template <class T>
    static std::string KeyOf() {
        return KeyOf(Platform::Registry::Instance().Get<T>());
    }

    using IHandleUserDataServices::Load;
    using IHandleUserDataServices::Save;
    Platform::Task<> Save(const Platform::ClassInfo& type, std::shared_ptr<ILocalData> data,
                          bool force) override;
    Platform::Task<std::vector<std::shared_ptr<ILocalData>>> Load(
        std::vector<const Platform::ClassInfo*> types) override;
    Platform::Task<> SaveAll() override;

    // The JSON text of an object as stored (its run-time class is the declared one).
    std::string Serialize(const std::shared_ptr<ILocalData>& data) const;

    // Registers this class (with its non-public cache field) in a registry.
    static void Register(Platform::Registry& registry);

protected:
    virtual Platform::Task<> SaveJsons(std::vector<std::pair<std::string, std::string>> pairs) = 0;
    // One text per key, in order; an empty text where nothing is stored.
    virtual Platform::Task<std::vector<std::string>> LoadJsons(std::vector<std::string> keys) = 0;

    std::shared_ptr<LogService::ILogService> logService;

private:
    std::shared_ptr<ILocalData> Make(const Platform::ClassInfo& type, const std::string& key,
                                     const std::string& text);

    const Platform::Registry& registry_;
    Cache userDataCache;
};

}  // namespace Tovarin::Scripts::Utilities::UserData
