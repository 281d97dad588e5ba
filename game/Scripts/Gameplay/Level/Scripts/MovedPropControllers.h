#pragma once
// Level scripts that arm a hazard when their prop is moved away or something lands on it,
// watching every frame (or physics step). Sounds are "CommonSound" rows at volume 1, once.
//
//   PoisonPoolController (15)  own per-frame callback, also while paused: once the cover (the
//                              script's object) is beyond x -5 or 5, the poison is thrown:
//                              "23", the first tag list under `poison` gets "explosion",
//                              `poisonEffect` plays, HiddenUISignal, `poison` grows to y scale 2
//                              in 2.5 s
//   Level36CrossHair (36)      own physics-step callback, also while paused: the first collider
//                              at the crosshair on the layer "Agent" calls the rockets:
//                              HiddenUISignal, "20" and "33", the crosshair's tags cleared; after
//                              2 ms of game time `rockets` falls to y -5 in 1.5 s (circular ease
//                              in), then `explodeCollider` is on, `explodeEffect` plays and
//                              `rocketsRender`'s object hides
//   Level38Controller (38)     own per-frame callback, also while paused: a screw pulled further
//                              than `screwsMoveToFar` from where it started slashes the
//                              signboard (both screws in one frame slash twice): the board hides,
//                              "18", the other half hides and this half falls, HiddenUISignal
//   Lv57Controller (57)        InternalUpdate (paused with the game): once `magmaCover` is
//                              further than `toFar` from where it started: HiddenUISignal,
//                              `magma` rises to y scale 19 in 3 s (quadratic in-out),
//                              `magmaEffect` plays, the script's own collider switches off
// The signal bus comes from the scene's container with the other injected members. Object
// references set in the level prefab follow copies of the level. Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SignalBus;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

// A level script with the scene's signal bus.
class SignalLevelController : public BaseLevelController {
public:
    std::shared_ptr<Platform::SignalBus> signalBus;
    void InjectFrom(Platform::DiContainer& container) override;

protected:
    void FireHiddenUI();
};

class PoisonPoolController : public SignalLevelController {
public:
    Platform::Handle<Platform::Transform> poison;
    Platform::Handle<Platform::ParticleSystem> poisonEffect;
    bool isThrow = false;

    static constexpr float kCoverLimit = 5;
    void ThrowPoison();

protected:
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class Level36CrossHair : public SignalLevelController {
public:
    Platform::Handle<Platform::Transform> rockets;
    Platform::Handle<Platform::Transform> rocketsRender;
    Platform::Handle<Platform::Collider2D> explodeCollider;
    Platform::Handle<Platform::ParticleSystem> explodeEffect;
    bool callFire = false;

    void StartFire();

protected:
    void FixedUpdate() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Fire();
};

class Level38Controller : public SignalLevelController {
public:
    Platform::Handle<Platform::Transform> signboardRender;
    Platform::Handle<Platform::Transform> screwsLeft;
    Platform::Handle<Platform::Transform> screwsRight;
    Platform::Handle<Platform::Rigidbody2D> signboardLeft;
    Platform::Handle<Platform::Rigidbody2D> signboardRight;
    float screwsMoveToFar = 0.5f;
    Platform::Vector2 screwsLeftLocal;
    Platform::Vector2 screwsRightLocal;
    bool isSlash = false;

    void Slash(bool isRight);

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class Lv57Controller : public SignalLevelController {
public:
    Platform::Handle<Platform::Transform> magmaCover;
    Platform::Handle<Platform::GameObject> magma;
    Platform::Handle<Platform::ParticleSystem> magmaEffect;
    Platform::Vector2 cakeMagmaCoverPos;
    float toFar = 0.5f;
    bool isTrigger = false;

    void TriggerMagma();

protected:
    void Start() override;
    void InternalUpdate() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
