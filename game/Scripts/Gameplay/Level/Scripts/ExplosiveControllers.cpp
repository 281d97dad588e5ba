/*
 * Runs four explosion sequences as tasks: an entry method starts the task and lets go of it, and
 * the task switches objects, colliders and effects between its waits. The waits carry the script's
 * destroy token, so they end with the script, and handles are read again after a wait because
 * their objects may have gone meanwhile. The mine and the lighter refuse a second start through a
 * flag set before their task begins. The grenade also keeps track of the event system it switched
 * off, so that either the end of the sequence or the script's destruction can switch it back on.
 */
#include "game/Scripts/Gameplay/Level/Scripts/ExplosiveControllers.h"

#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "game/Scripts/Gameplay/Level/Utils.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Gameplay::Level {

using Platform::GameObject;
using Platform::Handle;

namespace {

// Turns on only the collider component and does not activate the object that holds it. A missing
// object or a missing box is passed over.
void EnableBox(const Handle<GameObject>& object) {
    if (auto* go = object.Get())
        if (auto* box = go->GetComponent<Platform::BoxCollider2D>()) box->SetEnabled(true);
}

// Restarts the blast picture's animation and fades its sprite out over 1.2 s.
void PlayBlast(const Handle<GameObject>& blast) {
    // Both callers activate the picture before they call this.
    auto* go = blast.Get();
    if (!go) return;
    if (auto* animator = go->GetComponent<Platform::Animator>()) animator->Play();
    auto* sprite = go->GetComponent<Platform::SpriteRenderer>();
    if (!sprite) return;
    // The fade outlives this call by up to 1.2 s, so its callbacks hold a handle and not the raw
    // pointer. Once the sprite is gone, the getter answers white and the setter does nothing.
    Handle<Platform::SpriteRenderer> handle(sprite);
    Platform::Tweens::Fade(
        Platform::CurrentTweens(),
        [handle] {
            auto* s = handle.Get();
            return s ? s->GetMaterial().color : Platform::Color::White();
        },
        [handle](Platform::Color c) {
            if (auto* s = handle.Get()) s->GetMaterial().color = c;
        },
        0.0f, 1.2f, sprite);
}

}  // namespace

// --- mine ---------------------------------------------------------------------------------

void MineController::EnableMine() {
    if (isExploded) return;
    // Set before the task starts, so a second call during the 30-frame wait cannot start another
    // blast. Nothing in this class clears it.
    isExploded = true;
    if (auto* mine = skeletonAnimation.Get()) mine->timeScale = 1.0f;
    Explode().Forget();
}

Platform::Task<> MineController::Explode() {
    // Counted in frames, so the length depends on the frame rate: 30 frames take 0.5 s at 60
    // frames per second and 1 s at 30.
    auto wait = Platform::DelayFrame(30, DestroyToken());
    co_await wait;
    SetActive(boom, false);
    // Unlike the lighter's blast collider, this one is not switched off again by the sequence.
    if (auto* collider = boomCollider.Get()) collider->SetEnabled(true);
    if (auto* particles = explodeParticles.Get()) particles->Play();
    PlaySoundSafely(soundServices.get(), "19");
}

void MineController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, skeletonAnimation, boomCollider, explodeParticles, boom);
}

// --- lighter ------------------------------------------------------------------------------

void LighterController::OnTap() {
    if (exploded) return;
    exploded = true;
    SetActive(flame, true);
    Burn().Forget();
}

Platform::Task<> LighterController::Burn() {
    // The scaled clock makes this fuse follow game time: at a time scale of 0.5 it takes 3 s of
    // real time, and at 0 it stands still.
    auto fuse = Platform::Delay(1.5, Platform::ClockKind::Scaled, DestroyToken());
    co_await fuse;
    // Tests that the flame object still exists, not that it is showing. When it is gone the
    // sequence ends without a blast, and `exploded` stays true, so a later tap does not light it
    // again.
    if (!flame.Get()) co_return;
    SetActive(flame, false);
    if (auto* effect = explodeEffect.Get()) effect->Play();
    PlaySoundSafely(soundServices.get(), "13");
    if (auto* collider = explodeCollider.Get()) collider->SetEnabled(true);
    SetActive(gasTank, false);
    if (auto* body = lighterRb.Get()) {
        // The body has to be dynamic before the push, because an impulse does not move a static or
        // kinematic one. The impulse has length 100 whatever its direction, so a body of mass 2
        // gains a speed of 50.
        body->bodyType = Platform::RigidbodyType2D::Dynamic;
        body->AddForce(Utils::RandomUnitVector() * 100.0f, Platform::ForceMode2D::Impulse);
    }
    // Keeps the blast collider on for a short burst only, about 0.08 s at 60 frames per second, so
    // that things arriving later do not touch it.
    auto blast = Platform::DelayFrame(5, DestroyToken());
    co_await blast;
    if (auto* collider = explodeCollider.Get()) collider->SetEnabled(false);
}

