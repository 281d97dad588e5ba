/*
 * Each hazard script here pairs a repeated check with an action, and a bool turns later checks
 * into an immediate return once the action has run. The two scripts that measure how far a prop
 * was pulled record its starting point in Start, so Start has to run before their first check. The
 * actions share FireHiddenUI, which sends HiddenUISignal on the bus that InjectFrom resolved.
 * Object references are handles looked up at the moment of use, and a prop that is gone skips its
 * own step while the remaining steps still run.
 */
#include "game/Scripts/Gameplay/Level/Scripts/MovedPropControllers.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// The start point is taken at z 0, so any z of the transform counts towards the distance as well.
float DistanceFrom(const Platform::Transform* t, Platform::Vector2 start) {
    return Platform::Vector3::Distance(t->Position(), {start.x, start.y, 0});
}

void Hide(const Platform::Handle<Platform::Transform>& t) {
    if (auto* transform = t.Get()) transform->GetGameObject()->SetActive(false);
}

}  // namespace

void SignalLevelController::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    // The bus may stay null; FireHiddenUI then sends nothing and the hazard still goes off.
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void SignalLevelController::FireHiddenUI() {
    if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
}

// --- poison pool ---------------------------------------------------------------------------

void PoisonPoolController::Update() {
    if (isThrow) return;
    const float x = GetTransform()->Position().x;
    // Both limits are exclusive and in world units: with kCoverLimit 5, x = 5 still covers the
    // pool, while 5.1 or -5.1 throws the poison.
    if (x < -kCoverLimit || x > kCoverLimit) ThrowPoison();
}

// Sets isThrow before anything else, so the next Update returns at once. The flag is not tested
// here, so a direct call would repeat the sound, the effect and the signal.
void PoisonPoolController::ThrowPoison() {
    isThrow = true;
    PlaySoundSafely(soundServices.get(), "23");
    auto* pool = poison.Get();
    // Only an existing tag list is extended; when none is found under the pool, none is added. The
    // HasTag check keeps "explosion" from being listed twice.
    if (pool)
        if (auto* tags = pool->GetGameObject()->GetComponentInChildren<ComponentTag>(true))
            if (!tags->HasTag("explosion")) tags->Tags.push_back("explosion");
    if (auto* effect = poisonEffect.Get()) effect->Play();
    FireHiddenUI();
    if (pool)
        Platform::Tweens::ScaleY(Platform::CurrentTweens(), pool, 2, 2.5f)
            .SetEase(Platform::Ease::Linear);
}

// A handle added to this class must be listed here too, or a copied level's script would not be
// pointed at its own copy of that object.
void PoisonPoolController::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, poison, poisonEffect);
}

// --- crosshair -----------------------------------------------------------------------------

void Level36CrossHair::FixedUpdate() {
    // Once the rockets are called, the physics query is no longer made.
    if (callFire) return;
    const int agentLayer = Platform::LayerMask::NameToLayer("Agent");
    const auto at = GetTransform()->Position();
    for (auto* collider : Platform::Physics2D::OverlapPointAll({at.x, at.y})) {
        // Colliders on other layers at the same point are passed over, so a prop overlapping the
        // agent does not hide it from this check.
        if (collider->GetGameObject()->Layer() != agentLayer) continue;
        callFire = true;
        FireHiddenUI();
        PlaySoundSafely(soundServices.get(), "20");
        PlaySoundSafely(soundServices.get(), "33");
        StartFire();
        // Leaving at the first match keeps a figure with several colliders on this layer from
        // calling the rockets once per collider in the same step.
        return;
    }
}

void Level36CrossHair::StartFire() {
    // Without tags it can no longer be dragged or tapped.
    if (auto* tags = GetComponent<ComponentTag>()) tags->ClearTags();
    // The fall runs on by itself; StartFire returns without waiting for it.
    Fire().Forget();
}

// Waits, then starts the fall and ends; the explosion is left to the tween's completion callback.
// Without `rockets` there is no fall, so no explosion follows either.
Platform::Task<> Level36CrossHair::Fire() {
    // The delay is in seconds, so 0.002 is 2 ms, and it is tied to this script's destroy token.
    auto wait = Platform::Delay(0.002, Platform::ClockKind::Scaled, DestroyToken());
    co_await wait;
    auto* fall = rockets.Get();
    if (!fall) co_return;
    // The callback runs 1.5 s later, when the script may already be destroyed, so it holds a
    // handle and looks the script up again instead of capturing `this`.
    Platform::Handle<Level36CrossHair> self(this);
    Platform::Tweens::MoveY(Platform::CurrentTweens(), fall, -5, 1.5f)
        .SetEase(Platform::Ease::InCirc)
        .OnComplete([self] {
            auto* me = self.Get();
            if (!me) return;
            if (auto* c = me->explodeCollider.Get()) c->SetEnabled(true);
            if (auto* effect = me->explodeEffect.Get()) effect->Play();
            Hide(me->rocketsRender);
        });
}

void Level36CrossHair::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, rockets, rocketsRender, explodeCollider, explodeEffect);
}

// --- signboard -----------------------------------------------------------------------------

