#pragma once
// Registers the physics components and their value types, so prefabs (levels, the figure) can
// name them and set their fields. Call after RegisterEngineClasses.
namespace Platform {

class Registry;

void RegisterPhysicsClasses(Registry& registry);

}  // namespace Platform