void LighterController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, explodeEffect, explodeCollider, flame, gasTank, lighterRb);
}

// --- grenade ------------------------------------------------------------------------------

void Lv50Controller::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    // May come back empty, which is why Explode tests the bus before firing on it.
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void Lv50Controller::OnClickGrenade() {
    Explode().Forget();
}

Platform::Task<> Lv50Controller::Explode() {
    if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
    // The object found when the script awoke may be missing: the head-up display keeps input
    // off for a moment after it opens. At the tap the current one is the one to switch.
    Handle<GameObject> ui = EventSystem;
    if (!ui.Get())
        if (auto* current = Platform::EventSystem::Current()) ui = current->GetGameObject();
    if (auto* go = ui.Get()) {
        go->SetActive(false);
        // Recorded only when an object was really switched off, so UiOn has nothing to undo if no
        // event system was found.
        uiOff_ = ui;
    }
    PlaySoundSafely(soundServices.get(), "39");
    auto& tweens = Platform::CurrentTweens();
    // The slide lasts as long as the wait below, so the lever starts to turn when the pin's 0.3 s
    // are over.
    if (auto* pin = pin2.Get()) Platform::Tweens::MoveX(tweens, pin->GetTransform(), -4.0f, 0.3f);

    auto pull = Platform::Delay(0.3, Platform::ClockKind::Realtime, DestroyToken());
    co_await pull;
    if (auto* lever = pin1.Get())
        Platform::Tweens::Rotate(Platform::CurrentTweens(), lever->GetTransform(), {0, 0, 30},
                                 0.2f);

    // Counted from the start of the lever's turn, not from its end: the lever is still for the
    // last 0.8 s, and the blast comes about 1.3 s after the tap.
    auto fuse = Platform::Delay(1.0, Platform::ClockKind::Realtime, DestroyToken());
    co_await fuse;
    SetActive(bomb, false);
    PlaySoundSafely(soundServices.get(), "13");
    EnableBox(colliderExplode);
    // The picture has to be active before PlayBlast restarts its animation.
    SetActive(aniExplode, true);
    GetGameObject()->SetActive(false);
    PlayBlast(aniExplode);
    UiOn();
}

// Can be called twice without harm. The first call clears the handle, so the one from OnDestroy
// after a finished sequence does not touch an event system that something else may have switched
// off since.
void Lv50Controller::UiOn() {
    if (auto* ui = uiOff_.Get()) ui->SetActive(true);
    uiOff_ = {};
}

void Lv50Controller::OnDestroy() {
    // Cut short (a restart): the UI must not stay dead.
    UiOn();
    BaseLevelController::OnDestroy();
}

void Lv50Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, bomb, colliderExplode, aniExplode, pin1, pin2);
    // A copy made in mid-sequence has switched nothing off itself, so it must not inherit the duty
    // to switch the UI back on.
    uiOff_ = {};
}

// --- rocket -------------------------------------------------------------------------------

void Lv60FireController::OnFireTap() {
    Explode().Forget();
}

