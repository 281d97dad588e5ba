#pragma once
// LoadAssetsByLabelOperation: loads every location carrying a label and files the loads in the
// asset library's maps under their GUID keys, so a later LoadAssetAsync by a GUID key hits the
// cache (readable addresses are never filed, and nothing is tracked for a scene).
//
// Run (Execute, main thread, through the scheduler):
//   1. the label's locations, in catalog order;
//   2. one load of ContentAsset per location; the first handle per internal id is remembered;
//   3. every GUID key of the catalog that resolves to exactly one location whose internal id
//      was loaded, and is not already in the loading map, goes into the loading map;
//   4. each load is awaited in order (failed loads complete like the others);
//   5. the same keys leave the loading map and join the loaded map (unless it holds the key);
//      a key whose load was released meanwhile is not filed again;
//   6. the operation succeeds with every started handle, in order (empty for an unknown label).
// Releasing the operation's handle drops its list; the content loads stay with the maps (GUID
// keys) or with whoever holds the listed handles.
#include <memory>
#include <string>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"

namespace Platform {
class ContentCatalog;
class ContentSystem;
class PrefabLibrary;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {

class LoadAssetsByLabelOperation : public std::enable_shared_from_this<LoadAssetsByLabelOperation> {
public:
    // Maps of nullptr: the operation uses empty maps of its own. `guard` expires when the maps'
    // owner goes; the run then stops filing.
    LoadAssetsByLabelOperation(AssetMap* loadedDictionary, AssetMap* loadingDictionary,
                               std::string label, std::weak_ptr<void> guard = {});

    // Starts the run; the handle completes with the list of started loads.
    static AssetHandle<LabelLoadResult> Execute(std::shared_ptr<LoadAssetsByLabelOperation> self,
                                                Platform::ContentSystem& content,
                                                Platform::PrefabLibrary& prefabs);

    // The key's internal id when the locator maps it to exactly one location.
    static bool TryGetKeyLocationID(const Platform::ContentCatalog& locator, const std::string& key,
                                    std::string& internalId);

    const std::string& Label() const { return _label; }

private:
    static Platform::Task<> DoTask(std::shared_ptr<LoadAssetsByLabelOperation> self,
                                   AssetHandle<LabelLoadResult> handle,
                                   Platform::ContentSystem* content,
                                   Platform::PrefabLibrary* prefabs);
    bool MapsAlive() const;

    std::string _label;
    AssetMap* _loadedDictionary;
    AssetMap* _loadingDictionary;
    AssetMap ownLoaded_;
    AssetMap ownLoading_;
    std::weak_ptr<void> guard_;
    bool guarded_ = false;
};

}  // namespace Tovarin::Scripts::AssetLibrary
