#pragma once
// The cannon and its ball.
//
// CannonController takes the scene's signal bus from the level's "init_signal" row (SubSignal);
// without that row it never reacts. SubSignal gives the ball a ComponentTag when it has none and
// takes "explosion" off it, so the ball is harmless while the player drags it. From then on,
// at the end of every drag (of any object), unless it has fired already:
//   - the ball lies on the cannon (one of the colliders at the ball's position is the cannon's):
//     it fires once. The ball gets "explosion", turns kinematic with everything frozen, is drawn
//     at sorting order 0 and put in `bulletHolder`; the cannon's animation runs (time scale 1);
//     `animTime` seconds of game time later sound "13" plays and the ball flies at
//     `targetPosition`;
//   - otherwise the ball only turns dynamic (it falls where it was let go).
// CannonBullet.Shot(target): dynamic, no constraints, no gravity, impulse 100 toward the target
// (none when it is already there); 0.25 s of game time later gravity scale 2.
// The signal bus and the sound service come from the current scene's container when the cannon
// awakes. Waits end with the script that started them.
#include <memory>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class Registry;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Services {
class SoundServices;
}

namespace Game::Scripts::Gameplay::Level {

class CannonBullet : public Platform::Component {
public:
    Platform::Handle<Platform::Rigidbody2D> rBody;
    Platform::Handle<Platform::SpriteRenderer> sr;

    void Shot(Platform::Vector3 target);

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Fly(Platform::Vector3 target);
};

class CannonController : public Platform::Component, public IElement {
public:
    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Services::SoundServices> soundServices;
    Platform::Handle<Platform::SkeletonAnimation> skeletonAnimation;
    Platform::Handle<Platform::Transform> targetPosition;
    Platform::Handle<Platform::Transform> bulletHolder;
    float animTime = 0;
    Platform::Handle<CannonBullet> bullet;

    void SubSignal(std::shared_ptr<Platform::SignalBus> bus) override;
    void EndDrag();
    bool IsShot() const { return isShot; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Fire();

    bool isShot = false;
    Platform::SignalToken endDrag_;
};

}  // namespace Game::Scripts::Gameplay::Level
