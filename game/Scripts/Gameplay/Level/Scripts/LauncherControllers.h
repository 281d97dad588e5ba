#pragma once
// Level scripts that fire something when their prop is tapped or its drag ends. None of them
// kills: the projectile or blast carries the "explosion" tag from the level's rows and the
// figure's contact handling does the rest.
//   TankController.TankShot    impulse 100 along the bullet's own up, gravity scale 3, sound "20"
//   BowController.BowShot      starts the bow's animation (time scale 1), then the same shot
//                              with sound "18"
//   Level54Controller.OnShot   the laser bolt shows for 0.1 s of game time
//   Lv48Controller.OnTap       the spaceship's flame shows, the ship hides and its pressed
//                              picture shows, sound "40" loops; 0.1 s of real time later the
//                              flame's box collider goes on
// The tap events call each once per scene (the laser gun on every release where it was
// pressed). Waits end when the script is destroyed, not when its object is hidden.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"

namespace Platform {
class GameObject;
class Registry;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class TankController : public BaseLevelController, public ITankController {
public:
    Platform::Handle<Platform::Rigidbody2D> bullet;

    void TankShot() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class BowController : public BaseLevelController, public IBowController {
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonAnimation;
    Platform::Handle<Platform::Rigidbody2D> bullet;

    void BowShot() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class Level54Controller : public BaseLevelController, public ILevel54Controller {
public:
    Platform::Handle<Platform::GameObject> lazeBullet;

    void OnShot() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Flash();
};

class Lv48Controller : public BaseLevelController, public ILv48Controller {
public:
    Platform::Handle<Platform::GameObject> fire;
    Platform::Handle<Platform::GameObject> press2;

    void OnTap() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Ignite();
};

}  // namespace Game::Scripts::Gameplay::Level
