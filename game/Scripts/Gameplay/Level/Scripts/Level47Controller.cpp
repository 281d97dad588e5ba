/*
 * Runs a hold-to-kill timer driven by drag signals and trigger contacts. The drag handlers set
 * `isActive`, the trigger handlers set `currentAgent`, and InternalUpdate counts down only while
 * both hold. When the time is used up, RequireTimeEnough latches `isTriggered`, which stops the
 * countdown and the tracking of the figure. The drag handlers work only after Subscribe has found
 * a bus, and OnDestroy gives the subscriptions back.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level47Controller.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "game/Scripts/Gameplay/Level/Utils.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"

namespace Game::Scripts::Gameplay::Level {

// The tokens, the bus and `currentAgent` are left out on purpose: with copied tokens Subscribe
// would return early in the copy, and destroying the copy would end the source's subscriptions.
Level47Controller::Level47Controller(const Level47Controller& other)
    : BaseLevelController(other),
      IContactListener2D(other),
      requirePierceTime(other.requirePierceTime),
      trapCollider(other.trapCollider),
      bloodEffect(other.bloodEffect),
      animation(other.animation),
      currentPierceTime(other.currentPierceTime),
      isTriggered(other.isTriggered),
      isActive(other.isActive) {}

void Level47Controller::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    // Assigns only when the container has a bus, so a failed lookup does not wipe one that was set
    // before.
    if (auto bus = container.TryResolve<Platform::SignalBus>()) signalBus = std::move(bus);
}

void Level47Controller::Start() {
    currentPierceTime = requirePierceTime;
    // Subscribe does nothing without a bus, so it is handed to WhenBusInjected and not called
    // directly here.
    WhenBusInjected(Platform::Handle<Level47Controller>(this), DestroyToken(),
                    &Level47Controller::Subscribe)
        .Forget();
}

void Level47Controller::Subscribe() {
    // A second call must not add handlers, or each drag would be handled twice.
    if (!tokens_.empty() || !signalBus) return;
    // Both handlers capture a bare `this`, so the tokens must be given back before the object goes
    // away.
    tokens_.push_back(signalBus->Subscribe<Signal::PlayerBeginDragSignal>(
        [this](const Signal::PlayerBeginDragSignal& s) { OnDrag(s); }));
    tokens_.push_back(signalBus->Subscribe<Signal::PlayerEndDragSignal>(
        [this](const Signal::PlayerEndDragSignal& s) { EndDrag(s); }));
}

void Level47Controller::OnDrag(const Signal::PlayerBeginDragSignal& signal) {
    // The signal reports drags of other objects too; only a drag of this one may arm the trap.
    if (signal.GameObject.Get() != GetGameObject()) return;
    PlaySoundSafely(soundServices.get(), "38", true);
    if (auto* skeleton = animation.Get()) {
        skeleton->SetAnimation("animation", true);
        skeleton->timeScale = 1;
    }
    isActive = true;
    // A figure already inside causes no new enter event, so the blood has to be switched on here.
    if (currentAgent.Get()) SetActive(bloodEffect, true);
}

// The remaining time and `currentAgent` are kept, so holding resumes where it stopped: after 1 s
// of a 3 s requirement, the next drag needs 2 s more.
void Level47Controller::EndDrag(const Signal::PlayerEndDragSignal&) {
    if (auto* skeleton = animation.Get()) skeleton->timeScale = 0;
    isActive = false;
    SetActive(bloodEffect, false);
    StopSound();
}

void Level47Controller::OnTriggerEnter2D(Platform::Collider2D* other) {
    // Contacts made while the trap is idle are ignored, so they neither hide the UI nor set
    // `currentAgent`.
    if (isTriggered || !isActive || !other) return;
    if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
    if (Utils::IsAgent(other->GetGameObject())) {
        SetActive(bloodEffect, true);
        // The parent stands for the whole figure when the collider sits on a child object; a
        // collider without a parent stands for itself.
        auto* parent = other->GetTransform()->Parent();
        currentAgent = Platform::Handle<Platform::GameObject>(parent ? parent->GetGameObject()
                                                                     : other->GetGameObject());
    }
}

void Level47Controller::OnTriggerExit2D(Platform::Collider2D* other) {
    if (signalBus) signalBus->Fire(Signal::UnHiddenUISignal{});
    // After the trap has gone off, `currentAgent` stays as it was, since the countdown no longer
    // reads it.
    if (!isTriggered && other && Utils::IsAgent(other->GetGameObject())) {
        SetActive(bloodEffect, false);
        currentAgent = {};
    }
}

void Level47Controller::InternalUpdate() {
    if (isTriggered || !isActive || !currentAgent.Get()) return;
    currentPierceTime -= Platform::Time::DeltaTime();
    // Exactly 0 is not enough. With 3 s and frames of 0.5 s the timer reaches 0 on the sixth frame
    // and the trap goes off on the seventh.
    if (currentPierceTime < 0) RequireTimeEnough();
}

void Level47Controller::RequireTimeEnough() {
    // This latch is what keeps InternalUpdate from calling here again on the next frame.
    isTriggered = true;
    SetActive(bloodEffect, false);
    if (auto* collider = trapCollider.Get()) collider->SetEnabled(true);
    if (auto* tags = GetGameObject()->GetComponent<ComponentTag>()) tags->ClearTags();
}

void Level47Controller::OnDestroy() {
    // Without a bus Subscribe never added a token, so there is nothing to give back.
    if (signalBus)
        for (auto token : tokens_) signalBus->TryUnsubscribe(token);
    tokens_.clear();
}

void Level47Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, trapCollider, bloodEffect, animation, currentAgent);
}

// `currentPierceTime` is a registered field, but Start overwrites whatever value was loaded with
// `requirePierceTime`.
void Level47Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level47Controller>("Level47Controller",
                                "Game.Scripts.Gameplay.Level.Level47Controller")
        .Base<BaseLevelController>()
        .Field("requirePierceTime", &Level47Controller::requirePierceTime)
        .Field("trapCollider", &Level47Controller::trapCollider)
        .Field("bloodEffect", &Level47Controller::bloodEffect)
        .Field("animation", &Level47Controller::animation)
        .Field("currentPierceTime", &Level47Controller::currentPierceTime)
        .Field("isTriggered", &Level47Controller::isTriggered)
        .Field("isActive", &Level47Controller::isActive);
}

RP_REGISTER_CLASS(Game, Level47Controller)

}  // namespace Game::Scripts::Gameplay::Level
