#pragma once
// SwordController: the level-12 sword that turns deadly after enough cuts.
//
// The "dragsword" drag event calls OnBeginDrag and OnEndDrag. While the sword is dragged it
// listens to OnAttackedSignal (a bone of the figure was cut by an "attack" contact): the first
// `attackTime` cuts are counted, and the next one swaps the sword's "attack" tag for
// "explosion", so its next contact kills. Cuts while the sword is not dragged do not count.
//
// The signal bus comes from outside, through an "inject_object" row naming the sword. A drag
// begun before that row waits for the bus and listens from then on, unless the drag ended
// first. The count never resets during a level. Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/async/CancellationSource.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Level {

class SwordController : public Platform::Component, public ISwordController, public IInjectable {
public:
    SwordController() = default;
    // Copies the settings; a copy starts uncounted, without a bus or a subscription.
    SwordController(const SwordController& other);

    std::shared_ptr<Platform::SignalBus> signalBus;
    int attackTime = 0;
    int currentAttackTime = 0;

    void InjectFrom(Platform::DiContainer& container) override;
    void OnBeginDrag() override;
    void OnEndDrag() override;
    void OnAttackSuccess();

    bool IsListening() const { return subscribed_; }

    static void Register(Platform::Registry& registry);

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    Platform::SignalToken token_;
    bool subscribed_ = false;
    // Cancels a begin's wait for the bus when the drag ends or the sword goes first.
    std::shared_ptr<Platform::CancellationSource> pendingBegin_;
};

}  // namespace Game::Scripts::Gameplay::Level
