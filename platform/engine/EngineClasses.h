#pragma once
// Registers the engine's own component classes (Component, Transform) in a registry, so that
// game components can name Component as their base and be added by class name
// (GameObject::AddComponent(name)). Call once, in the program's fixed registration order,
// before any component class that derives from Component.
namespace Platform {
class Registry;
void RegisterEngineClasses(Registry& registry);
}  // namespace Platform
