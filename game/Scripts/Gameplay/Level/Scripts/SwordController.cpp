/*
 * Counts attack signals during a drag and, once a limit is passed, retags its object. OnBeginDrag
 * either subscribes or, while no bus is there, parks a cancellable wait that calls it again later;
 * OnEndDrag and OnDestroy undo whichever of the two is in place. The state lies in subscribed_ and
 * pendingBegin_, while currentAttackTime carries over from one drag to the next.
 */
#include "game/Scripts/Gameplay/Level/Scripts/SwordController.h"

#include <algorithm>

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Level {

SwordController::SwordController(const SwordController& other)
    : Component(other), attackTime(other.attackTime) {}

void SwordController::InjectFrom(Platform::DiContainer& container) {
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void SwordController::OnBeginDrag() {
    if (!signalBus) {
        // A wait is already parked, so a repeated begin must not start a second one.
        if (pendingBegin_) return;
        // Linked to the destroy token, so the wait ends with the component as well as with the
        // drag.
        pendingBegin_ = std::make_shared<Platform::CancellationSource>(
            Platform::CancellationSource::CreateLinked({DestroyToken()}));
        WhenBusInjected(Platform::Handle<SwordController>(this), pendingBegin_->Token(),
                        &SwordController::OnBeginDrag)
            .Forget();
        return;
    }
    // The bus is here now, whether the wait brought us or a new begin came first; the source is
    // dropped so that no later begin or end sees a stale wait.
    if (pendingBegin_) {
        pendingBegin_->Cancel();
        pendingBegin_.reset();
    }
    // Subscribing twice would overwrite token_ and leave the earlier subscription with no token to
    // remove it by.
    if (subscribed_) return;
    token_ = signalBus->Subscribe<Signal::OnAttackedSignal>(
        [this](const Signal::OnAttackedSignal&) { OnAttackSuccess(); });
    subscribed_ = true;
}

void SwordController::OnEndDrag() {
    if (pendingBegin_) {
        pendingBegin_->Cancel();
        pendingBegin_.reset();
    }
    Unsubscribe();
}

void SwordController::OnAttackSuccess() {
    // With attackTime 2, the first two signals raise the count to 2 and the third falls through to
    // the swap; with the default 0 the first signal already swaps.
    if (currentAttackTime < attackTime) {
        ++currentAttackTime;
        return;
    }
    auto* tags = GetGameObject()->GetOrAddComponent<ComponentTag>();
    std::erase(tags->Tags, std::string("attack"));
    tags->AddTag("explosion");
}

void SwordController::Unsubscribe() {
    if (subscribed_ && signalBus) signalBus->TryUnsubscribe(token_);
    subscribed_ = false;
}

void SwordController::OnDestroy() {
    if (pendingBegin_) pendingBegin_->Cancel();
    Unsubscribe();
}

void SwordController::Register(Platform::Registry& registry) {
    registry.Add<SwordController>("SwordController", "Game.Scripts.Gameplay.Level.SwordController")
        .Base<Platform::Component>()
        .Field("attackTime", &SwordController::attackTime);
}

RP_REGISTER_CLASS(Game, SwordController)

}  // namespace Game::Scripts::Gameplay::Level
