#pragma once
// IVfxServices: plays a level's effect at a point or where it is. VFXService is the component
// form over one particle system (`particleSystem`); without one it does nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class ParticleSystem;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class IVfxServices {
public:
    virtual ~IVfxServices() = default;
    virtual void PlayVfx(Platform::Vector3 position) = 0;
    virtual void PlayVfx() = 0;
};

class VFXService : public Platform::Component, public IVfxServices {
public:
    Platform::Handle<Platform::ParticleSystem> particleSystem;

    // Moves the particle system to `position`, then plays it.
    void PlayVfx(Platform::Vector3 position) override;
    void PlayVfx() override;

    static void Register(Platform::Registry& registry);

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
