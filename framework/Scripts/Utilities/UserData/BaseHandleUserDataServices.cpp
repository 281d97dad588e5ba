/*
 * Keeps one live object per data class in a cache and moves it to and from JSON text through two
 * storage operations. Loading turns classes into keys, fetches all texts in one call and builds an
 * object only for keys the cache lacks. Saving always updates the cache first and writes to
 * storage only when forced or when everything is saved. Changes made to a cached object therefore
 * stay in memory until such a write.
 */
#include "framework/Scripts/Utilities/UserData/BaseHandleUserDataServices.h"

#include <exception>
#include <tuple>

#include "framework/Scripts/Utilities/Extension/DictionaryExtensions.h"
#include "framework/Scripts/Utilities/Extension/IterTools.h"
#include "platform/core/Json.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/RegistryBuilder.h"

namespace Tovarin::Scripts::Utilities::UserData {

namespace {

using Extension::DictionaryExtensions;
using Extension::IterTools;
using Extension::Sequence;

constexpr Platform::Color kGreen{0, 1, 0, 1};

}  // namespace

BaseHandleUserDataServices::BaseHandleUserDataServices(
    std::shared_ptr<LogService::ILogService> logService, const Platform::Registry& registry)
    : logService(std::move(logService)), registry_(registry) {}

// The key depends on the short class name alone, so renaming a data class cuts it off from its
// stored text, and two classes with the same short name would share one entry.
std::string BaseHandleUserDataServices::KeyOf(const Platform::ClassInfo& type) {
    return UserDataPrefix + type.ShortName();
}

std::string BaseHandleUserDataServices::Serialize(const std::shared_ptr<ILocalData>& data) const {
    if (!data) return "null";
    const Platform::ObjectRef ref = registry_.Ref(data.get());
    return Platform::DumpJson(Platform::ObjectJson(registry_).Write(ref, *ref.info));
}

// Turns one stored text into an object, or returns null after logging an error. Empty text and
// unreadable text both end in a new instance, while a readable "null" does not: it yields no
// object and takes the error path.
std::shared_ptr<ILocalData> BaseHandleUserDataServices::Make(const Platform::ClassInfo& type,
                                                             const std::string& key,
                                                             const std::string& text) {
    bool fresh = text.empty();
    Platform::SharedObject object;
    if (!fresh) {
        try {
            object = Platform::ObjectJson(registry_).Read(Platform::ParseJson(text, key), type);
        } catch (const std::exception& e) {
            // One unreadable text must not keep the game from starting: keep the text aside
            // where no save overwrites it, and start this class over.
            const std::string aside = key + CorruptSuffix;
            logService->Error("Failed to read stored data " + key + ": " + e.what() +
                              "; the text is kept under " + aside + " and the data starts fresh");
            std::vector<std::pair<std::string, std::string>> pairs;
            pairs.emplace_back(aside, text);
            // This function is no coroutine and cannot await, so the copy is started and left to
            // run; loading does not wait for it.
            SaveJsons(std::move(pairs)).Forget();
            fresh = true;
        }
    }
    // A class that cannot be created leaves the object null, which the check below reports as a
    // failed load.
    if (fresh && type.CanCreate()) object = type.Create();
    std::shared_ptr<ILocalData> data = object ? registry_.Cast<ILocalData>(object) : nullptr;
    if (!data) {
        logService->Error("Failed to load data " + key);
        return nullptr;
    }
    // Init is for new instances only; running it on an object read from storage could overwrite
    // what was just loaded.
    if (fresh) data->Init();
    logService->LogWithColor("Loaded " + key, kGreen);
    return data;
}

Platform::Task<std::vector<std::shared_ptr<ILocalData>>> BaseHandleUserDataServices::Load(
    std::vector<const Platform::ClassInfo*> types) {
    std::vector<std::string> keys;
    keys.reserve(types.size());
    for (const Platform::ClassInfo* type : types) keys.push_back(KeyOf(*type));
    // The keys are passed as a copy because the rows below still point into this vector, as they
    // do into the texts; both must live until the loop ends.
    const std::vector<std::string> texts = co_await LoadJsons(keys);

    auto rows =
        IterTools::Zip(Sequence<const Platform::ClassInfo*>::FromRef(types),
                       Sequence<std::string>::FromRef(keys), Sequence<std::string>::FromRef(texts),
                       [](const Platform::ClassInfo* type, const std::string& key,
                          const std::string& text) { return std::make_tuple(type, &key, &text); });
    std::vector<std::shared_ptr<ILocalData>> result;
    result.reserve(types.size());
    for (const auto& [type, key, text] : rows) {
        // Make runs only for a missing key, so a class listed twice is built once and both result
        // slots share the object.
        result.push_back(DictionaryExtensions::GetOrAdd(
            userDataCache, *key,
            [&, type = type, key = key, text = text] { return Make(*type, *key, *text); }));
    }
    co_return result;
}

Platform::Task<> BaseHandleUserDataServices::Save(const Platform::ClassInfo& type,
                                                  std::shared_ptr<ILocalData> data, bool force) {
    const std::string key = KeyOf(type);
    userDataCache.insert_or_assign(key, data);
    // Without force the call ends here, and the new object reaches storage with a later forced
    // save or SaveAll.
    if (!force) co_return;
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.emplace_back(key, Serialize(data));
    co_await SaveJsons(std::move(pairs));
    logService->LogWithColor("Saved " + key, kGreen);
}

Platform::Task<> BaseHandleUserDataServices::SaveAll() {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(userDataCache.size());
    for (const auto& [key, data] : userDataCache) {
        logService->LogWithColor("Saved " + key, kGreen);
        pairs.emplace_back(key, Serialize(data));
    }
    // All texts are ready before this single wait, so the loop over the cache never spans a
    // suspension, and a Load or Save running meanwhile cannot disturb it.
    co_await SaveJsons(std::move(pairs));
    logService->LogWithColor("Saved all data", kGreen);
}

void BaseHandleUserDataServices::Register(Platform::Registry& registry) {
    registry
        .Add<BaseHandleUserDataServices>(
            "BaseHandleUserDataServices",
            "Tovarin.Scripts.Utilities.UserData.BaseHandleUserDataServices")
        .Interface<IHandleUserDataServices>()
        .Field("userDataCache", &BaseHandleUserDataServices::userDataCache,
               Platform::FieldAccess::NonPublic);
}

}  // namespace Tovarin::Scripts::Utilities::UserData
