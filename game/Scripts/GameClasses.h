#pragma once
// Registers the game's classes in a class registry: the tables and their records, the level
// components, the gameplay signals, the running game's states, the behaviour interface and the
// gameplay scene's screens. Call once per registry after the framework's classes
// (RegisterFoundationClasses, RegisterBlueprintClasses, RegisterUIModuleClasses). Registering
// twice throws DuplicateKeyError.
namespace Platform {
class Registry;
}

namespace Game::Scripts {

void RegisterGameClasses(Platform::Registry& registry);

}  // namespace Game::Scripts
