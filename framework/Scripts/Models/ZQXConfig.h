#pragma once
// ZQXConfig: the configuration asset at "GameConfigs/ZQXConfig" in the resources folder
// (content/Resources/GameConfigs/ZQXConfig.json). Besides four read-only texts it holds
// `gameConfigs`, a list of typed entries (IGameConfig), each stored with its concrete class
// in "$type" (a class the registry knows; any other name fails the load).
//
// Index: RefreshData (run by OnEnable when the asset is loaded) maps each entry's run-time
// class to the entry, in list order; it stays absent when the list is empty. Two entries of
// one class are a configuration error: DuplicateKeyError at the second, the index keeps those
// before it. Lookups match the exact class only (not a base or an interface of the entry).
// A miss writes "Don't find any game config with type = <short name>" to the engine console
// (the asset is not built by the container, so it has no ILogService).
//
// LoadResource reads and enables the asset; the container binds it from the resources folder
// as one shared, eager instance. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Models/IGameConfig.h"
#include "framework/Scripts/Models/IResourceAsset.h"
#include "platform/core/RegistryLookup.h"

namespace Models {

class ZQXConfig : public Tovarin::Scripts::Interfaces::IResourceAsset {
public:
    static constexpr const char* kResourcePath = "GameConfigs/ZQXConfig";

    const std::string& ConfigVersion() const { return configVersion; }
    const std::string& APIKey() const { return apiKey; }
    const std::string& GameName() const { return gameName; }
    const std::string& GameId() const { return gameId; }

    // The entry whose class is exactly T, or nullptr (with the console miss line).
    template <class T>
    std::shared_ptr<T> GetGameConfig() const {
        if (auto entry = Find(std::type_index(typeid(T)))) {
            return std::dynamic_pointer_cast<T>(entry);
        }
        LogMiss(typeid(T));
        return nullptr;
    }
    template <class T>
    bool HasGameConfig() const {
        return HasGameConfig(std::type_index(typeid(T)));
    }
    bool HasGameConfig(std::type_index type) const;

    // Rebuilds the index from gameConfigs (see the header comment).
    void RefreshData();
    void OnEnable() override { RefreshData(); }

    // Reads the asset at `path` through the registry's JSON and enables it; nullptr when the
    // file is absent. Malformed JSON or an unknown "$type" throws FormatError naming the file.
    static std::shared_ptr<ZQXConfig> LoadResource(
        const std::string& path = kResourcePath,
        const Platform::Registry& registry = Platform::Registry::Instance());

    // Stored fields, in order (the names the asset's JSON uses).
    std::string configVersion;
    std::string apiKey = "QZXRTWMPLKHDVB";
    std::string gameName;
    std::string gameId = "3f9c2b71-5a0e-4d8b-9c61-7e2a4f0d8b13";
    std::vector<std::shared_ptr<IGameConfig>> gameConfigs;

private:
    std::shared_ptr<IGameConfig> Find(std::type_index type) const;
    static void LogMiss(std::type_index type);

    // Not stored: built at load time.
    std::optional<std::unordered_map<std::type_index, std::shared_ptr<IGameConfig>>>
        typeToGameConfig;
};

}  // namespace Models
