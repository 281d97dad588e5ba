#pragma once
// The level scripts that act on the stick figure's own bodies.
//
// Level8Controller: the level-8 rope tacks that fall with the figure. An "inject_object" row
// naming its object hands it the signal bus; from then on an OnExplodeSignal turns the 2D body
// of every object of `ropeTacks` that has one dynamic. The subscription ends when it is
// destroyed.
//
// Level9Controller: the level-9 lift. The first OnRopeCutSignal (later ones do nothing) plays
// "13", puts the "mouth/mouth22" skin on the figure and collects the active bodies under
// `agent`. The "hip" bone (a direct child of `agent`) is pulled to `fallPoint` while that point
// rises to local y 8 in 1.5 s and rocks to 35 degrees and back; the figure's balance is switched
// off but for the head's, and the balanced hinges get limits -80..20. The script's own object
// rises to y 178 in 5 s (circular ease-in); when it arrives, the figure drops: the pull stops and
// every collected body turns dynamic, is pushed down (impulse 400) and falls with gravity 3.
// While lifting, after each frame's updates (also while paused), it fires HiddenUISignal once
// per collected body and lifts each dynamic one by an impulse of 150 per second. Without a
// "hip" only the own object moves before the drop. The subscription and the running tweens end
// when it is destroyed. Main thread only.
#include <memory>
#include <vector>

#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Registry;
class Rigidbody2D;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Level8Controller : public Platform::Component, public IInjectable {
public:
    Level8Controller() = default;
    // Copies the settings; a copy starts without a bus or a subscription.
    Level8Controller(const Level8Controller& other)
        : Component(other), ropeTacks(other.ropeTacks) {}

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::vector<Platform::Handle<Platform::GameObject>> ropeTacks;

    void InjectFrom(Platform::DiContainer& container) override;
    void OnAgentExplosion();
    // Listens to explosions once the bus is there (a second call keeps the one subscription).
    void Subscribe();
    bool IsListening() const { return subscribed_; }

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::SignalToken token_;
    bool subscribed_ = false;
};

class Level9Controller : public BaseLevelController {
public:
    Level9Controller() = default;
    // Copies the settings; a copy starts without a bus, a subscription or a lift.
    Level9Controller(const Level9Controller& other)
        : BaseLevelController(other), agent(other.agent), fallPoint(other.fallPoint) {}

    std::shared_ptr<Platform::SignalBus> signalBus;
    Platform::Handle<Platform::GameObject> agent;
    Platform::Handle<Platform::Transform> fallPoint;
    std::vector<Platform::Handle<Platform::Rigidbody2D>> childsRb;
    std::vector<Platform::Tween> moveTweens;
    bool isDrop = true;

    void InjectFrom(Platform::DiContainer& container) override;
    void StartDrop();
    void Drop();
    void Subscribe();
    bool IsListening() const { return subscribed_; }

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void Unsubscribe();

    Platform::SignalToken token_;
    bool subscribed_ = false;
    Platform::Tween rise_;
};

}  // namespace Game::Scripts::Gameplay::Level
