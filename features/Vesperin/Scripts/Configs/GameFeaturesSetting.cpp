/*
 * Reads the settings asset from JSON through the registry, whose field names below must match the
 * keys in the file.
 */
#include "features/Vesperin/Scripts/Configs/GameFeaturesSetting.h"

#include "platform/content/Resources.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::Configs {

std::shared_ptr<GameFeaturesSetting> GameFeaturesSetting::LoadResource(const std::string& path) {
    auto json = Platform::Resources::LoadJson(path);
    // A missing file is an ordinary result, reported as null, whereas a file that is present but
    // unreadable throws.
    if (!json) return nullptr;
    try {
        return Platform::ObjectJson(Platform::Registry::Instance())
            .Read<GameFeaturesSetting>(*json);
    } catch (const Platform::Error& e) {
        // Keeps the original error kind, so callers can still tell errors apart, and puts the file
        // in front, as in "Resources/GameConfigs/GameFeaturesSetting.json: ...".
        Platform::ThrowError(e.Kind(), "Resources/" + path + ".json: " + e.what());
    }
}

RP_REGISTRATION(Features, GameFeaturesSetting) {
    registry
        .Add<GameFeaturesSetting>("GameFeaturesSetting",
                                  "Vesperin.Scripts.Configs.GameFeaturesSetting")
        .Interface<Tovarin::Scripts::Interfaces::IResourceAsset>()
        .Field("enableIAP", &GameFeaturesSetting::enableIAP)
        .Field("autoRequestATT", &GameFeaturesSetting::autoRequestATT);
}

}  // namespace Vesperin::Scripts::Configs
