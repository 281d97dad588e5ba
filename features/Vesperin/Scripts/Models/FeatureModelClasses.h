#pragma once
// Registers the feature layer's data contracts, the persisted data classes (with their stored
// members, in stored order) and their controllers. The registration order of the data classes is
// the order in which they are bound and loaded.
namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Models {

void RegisterFeatureModelClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts::Models
