/*
 * Keeps user data as JSON texts in the current platform key/value store, which both coroutines
 * look up afresh on entry. Neither body awaits anything, so the work is done in one go.
 */
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"

#include "framework/Scripts/Utilities/Extension/TupleExtensions.h"
#include "platform/core/Errors.h"
#include "platform/core/RegistryBuilder.h"
#include "platform/storage/KeyValueStore.h"

namespace Tovarin::Scripts::Utilities::UserData {

Platform::Task<> HandleLocalUserDataServices::SaveJsons(
    std::vector<std::pair<std::string, std::string>> pairs) {
    Platform::IKeyValueStore& store = Platform::KeyValueStore::Current();
    Extension::TupleExtensions::ForEach(
        pairs,
        [&store](const std::string& key, const std::string& json) { store.SetString(key, json); });
    // SetString's writes are followed by one Save for the whole batch, so a failure is reported
    // for the batch, not for a key. An empty list still flushes.
    if (!store.Save()) {
        throw Platform::IoError("The key/value store could not save the user data");
    }
    co_return;
}

Platform::Task<std::vector<std::string>> HandleLocalUserDataServices::LoadJsons(
    std::vector<std::string> keys) {
    const Platform::IKeyValueStore& store = Platform::KeyValueStore::Current();
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    // Exactly one text is pushed per key, so result i belongs to keys[i]; a repeated key takes up
    // two places.
    for (const std::string& key : keys) texts.push_back(store.GetString(key));
    co_return texts;
}

void HandleLocalUserDataServices::Register(Platform::Registry& registry) {
    registry
        .Add<HandleLocalUserDataServices>(
            "HandleLocalUserDataServices",
            "Tovarin.Scripts.Utilities.UserData.HandleLocalUserDataServices")
        .Base<BaseHandleUserDataServices>();
}

}  // namespace Tovarin::Scripts::Utilities::UserData
