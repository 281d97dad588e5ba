#pragma once
// HammerController: the level-24 hammer that swings down whenever a rope is cut.
//
// At start it waits (each frame) for its signal bus, which an "inject_object" row naming the
// hammer hands it, then listens to OnRopeCutSignal: every cut turns the hammer's local rotation
// to (0, 0, 90) over 0.5 s with a bounce at the end. Cuts before the bus came do nothing. The
// subscription ends when the hammer is destroyed. Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Level {

class HammerController : public Platform::Component, public IInjectable {
public:
    HammerController() = default;
    // Copies the settings (there are none); a copy starts without a bus or a subscription.
    HammerController(const HammerController& other) : Component(other) {}

    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    void OnRopeCutter();
    // Listens to rope cuts once the bus is there (a second call keeps the one subscription).
    void Subscribe();

    bool IsListening() const { return subscribed_; }

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::SignalToken token_;
    bool subscribed_ = false;
};

}  // namespace Game::Scripts::Gameplay::Level
