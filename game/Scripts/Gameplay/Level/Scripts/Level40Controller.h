#pragma once
// Level40Controller: the level-40 sprayer that poisons what lies under it once it has stood
// still for a while.
//
// Every frame, also while paused: when its object is where it was the frame before (squared
// distance under 1e-10) the stand timer `currentStandTime` runs down by the frame's delta
// time, else it starts again from `requireStandTime`; the animator `poisonAnim` gets the float
// "ChangeState" = the timer. A timer that is not above 0 (so the very first frame at the
// world origin, where the last position starts) resets to `requireStandTime`, spawns a poison
// and plays "23". SpawnPoison takes a PoisonPoint from the object pool with `poisonPrefab` as
// template, puts it at `poisonPoint`, appends "explosion" to the first tag list among its
// children (on every spawn, so a reused one holds it once more each time; a poison without one
// is spawned as it is) and starts it. Injected from the scene's container when it awakes. Main
// thread only.
//
// PoisonPoint: StartPoison stretches `poison` to a y scale of 8 over 8 s at an even pace and
// plays `poisonEffect`.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class PoisonPoint : public Platform::Component {
public:
    Platform::Handle<Platform::Transform> poison;
    Platform::Handle<Platform::ParticleSystem> poisonEffect;

    static constexpr float kLength = 8;
    static constexpr float kSeconds = 8;
    void StartPoison();

    static void Register(Platform::Registry& registry);

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class Level40Controller : public BaseLevelController {
public:
    float requireStandTime = 3;
    Platform::Handle<PoisonPoint> poisonPrefab;
    Platform::Handle<Platform::Transform> poisonPoint;
    Platform::Handle<Platform::Animator> poisonAnim;
    float currentStandTime = 0;
    Platform::Vector3 lastPosition;

    void OnStanding();
    // Not called by the game.
    void OnMoving();
    void SpawnPoison();

    static void Register(Platform::Registry& registry);

protected:
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
