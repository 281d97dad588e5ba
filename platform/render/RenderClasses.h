#pragma once
// Registers the render classes in a registry so prefabs can name them and set their fields:
// the components Camera, SpriteRenderer, LineRenderer, TrailRenderer, ParticleSystem and
// Animator (base Renderer, abstract), the value types Material, AnimatorState and
// ParticleBurst, the enum CameraClearFlags, and the math value types Vector2, Vector3, Color
// and Rect when nothing registered them before (fields "x", "y", "z"; "r", "g", "b", "a";
// "x", "y", "width", "height"). Call once, after RegisterEngineClasses, in the program's
// fixed registration order. Field names are the member names of the classes.
namespace Platform {
class Registry;
void RegisterRenderClasses(Registry& registry);
}  // namespace Platform
