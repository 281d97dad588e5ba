#pragma once
// Level56Controller: the level-56 sky that scrolls past while a trap crosses the screen.
//
// From the start the background `backgroundMove` slides to x 6.8 over 3 s at an even pace and
// jumps back to where it started, for ever; the trap `trapPrefab` crosses to local x 10 over
// 2 s, and on every pass (the first included) it starts again from its first x at a new world
// height drawn uniformly from -9 to -2 (Platform::Random, so a seeded source repeats the
// heights). Only those two objects are used; the other members are authored and not read.
// Injected from the scene's container when it awakes. Main thread only.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/engine/Math.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class Collider2D;
}

namespace Game::Scripts::Gameplay::Level {

class Level56Controller : public BaseLevelController {
public:
    Level56Controller() = default;
    // Copies the settings; the copy runs its own sequences.
    Level56Controller(const Level56Controller& other);

    Platform::Handle<Platform::GameObject> agent;
    float deadTime = 3;
    float currentDeadTime = 0;
    Platform::Handle<Platform::Collider2D> trapCollider;
    Platform::Handle<Platform::GameObject> backgroundMove;
    Platform::Handle<Platform::GameObject> helicopter;
    Platform::Handle<Platform::GameObject> independentTack;
    Platform::Handle<Platform::GameObject> trapPrefab;
    bool isTriggeredTrap = false;
    Platform::Vector3 initialPosition;

    void MoveTrap();

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Sequence background_;
    Platform::Sequence trap_;
};

}  // namespace Game::Scripts::Gameplay::Level