void Level38Controller::Start() {
    if (auto* left = screwsLeft.Get())
        screwsLeftLocal = {left->LocalPosition().x, left->LocalPosition().y};
    if (auto* right = screwsRight.Get())
        screwsRightLocal = {right->LocalPosition().x, right->LocalPosition().y};
}

void Level38Controller::Update() {
    if (isSlash) return;
    if (auto* left = screwsLeft.Get();
        left && DistanceFrom(left, screwsLeftLocal) > screwsMoveToFar)
        Slash(true);
    if (auto* right = screwsRight.Get();
        right && DistanceFrom(right, screwsRightLocal) > screwsMoveToFar)
        Slash(false);
}

// The side named is the half that falls. Update passes true for the left screw: signboardLeft is
// hidden and signboardRight turns dynamic, so gravity and contacts can move it. The right screw
// passes false and swaps the two.
void Level38Controller::Slash(bool isRight) {
    isSlash = true;
    Hide(signboardRender);
    PlaySoundSafely(soundServices.get(), "18");
    auto& hidden = isRight ? signboardLeft : signboardRight;
    auto& falling = isRight ? signboardRight : signboardLeft;
    if (auto* body = hidden.Get()) body->GetGameObject()->SetActive(false);
    if (auto* body = falling.Get()) body->bodyType = Platform::RigidbodyType2D::Dynamic;
    FireHiddenUI();
}

void Level38Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, signboardRender, screwsLeft, screwsRight, signboardLeft, signboardRight);
}

// --- magma ---------------------------------------------------------------------------------

void Lv57Controller::Start() {
    // Remembers the cover's world x and y as the reference for InternalUpdate. Without a cover
    // nothing is recorded, and InternalUpdate never triggers while the handle stays empty.
    if (auto* cover = magmaCover.Get())
        cakeMagmaCoverPos = {cover->Position().x, cover->Position().y};
}

void Lv57Controller::InternalUpdate() {
    if (isTrigger) return;
    auto* cover = magmaCover.Get();
    // The limit is exclusive. With toFar at 0.5 and the cover at z 0, a start of (1, 2) holds at
    // (1, 2.4), a distance of 0.4, and triggers at (1, 2.6), a distance of 0.6.
    if (cover && DistanceFrom(cover, cakeMagmaCoverPos) > toFar) TriggerMagma();
}

void Lv57Controller::TriggerMagma() {
    FireHiddenUI();
    isTrigger = true;
    if (auto* pit = magma.Get())
        Platform::Tweens::ScaleY(Platform::CurrentTweens(), pit->GetTransform(), 19, 3)
            .SetEase(Platform::Ease::InOutQuad);
    if (auto* effect = magmaEffect.Get()) effect->Play();
    // This is the collider on the script's own object, not one on the cover or the magma; an
    // object without one is accepted.
    if (auto* own = GetComponent<Platform::Collider2D>()) own->SetEnabled(false);
}

void Lv57Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, magmaCover, magma, magmaEffect);
}

// Only authored values are registered as fields. The run-time state, such as isThrow, callFire,
// isSlash, isTrigger and the recorded start positions, is left out, so it starts from the defaults
// in the class.
RP_REGISTRATION(Game, MovedPropControllers) {
    registry
        .Add<SignalLevelController>("SignalLevelController",
                                    "Game.Scripts.Gameplay.Level.SignalLevelController")
        .Base<BaseLevelController>();
    registry
        .Add<PoisonPoolController>("PoisonPoolController",
                                   "Game.Scripts.Gameplay.Level.PoisonPoolController")
        .Base<SignalLevelController>()
        .Field("poison", &PoisonPoolController::poison)
        .Field("poisonEffect", &PoisonPoolController::poisonEffect);
    registry
        .Add<Level36CrossHair>("Level36CrossHair", "Game.Scripts.Gameplay.Level.Level36CrossHair")
        .Base<SignalLevelController>()
        .Field("rockets", &Level36CrossHair::rockets)
        .Field("rocketsRender", &Level36CrossHair::rocketsRender)
        .Field("explodeCollider", &Level36CrossHair::explodeCollider)
        .Field("explodeEffect", &Level36CrossHair::explodeEffect);
    registry
        .Add<Level38Controller>("Level38Controller",
                                "Game.Scripts.Gameplay.Level.Level38Controller")
        .Base<SignalLevelController>()
        .Field("signboardRender", &Level38Controller::signboardRender)
        .Field("screwsLeft", &Level38Controller::screwsLeft)
        .Field("screwsRight", &Level38Controller::screwsRight)
        .Field("signboardLeft", &Level38Controller::signboardLeft)
        .Field("signboardRight", &Level38Controller::signboardRight)
        .Field("screwsMoveToFar", &Level38Controller::screwsMoveToFar);
    registry.Add<Lv57Controller>("Lv57Controller", "Game.Scripts.Gameplay.Level.Lv57Controller")
        .Base<SignalLevelController>()
        .Field("magmaCover", &Lv57Controller::magmaCover)
        .Field("magma", &Lv57Controller::magma)
        .Field("magmaEffect", &Lv57Controller::magmaEffect)
        .Field("toFar", &Lv57Controller::toFar);
}

}  // namespace Game::Scripts::Gameplay::Level
