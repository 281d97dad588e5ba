/*
 * Composes a default build text from the SDL version and the compile date, and puts the
 * component's current text on its label once, in Awake.
 */
#include "features/Vesperin/Scripts/Components/FeatureGameVersion.h"

#include <SDL_version.h>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace Vesperin::Scripts::Components {

std::string FeatureGameVersion::DefaultBuildInfo() {
    SDL_version sdl;
    // The macro fills in the version of the SDL headers compiled against, not that of the library
    // loaded at run time.
    SDL_VERSION(&sdl);
    // __DATE__ is the day this source was compiled, so rebuilding other sources alone leaves the
    // old date.
    return "Engine SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
           std::to_string(sdl.patch) + " - Build 1 - " + __DATE__;
}

void FeatureGameVersion::Awake() {
    if (auto* label = GetGameObject()->GetComponent<Platform::Text>()) label->SetText(BuildInfo);
    GetGameObject()->SetActive(false);
}

RP_REGISTRATION(Features, FeatureGameVersion) {
    registry
        .Add<FeatureGameVersion>("FeatureGameVersion",
                                 "Vesperin.Scripts.Components.FeatureGameVersion")
        .Base<Platform::Component>()
        .Field("BuildInfo", &FeatureGameVersion::BuildInfo);
}

}  // namespace Vesperin::Scripts::Components
