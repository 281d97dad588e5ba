#pragma once
// TutorialMono: the tutorial hand that shows the player what to drag.
//
// Awake takes the signal bus from the current scene's container. At Start a sequence moves
// `hand` to `handTarget`'s position over 1.5 s, waits 0.5 s and starts again, for ever. The
// hand hides (the sequence killed, `hand` switched off) at the first PlayerBeginDragSignal on
// `tapObjectRequire`; it listens only once the level's "init_signal" row handed it the bus
// (SubSignal), so without that row it never hides. OnDestroy unsubscribes. Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class GameObject;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class TutorialMono : public Platform::Component, public IElement {
public:
    TutorialMono() = default;
    // A copy takes the settings, not the subscription or the running sequence.
    TutorialMono(const TutorialMono& other);

    std::shared_ptr<Platform::SignalBus> signalBus;
    Platform::Handle<Platform::GameObject> tapObjectRequire;
    Platform::Handle<Platform::GameObject> hand;
    Platform::Handle<Platform::GameObject> handTarget;
    Platform::Sequence mySequence;

    void SubSignal(std::shared_ptr<Platform::SignalBus> bus) override;
    bool IsListening() const { return static_cast<bool>(token_); }

    static constexpr float kMoveSeconds = 1.5f;
    static constexpr float kPauseSeconds = 0.5f;
    static void Register(Platform::Registry& registry);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void Unsubscribe();
    std::shared_ptr<Platform::SignalBus> subscribedBus_;
    Platform::SignalToken token_;
};

}  // namespace Game::Scripts::Gameplay::Level
