#pragma once
// Registers the engine's own component classes (Component, Transform) in a registry, so that
// game components can name Component as their base and be added by class name
// (GameObject::AddComponent(name)). Call once, in the program's fixed registration order,
// before any component class that derives from Component.
namespace Platform {
class Registry;
void RegisterEngineClasses(Registry& registry);
// Vector2, Vector3, Color and Rect as value types (JSON objects {"x":..}); skips any already
// registered, so every module that has fields of these types may call it.
void RegisterMathTypes(Registry& registry);
}  // namespace Platform
