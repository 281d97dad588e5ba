#pragma once
// Registers the feature signal classes (with their plain members as fields).
namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Signals {

void RegisterFeatureSignalClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts::Signals
