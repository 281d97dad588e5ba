/*
 * Runs a cannon that fires once, from the end of a drag to the ball's flight. SubSignal has to
 * come first, since it makes the subscription that leads to EndDrag. EndDrag checks where the ball
 * lies and starts Fire, which waits out animTime and then calls Shot on the ball, which starts
 * Fly. Fire and Fly are coroutines that no caller awaits, so they look their handles up again
 * after a wait, when the objects may be gone.
 */
#include "game/Scripts/Gameplay/Level/Scripts/CannonController.h"

#include <algorithm>

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::Scripts::Gameplay::Level {

namespace {
constexpr float kShotImpulse = 100.0f;
const std::string& Explosion() {
    return GameConstants::TagsObstacles::EXPLOSION;
}
}  // namespace

void CannonBullet::Shot(Platform::Vector3 target) {
    Fly(target).Forget();
}

Platform::Task<> CannonBullet::Fly(Platform::Vector3 target) {
    auto* body = rBody.Get();
    if (!body) co_return;
    // Fire leaves the body kinematic and frozen, a state in which an impulse would not move it, so
    // both are undone before AddForce.
    body->bodyType = Platform::RigidbodyType2D::Dynamic;
    body->constraints = Platform::RigidbodyConstraints2D::None;
    body->gravityScale = 0;
    const Platform::Vector3 from = GetTransform()->Position();
    Platform::Vector2 direction{target.x - from.x, target.y - from.y};
    const float length = direction.Magnitude();
    // Scaling to length 1 makes the impulse the same at any distance. From (0, 0) to (3, 4) the
    // length is 5, the direction (0.6, 0.8) and the impulse (60, 80). The threshold avoids
    // dividing by a length of about zero.
    direction = length > 0.00001f ? direction * (1.0f / length) : Platform::Vector2{};
    body->AddForce(direction * kShotImpulse, Platform::ForceMode2D::Impulse);
    auto wait = Platform::Delay(0.25, Platform::ClockKind::Scaled, DestroyToken());
    co_await wait;
    if (auto* flying = rBody.Get()) flying->gravityScale = 2;
}

void CannonBullet::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, rBody, sr);
}

void CannonController::Awake() {
    using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;
    if (auto* container = ContainerBindingUtils::GetCurrentContainer()) {
        // A bus already given through SubSignal is kept, because endDrag_ was issued by that bus
        // and has to be returned to it.
        if (!signalBus) signalBus = container->TryResolve<Platform::SignalBus>();
        soundServices = container->TryResolve<Services::SoundServices>();
    }
}

void CannonController::SubSignal(std::shared_ptr<Platform::SignalBus> bus) {
    // The old subscription is dropped while signalBus still points to the bus that issued it, so a
    // second call leaves one subscription and not two.
    if (signalBus && endDrag_) signalBus->TryUnsubscribe(endDrag_);
    signalBus = std::move(bus);
    if (!signalBus) return;
    // The handler captures a raw `this`, which is why OnDestroy has to unsubscribe.
    endDrag_ = signalBus->Subscribe<Signal::PlayerEndDragSignal>(
        [this](const Signal::PlayerEndDragSignal&) { EndDrag(); });
    if (auto* ball = bullet.Get()) {
        auto* tags = ball->GetComponent<ComponentTag>();
        if (!tags) tags = ball->GetGameObject()->AddComponent<ComponentTag>();
        std::erase(tags->Tags, Explosion());
    }
}

void CannonController::EndDrag() {
    if (isShot) return;
    auto* ball = bullet.Get();
    if (!ball) return;
    const Platform::Vector3 at = ball->GetTransform()->Position();
    bool onCannon = false;
    // The ball's own collider can lie at this point too, so all hits are compared with the
    // cannon's object, not just the first.
    for (auto* collider : Platform::Physics2D::OverlapPointAll({at.x, at.y}))
        if (collider && collider->GetGameObject() == GetGameObject()) onCannon = true;
    if (!onCannon) {
        if (auto* body = ball->rBody.Get()) body->bodyType = Platform::RigidbodyType2D::Dynamic;
        return;
    }
    // Set before Fire starts, not after the shot: with an animTime of 1, a drag that ends 0.5 s
    // into the wait already returns at the top.
    isShot = true;
    Fire().Forget();
}

Platform::Task<> CannonController::Fire() {
    // Used without a null check: call Fire only when the bullet handle is known to be set, as
    // EndDrag does.
    auto* ball = bullet.Get();
    if (auto* tags = ball->GetComponent<ComponentTag>())
        tags->AddTag(Explosion());
    else
        ball->GetGameObject()->AddComponent<ComponentTag>()->AddTag(Explosion());
    if (auto* body = ball->rBody.Get()) {
        body->bodyType = Platform::RigidbodyType2D::Kinematic;
        body->constraints = Platform::RigidbodyConstraints2D::FreezeAll;
    }
    if (auto* sprite = ball->sr.Get()) sprite->SetSortingOrder(0);
    if (auto* holder = bulletHolder.Get()) ball->GetTransform()->SetPosition(holder->Position());
    if (auto* animation = skeletonAnimation.Get()) animation->timeScale = 1.0f;

    auto wait = Platform::Delay(animTime, Platform::ClockKind::Scaled, DestroyToken());
    co_await wait;
    PlaySoundSafely(soundServices.get(), "13");
    if (auto* flying = bullet.Get()) {
        const Platform::Transform* target = targetPosition.Get();
        // With no target the ball aims at its own position. Fly then finds length 0 and gives no
        // impulse, and the ball just drops once its gravity scale becomes 2.
        flying->Shot(target ? target->Position() : flying->GetTransform()->Position());
    }
}

void CannonController::OnDestroy() {
    if (signalBus && endDrag_) signalBus->TryUnsubscribe(endDrag_);
    endDrag_ = {};
}

// The token is cleared without unsubscribing, since the subscription belongs to the original. The
// copy needs its own SubSignal call before it reacts to drags.
void CannonController::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, skeletonAnimation, targetPosition, bulletHolder, bullet);
    // A copy starts unsubscribed and unfired.
    endDrag_ = {};
    isShot = false;
}

RP_REGISTRATION(Game, CannonBullet) {
    registry.Add<CannonBullet>("CannonBullet", "Game.Scripts.Gameplay.Level.CannonBullet")
        .Base<Platform::Component>()
        .Field("rBody", &CannonBullet::rBody)
        .Field("sr", &CannonBullet::sr);
    Platform::PrefabReferences::Register<CannonBullet>("CannonBullet");
    Platform::PrefabReferences::Register<Platform::SpriteRenderer>("SpriteRenderer");
}

// The signal bus, sound service and isShot are not registered as fields: they are filled in or
// changed while the level runs.
RP_REGISTRATION(Game, CannonController) {
    registry
        .Add<CannonController>("CannonController", "Game.Scripts.Gameplay.Level.CannonController")
        .Base<Platform::Component>()
        .Field("skeletonAnimation", &CannonController::skeletonAnimation)
        .Field("targetPosition", &CannonController::targetPosition)
        .Field("bulletHolder", &CannonController::bulletHolder)
        .Field("animTime", &CannonController::animTime)
        .Field("bullet", &CannonController::bullet);
}

}  // namespace Game::Scripts::Gameplay::Level
