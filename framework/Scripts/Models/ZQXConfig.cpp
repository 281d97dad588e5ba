/*
 * Loads the configuration asset from JSON and indexes its entries by run-time class for typed
 * lookup. LoadResource reads the fields and then calls OnEnable, which runs RefreshData; the
 * lookups depend on that index and find nothing before it is built.
 */
#include "framework/Scripts/Models/ZQXConfig.h"

#include "platform/content/Resources.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Registry.h"

namespace Models {

namespace {

std::string ShortNameOf(std::type_index type) {
    if (const auto* info = Platform::Registry::Instance().Find(type)) return info->ShortName();
    // Unregistered: the demangled name without its namespace.
    std::string name = Platform::Registry::TypeDisplayName(type);
    // Cuts after the last separator: in "A::B::C" it is found at 4, so the text from 6, "C",
    // remains.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

bool ZQXConfig::HasGameConfig(std::type_index type) const {
    return typeToGameConfig && typeToGameConfig->contains(type);
}

std::shared_ptr<IGameConfig> ZQXConfig::Find(std::type_index type) const {
    if (!typeToGameConfig) return nullptr;
    auto it = typeToGameConfig->find(type);
    return it == typeToGameConfig->end() ? nullptr : it->second;
}

void ZQXConfig::LogMiss(std::type_index type) {
    Platform::Console::Log("Don't find any game config with type = " + ShortNameOf(type));
}

void ZQXConfig::RefreshData() {
    if (gameConfigs.empty()) return;
    // Replaces any earlier index with an empty one, so a repeated refresh does not collide with
    // its own old entries.
    typeToGameConfig.emplace();
    for (const auto& entry : gameConfigs) {
        if (!entry) continue;
        // Dereferencing yields the entry's concrete class, since IGameConfig is polymorphic;
        // typeid of the pointer would be the same for every entry.
        const std::type_index type(typeid(*entry));
        if (!typeToGameConfig->emplace(type, entry).second) {
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + ShortNameOf(type));
        }
    }
}

std::shared_ptr<ZQXConfig> ZQXConfig::LoadResource(const std::string& path,
                                                   const Platform::Registry& registry) {
    auto json = Platform::Resources::LoadJson(path);
    if (!json) return nullptr;
    std::shared_ptr<ZQXConfig> config;
    try {
        config = Platform::ObjectJson(registry).Read<ZQXConfig>(*json);
    } catch (const Platform::Error& e) {
        // Keeps the error's kind and adds the file name, so callers can still tell kinds apart.
        Platform::ThrowError(e.Kind(), "Resources/" + path + ".json: " + e.what());
    }
    if (!config) throw Platform::FormatError("Resources/" + path + ".json holds no asset");
    // Outside the try block, so a duplicate entry's error leaves without the file name in front.
    config->OnEnable();
    return config;
}

// The index is not registered as a field because it is derived from gameConfigs after each load.
RP_REGISTRATION(Foundation, ZQXConfig) {
    registry.Add<ZQXConfig>("ZQXConfig", "Models.ZQXConfig")
        .Interface<Tovarin::Scripts::Interfaces::IResourceAsset>()
        .Field("configVersion", &ZQXConfig::configVersion)
        .Field("apiKey", &ZQXConfig::apiKey)
        .Field("gameName", &ZQXConfig::gameName)
        .Field("gameId", &ZQXConfig::gameId)
        .Field("gameConfigs", &ZQXConfig::gameConfigs);
}

}  // namespace Models
