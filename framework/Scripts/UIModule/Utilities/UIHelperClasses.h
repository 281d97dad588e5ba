#pragma once
// Registers the UI helper components that views and scenes carry (safe area, screen-ratio
// scaler switch, invisible touch area, layout controllers, camera stacker), so prefabs can name
// them. Call after the platform's UI classes.
namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::Utilities {

void RegisterUIHelperClasses(Platform::Registry& registry);

}  // namespace Tovarin::Scripts::UIModule::Utilities
