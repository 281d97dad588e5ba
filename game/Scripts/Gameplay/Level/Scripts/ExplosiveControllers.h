#pragma once
// Level scripts that set off a bomb. The blast is a collider (or object) carrying the
// "explosion" tag from the level's rows; turning it on is all a script does.
//   MineController.EnableMine   once: the mine's animation runs (time scale 1); 30 frames later
//                               `boom` hides, `boomCollider` goes on, the particles play, "19"
//   LighterController.OnTap     once: the flame shows; after 1.5 s of game time (unless the flame
//                               is gone by then) it hides, the effect plays, "13", the blast
//                               collider goes on, the gas tank hides and the lighter is thrown
//                               (impulse 100 along a random direction); 5 frames later the blast
//                               collider goes off again
//   Lv50Controller.OnClickGrenade  the head-up display hides and the UI stops responding; "39",
//                               the pin slides out, 0.3 s (real time) later the lever turns,
//                               1 s later the grenade explodes ("13", blast collider on, blast
//                               picture fading out over 1.2 s) and the UI responds again. The
//                               display stays hidden.
//   Lv60FireController.OnFireTap   the rocket explodes at once ("19", blast collider on, blast
//                               pictures shown and faded); 0.2 s of real time later the blast
//                               collider falls with gravity scale 5
// The grenade's and the rocket's waits are real time, so they run while the game is paused. A
// script's waits and tweens end when it is destroyed; a grenade destroyed mid-sequence switches
// the UI back on.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SignalBus;
class SkeletonAnimation;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class MineController : public BaseLevelController, public IMineController {
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonAnimation;
    Platform::Handle<Platform::Collider2D> boomCollider;
    Platform::Handle<Platform::ParticleSystem> explodeParticles;
    Platform::Handle<Platform::GameObject> boom;

    void EnableMine() override;
    bool IsExploded() const { return isExploded; }

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Explode();
    bool isExploded = false;
};

class LighterController : public BaseLevelController, public ILighterController {
public:
    Platform::Handle<Platform::ParticleSystem> explodeEffect;
    Platform::Handle<Platform::Collider2D> explodeCollider;
    Platform::Handle<Platform::GameObject> flame;
    Platform::Handle<Platform::GameObject> gasTank;
    Platform::Handle<Platform::Rigidbody2D> lighterRb;

    void OnTap() override;
    bool IsExploded() const { return exploded; }

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Burn();
    bool exploded = false;
};

class Lv50Controller : public BaseLevelController, public ILv50Controller {
public:
    Platform::Handle<Platform::GameObject> bomb;
    Platform::Handle<Platform::GameObject> colliderExplode;
    Platform::Handle<Platform::GameObject> aniExplode;
    Platform::Handle<Platform::GameObject> pin1;
    Platform::Handle<Platform::GameObject> pin2;
    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    void OnClickGrenade() override;

protected:
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Explode();
    void UiOn();
    // The event system this sequence switched off, until it is switched on again.
    Platform::Handle<Platform::GameObject> uiOff_;
};

class Lv60FireController : public BaseLevelController, public ILv60FireController {
public:
    Platform::Handle<Platform::GameObject> nutBam2;
    Platform::Handle<Platform::GameObject> bomb;
    Platform::Handle<Platform::GameObject> colliderExplode;
    Platform::Handle<Platform::GameObject> aniExplode;
    Platform::Handle<Platform::GameObject> aniBomb;

    void OnFireTap() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Explode();
};

}  // namespace Game::Scripts::Gameplay::Level
