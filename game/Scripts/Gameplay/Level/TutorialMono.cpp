/*
 * Moves a hand between two points in an endless loop as a drag hint, until the wanted object is
 * dragged. Start builds the sequence; the callback set up in SubSignal kills it, and so does
 * OnDestroy. The subscription is the pair token_ and subscribedBus_, kept apart from the public
 * signalBus so that a token goes back to the bus that issued it, even if signalBus has been
 * reassigned.
 */
#include "game/Scripts/Gameplay/Level/TutorialMono.h"

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;

// Token, subscribed bus and sequence start empty here, so destroying the copy cannot unsubscribe
// the source or stop its hand.
TutorialMono::TutorialMono(const TutorialMono& other)
    : Platform::Component(other),
      IElement(),
      signalBus(other.signalBus),
      tapObjectRequire(other.tapObjectRequire),
      hand(other.hand),
      handTarget(other.handTarget) {}

void TutorialMono::Awake() {
    // This only fills the field and subscribes to nothing; without a current container the field
    // keeps the value it had.
    if (auto* container = ContainerBindingUtils::GetCurrentContainer())
        signalBus = container->TryResolve<Platform::SignalBus>();
}

void TutorialMono::SubSignal(std::shared_ptr<Platform::SignalBus> bus) {
    // Dropping the old subscription first leaves at most one after repeated calls; passing a null
    // bus therefore just stops listening.
    Unsubscribe();
    signalBus = std::move(bus);
    if (!signalBus) return;
    subscribedBus_ = signalBus;
    token_ = signalBus->Subscribe<Signal::PlayerBeginDragSignal>(
        [this](const Signal::PlayerBeginDragSignal& signal) {
            auto* required = tapObjectRequire.Get();
            // An unset required object must match nothing: without the null test, a signal whose
            // object is also null would compare equal and hide the hand.
            if (!required || signal.GameObject.Get() != required) return;
            mySequence.Kill();
            if (auto* h = hand.Get()) h->SetActive(false);
        });
}

void TutorialMono::Start() {
    auto* h = hand.Get();
    auto* target = handTarget.Get();
    if (!h || !target) return;
    auto& tweens = Platform::CurrentTweens();
    mySequence = tweens.CreateSequence();
    mySequence.SetTarget(Platform::TweenTargetOf(h));
    // The target's position is read once, here, so the hand does not follow a target that moves
    // later.
    mySequence.Append(Platform::Tweens::Move(tweens, h->GetTransform(),
                                             target->GetTransform()->Position(), kMoveSeconds));
    mySequence.AppendInterval(kPauseSeconds);
    // One round takes 1.5 + 0.5 = 2 s; Restart then begins again from the hand's starting place
    // instead of playing backwards.
    mySequence.SetLoops(-1, Platform::LoopType::Restart);
}

void TutorialMono::Unsubscribe() {
    if (token_ && subscribedBus_) subscribedBus_->TryUnsubscribe(token_);
    // Clearing both makes a second call do nothing and turns IsListening false.
    token_ = {};
    subscribedBus_.reset();
}

void TutorialMono::OnDestroy() {
    Unsubscribe();
    // The loop has no end of its own, so it has to be killed here.
    mySequence.Kill();
}

// The copy constructor took over the source's handles; remapping points them at the cloned
// objects, so the clone moves its own hand.
void TutorialMono::OnCloned(const Platform::CloneMap& map) {
    tapObjectRequire = map.Remap(tapObjectRequire);
    hand = map.Remap(hand);
    handTarget = map.Remap(handTarget);
}

void TutorialMono::Register(Platform::Registry& registry) {
    registry.Add<TutorialMono>("TutorialMono", "Game.Scripts.Gameplay.Level.TutorialMono")
        .Base<Platform::Component>()
        .Field("tapObjectRequire", &TutorialMono::tapObjectRequire)
        .Field("hand", &TutorialMono::hand)
        .Field("handTarget", &TutorialMono::handTarget);
}

RP_REGISTER_CLASS(Game, TutorialMono)

}  // namespace Game::Scripts::Gameplay::Level