Platform::Task<> Lv60FireController::Explode() {
    PlaySoundSafely(soundServices.get(), "19");
    SetActive(aniBomb, true);
    SetActive(bomb, false);
    EnableBox(colliderExplode);
    SetActive(aniExplode, true);
    SetActive(nutBam2, true);
    // Hides the script's own object while the sequence still has a wait ahead. That wait is tied
    // to destruction through the token, so destroying this object here instead would cancel the
    // last step.
    GetGameObject()->SetActive(false);

    if (auto* go = aniBomb.Get()) {
        if (auto* skeleton = go->GetComponent<Platform::SkeletonAnimation>()) {
            skeleton->SetAnimation("animation", false);
            Handle<Platform::SkeletonAnimation> handle(skeleton);
            // The callbacks below use copies of the handles and never `this`, so they do not reach
            // into the script if it goes away during the 5 s fade.
            Handle<GameObject> bombPicture = aniBomb;
            auto fade = Platform::Tweens::Fade(
                Platform::CurrentTweens(),
                [handle] {
                    auto* s = handle.Get();
                    return s ? s->GetColor() : Platform::Color::White();
                },
                [handle](Platform::Color c) {
                    if (auto* s = handle.Get()) s->SetColor(c);
                },
                0.0f, 5.0f, skeleton);
            // The picture is switched off only after its alpha has reached 0, so it does not
            // vanish abruptly.
            fade.OnComplete([bombPicture] { SetActive(bombPicture, false); });
        }
    }
    PlayBlast(aniExplode);

    auto wait = Platform::Delay(0.2, Platform::ClockKind::Realtime, DestroyToken());
    co_await wait;
    // The blast object gets its heavier gravity only now, so for the first 0.2 s it keeps the
    // scale it was authored with. Without a body it stays where it is.
    if (auto* go = colliderExplode.Get())
        if (auto* body = go->GetComponent<Platform::Rigidbody2D>()) body->gravityScale = 5.0f;
}

void Lv60FireController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, nutBam2, bomb, colliderExplode, aniExplode, aniBomb);
}

// --- declarations -------------------------------------------------------------------------

RP_REGISTRATION(Game, MineController) {
    // Only the authored handles are declared. `isExploded` is left out because it is run-time
    // state.
    registry.Add<MineController>("MineController", "Game.Scripts.Gameplay.Level.MineController")
        .Base<BaseLevelController>()
        .Field("skeletonAnimation", &MineController::skeletonAnimation)
        .Field("boomCollider", &MineController::boomCollider)
        .Field("explodeParticles", &MineController::explodeParticles)
        .Field("boom", &MineController::boom);
    // The lighter's registration makes the same call with the same name, since both classes hold a
    // ParticleSystem handle.
    Platform::PrefabReferences::Register<Platform::ParticleSystem>("ParticleSystem");
}

RP_REGISTRATION(Game, LighterController) {
    registry
        .Add<LighterController>("LighterController",
                                "Game.Scripts.Gameplay.Level.LighterController")
        .Base<BaseLevelController>()
        .Field("explodeEffect", &LighterController::explodeEffect)
        .Field("explodeCollider", &LighterController::explodeCollider)
        .Field("flame", &LighterController::flame)
        .Field("gasTank", &LighterController::gasTank)
        .Field("lighterRb", &LighterController::lighterRb);
    Platform::PrefabReferences::Register<Platform::ParticleSystem>("ParticleSystem");
}

// The signal bus and `uiOff_` are not declared as fields: the first comes from injection and the
// second belongs to a running sequence.
RP_REGISTRATION(Game, Lv50Controller) {
    registry.Add<Lv50Controller>("Lv50Controller", "Game.Scripts.Gameplay.Level.Lv50Controller")
        .Base<BaseLevelController>()
        .Field("bomb", &Lv50Controller::bomb)
        .Field("colliderExplode", &Lv50Controller::colliderExplode)
        .Field("aniExplode", &Lv50Controller::aniExplode)
        .Field("pin1", &Lv50Controller::pin1)
        .Field("pin2", &Lv50Controller::pin2);
}

RP_REGISTRATION(Game, Lv60FireController) {
    registry
        .Add<Lv60FireController>("Lv60FireController",
                                 "Game.Scripts.Gameplay.Level.Lv60FireController")
        .Base<BaseLevelController>()
        .Field("nutBam2", &Lv60FireController::nutBam2)
        .Field("bomb", &Lv60FireController::bomb)
        .Field("colliderExplode", &Lv60FireController::colliderExplode)
        .Field("aniExplode", &Lv60FireController::aniExplode)
        .Field("aniBomb", &Lv60FireController::aniBomb);
}

}  // namespace Game::Scripts::Gameplay::Level
