/*
 * Turns a rope-cut signal into a tween of the hammer's rotation. InjectFrom fills `signalBus`, and
 * the task left by Start runs Subscribe once it is there, so injection may come after Start.
 * Subscribe keeps the token that OnDestroy needs to end the subscription.
 */
#include "game/Scripts/Gameplay/Level/Scripts/HammerController.h"

#include <functional>

#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

void HammerController::InjectFrom(Platform::DiContainer& container) {
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void HammerController::Start() {
    WhenBusInjected(Platform::Handle<HammerController>(this), DestroyToken(),
                    &HammerController::Subscribe)
        .Forget();
}

void HammerController::Subscribe() {
    if (subscribed_ || !signalBus) return;
    // The callback holds a bare `this`, so the subscription must not outlive the hammer.
    token_ = signalBus->Subscribe<Signal::OnRopeCutSignal>(
        [this](const Signal::OnRopeCutSignal&) { OnRopeCutter(); });
    subscribed_ = true;
}

void HammerController::OnRopeCutter() {
    // The angle is a target, not an added turn: a hammer already at 90 degrees stays there on the
    // next cut.
    Platform::Tweens::LocalRotate(Platform::CurrentTweens(), GetTransform(), {0, 0, 90}, 0.5f)
        .SetEase(Platform::Ease::OutBounce);
}

void HammerController::OnDestroy() {
    // Without a subscription `token_` was not filled, so there is nothing to hand back.
    if (subscribed_ && signalBus) signalBus->TryUnsubscribe(token_);
    subscribed_ = false;
}

void HammerController::Register(Platform::Registry& registry) {
    registry
        .Add<HammerController>("HammerController", "Game.Scripts.Gameplay.Level.HammerController")
        .Base<Platform::Component>();
}

RP_REGISTER_CLASS(Game, HammerController)

}  // namespace Game::Scripts::Gameplay::Level
