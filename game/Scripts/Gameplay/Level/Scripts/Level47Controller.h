#pragma once
// Level47Controller: the level-47 spiked trap the player holds against the figure.
//
// Dragging the trap itself plays "38" looping, runs its skeleton's "animation" loop at normal
// speed and marks it active (the blood shows when the figure is already inside). Any drag end,
// of this object or another, freezes the skeleton, hides the blood, marks it idle and stops
// every sound effect. While active, a collider entering its trigger hides the UI; a collider
// of the figure shows the blood and its parent becomes `currentAgent`. A collider leaving
// shows the UI again; the figure leaving (before the trap went off) hides the blood and clears
// `currentAgent`. While unpaused, active and holding the figure, `currentPierceTime` (starting
// at `requirePierceTime`) runs down across drags; below 0 the trap goes off for good: the blood
// hides, `trapCollider` is enabled and the trap's own tags are cleared. Injected from the
// scene's container when it awakes; its subscriptions end when it is destroyed. Main thread
// only.
#include <memory>
#include <vector>

#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/di/SignalBus.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {
class Collider2D;
class SkeletonAnimation;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Level47Controller : public BaseLevelController, public Platform::IContactListener2D {
public:
    Level47Controller() = default;
    // Copies the settings; a copy listens on its own.
    Level47Controller(const Level47Controller& other);

    float requirePierceTime = 3;
    Platform::Handle<Platform::Collider2D> trapCollider;
    Platform::Handle<Platform::GameObject> bloodEffect;
    Platform::Handle<Platform::SkeletonAnimation> animation;
    float currentPierceTime = 0;
    bool isTriggered = false;
    bool isActive = false;
    Platform::Handle<Platform::GameObject> currentAgent;
    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    void OnDrag(const Signal::PlayerBeginDragSignal& signal);
    void EndDrag(const Signal::PlayerEndDragSignal& signal);
    void RequireTimeEnough();
    void Subscribe();
    bool IsListening() const { return !tokens_.empty(); }

    void OnTriggerEnter2D(Platform::Collider2D* other) override;
    void OnTriggerExit2D(Platform::Collider2D* other) override;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void InternalUpdate() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    std::vector<Platform::SignalToken> tokens_;
};

}  // namespace Game::Scripts::Gameplay::Level
