#pragma once
// Registers the screen flow's classes in a class registry: the canvas roots component, the view
// base fields' owners (the framework's views), the screen transition and its player, the
// notice popup (view and presenter with its popup record) and the small widgets. Call once per
// registry after the engine's, render's and UI's classes and the foundation's, before any class
// of a higher layer that derives from these. Registering twice throws DuplicateKeyError.
namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule {

void RegisterUIModuleClasses(Platform::Registry& registry);

}  // namespace Tovarin::Scripts::UIModule
