#pragma once
// Registers the feature layer's classes in a class registry: the feature signals, the tables and
// their records, the persisted data classes and their controllers, the reward executors and
// handler. Call once per registry, after the framework's classes (RegisterFoundationClasses and
// the table and UI classes), in the program's fixed registration order. Registering twice throws
// DuplicateKeyError.
namespace Platform {
class Registry;
}

namespace Vesperin::Scripts {

void RegisterFeatureClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts
