/*
 * Fills a Registry with the render types, tying string names to C++ types, enum values and member
 * pointers. CameraClearFlags and ParticleBurst go in before the components whose fields use them,
 * and Renderer before the classes that name it as their base. The strings stand apart from the
 * members, so renaming a member in C++ leaves its registered name unchanged until the string is
 * edited too.
 */
#include "platform/render/RenderClasses.h"

#include "platform/core/Registry.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineClasses.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

namespace Platform {

void RegisterRenderClasses(Registry& reg) {
    // The math types go first because fields further down, such as ParticleSystem::startColor, are
    // of type Color.
    RegisterMathTypes(reg);

    // RenderSystem clears a camera's area only for SolidColor. With Nothing, whatever was drawn
    // there before stays underneath.
    reg.AddEnum<CameraClearFlags>("CameraClearFlags", "Platform.CameraClearFlags")
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Nothing", CameraClearFlags::Nothing);
    reg.Add<Material>("Material", "Platform.Material")
        .ValueType()
        .Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors);
    reg.Add<AnimatorState>("AnimatorState", "Platform.AnimatorState")
        .ValueType()
        .Field("name", &AnimatorState::name)
        .Field("frames", &AnimatorState::frames)
        .Field("frameRate", &AnimatorState::frameRate)
        .Field("loop", &AnimatorState::loop)
        .Field("parameter", &AnimatorState::parameter)
        .Field("threshold", &AnimatorState::threshold);
    // Element type of ParticleSystem::bursts below. The bursts may be listed in any order, since
    // Play sorts them by time.
    reg.Add<ParticleBurst>("ParticleBurst", "Platform.ParticleBurst")
        .ValueType()
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);

    // depth sets the order between cameras: RenderSystem draws lower values first, so a camera at
    // depth 1 paints over one at depth 0 where they overlap.
    reg.Add<Camera>("Camera", "Platform.Camera")
        .Base<Component>()
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
    // sortingOrder works the same way between the renderers of one camera, low to high, with ties
    // left in hierarchy order. The classes below that have Renderer as base list these two fields
    // again before their own, so a field added here has to be repeated in each of them to keep
    // that pattern.
    reg.Add<Renderer>("Renderer", "Platform.Renderer")
        .Base<Component>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
    reg.Add<SpriteRenderer>("SpriteRenderer", "Platform.SpriteRenderer")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    reg.Add<TextMesh>("TextMesh", "Platform.TextMesh")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color);
    reg.Add<LineRenderer>("LineRenderer", "Platform.LineRenderer")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
    reg.Add<TrailRenderer>("TrailRenderer", "Platform.TrailRenderer")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor);
    // Only settings are listed. The live particles, the cycle position and the random engine are
    // run state and start from their defaults in the class. Some odd values are handled in use:
    // Simulate treats a duration of 0 as 0.001 s and a negative rateOverTime as 0. playOnAwake is
    // read only in Awake, so a value set after that does not start the system.
    reg.Add<ParticleSystem>("ParticleSystem", "Platform.ParticleSystem")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("radius", &ParticleSystem::radius)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("randomSeed", &ParticleSystem::randomSeed);
    // Registered with Component as its base, not Renderer, so the two shared Renderer fields are
    // not repeated here.
    reg.Add<Animator>("Animator", "Platform.Animator")
        .Base<Component>()
        .Field("states", &Animator::states)
        .Field("parameters", &Animator::parameters)
        .Field("speed", &Animator::speed);
}

}  // namespace Platform
