/*
 * Turns one label into a batch of content loads and publishes them under GUID keys in two maps
 * that it may share with an owner. Execute creates the result handle and launches DoTask, a
 * coroutine nobody awaits, which starts the loads, files them as loading, awaits them and then
 * moves them to the loaded map. MapsAlive gates both filing passes, because the raw map pointers
 * may dangle once the owner goes during the awaits.
 */
#include "framework/Scripts/AssetLibrary/LoadAssetsByLabelOperation.h"

#include <unordered_map>

#include "framework/Scripts/AssetLibrary/ContentLoads.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::AssetLibrary {

// A default weak_ptr already reads as expired, so guarded_ records whether a live guard was given;
// otherwise an operation without a guard would look as if its maps had gone.
LoadAssetsByLabelOperation::LoadAssetsByLabelOperation(AssetMap* loadedDictionary,
                                                       AssetMap* loadingDictionary,
                                                       std::string label, std::weak_ptr<void> guard)
    : _label(std::move(label)),
      _loadedDictionary(loadedDictionary ? loadedDictionary : &ownLoaded_),
      _loadingDictionary(loadingDictionary ? loadingDictionary : &ownLoading_),
      guard_(guard),
      guarded_(!guard.expired()) {}

bool LoadAssetsByLabelOperation::MapsAlive() const {
    return !guarded_ || !guard_.expired();
}

bool LoadAssetsByLabelOperation::TryGetKeyLocationID(const Platform::ContentCatalog& locator,
                                                     const std::string& key,
                                                     std::string& internalId) {
    // Cleared first so that a failed lookup cannot leave the previous key's id behind: DoTask
    // reuses one string for its whole scan.
    internalId.clear();
    std::vector<Platform::ContentLocation> locations;
    try {
        // A platform error counts as an unresolved key, so one bad key does not end the caller's
        // scan.
        locations = locator.Locate(key);
    } catch (const Platform::Error&) {
        return false;
    }
    if (locations.size() != 1) return false;
    internalId = locations.front().internalId;
    return true;
}

AssetHandle<LabelLoadResult> LoadAssetsByLabelOperation::Execute(
    std::shared_ptr<LoadAssetsByLabelOperation> self, Platform::ContentSystem& content,
    Platform::PrefabLibrary& prefabs) {
    // The label must be read before the next statement moves self into the coroutine, which then
    // keeps the operation alive.
    auto handle = AssetHandle<LabelLoadResult>::Create(self->_label, "LabelLoadResult");
    DoTask(std::move(self), handle, &content, &prefabs).Forget();
    return handle;
}

Platform::Task<> LoadAssetsByLabelOperation::DoTask(
    std::shared_ptr<LoadAssetsByLabelOperation> self, AssetHandle<LabelLoadResult> handle,
    Platform::ContentSystem* content, Platform::PrefabLibrary* prefabs) {
    auto op = handle.Operation();
    const Platform::ContentCatalog& catalog = content->Catalog();
    LabelLoadResult loads;
    // First load per internal id, so GUID keys of one location map to one load.
    std::unordered_map<std::string, AssetHandle<>> byId;
    try {
        for (const auto& location : catalog.LocationsForLabel(self->_label)) {
            auto load = ContentLoads::LoadLocation(*content, *prefabs, location,
                                                   AssetType::Of<Platform::ContentAsset>());
            loads.emplace_back(load.Operation());
            // With two locations sharing an internal id, both loads are listed in the result but
            // only the first is filed.
            byId.try_emplace(location.internalId, load);
        }
    } catch (const Platform::Error& e) {
        // Starting failed partway. Nothing has been filed yet, so releasing the loads started so
        // far is enough and the maps stay untouched.
        for (auto& started : loads) started.Release();
        op->Fail(e.Kind(), e.what());
        co_return;
    }

    // The GUID keys of the loaded locations, with their loads.
    auto guidKeys = [&] {
        std::vector<std::pair<std::string, AssetHandle<>>> out;
        std::string id;
        for (const auto& key : catalog.Keys()) {
            if (!IsGuidText(key) || !TryGetKeyLocationID(catalog, key, id)) continue;
            auto found = byId.find(id);
            if (found != byId.end()) out.emplace_back(key, found->second);
        }
        return out;
    };
    // Computed once, before any await, so both passes work on the same keys and loads.
    const auto filed = guidKeys();
    if (self->MapsAlive()) {
        // A key that is already loading keeps its earlier load; the handle comparison after the
        // awaits detects that case.
        for (const auto& [key, load] : filed) self->_loadingDictionary->try_emplace(key, load);
    }

    for (auto& load : loads) {
        try {
            // Every load has already been started, so awaiting them one by one does not serialize
            // the loading.
            co_await load.ToTask();
        } catch (const std::exception&) {
            // A failed load is filed like the others.
        }
    }

    // Asked again because the owner may have gone during the awaits.
    if (self->MapsAlive()) {
        for (const auto& [key, load] : filed) {
            auto& loading = *self->_loadingDictionary;
            auto it = loading.find(key);
            if (it != loading.end()) {
                // Another load of the key that was running before this one keeps its place.
                if (!(it->second == load)) continue;
                loading.erase(it);
            }
            // Released while loading (ReleaseAsset of the GUID key): not filed again.
            if (!load.IsValid()) continue;
            self->_loadedDictionary->try_emplace(key, load);
        }
    }
    // Success means that all loads have finished, not that each succeeded, so callers must check
    // the single handles.
    op->Succeed(std::make_shared<LabelLoadResult>(std::move(loads)));
}

}  // namespace Tovarin::Scripts::AssetLibrary
