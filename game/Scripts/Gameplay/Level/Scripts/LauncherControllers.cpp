/*
 * Sets off four props, each through one method called from outside. The tank and the bow share
 * Shoot, which pushes their `bullet` body at once, and then play their sound. The laser and the
 * ship instead start a task that shows something, waits 0.1 s and finishes the effect, so their
 * entry methods return before the effect is over. Handles that are empty skip their own step and
 * leave the others running.
 */
#include "game/Scripts/Gameplay/Level/Scripts/LauncherControllers.h"

#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

constexpr float kShotImpulse = 100.0f;
constexpr float kShotGravity = 3.0f;

// Fires along the bullet's own up direction with z dropped, so the level aims a shot by rotating
// the bullet. Turned 90 degrees counterclockwise, its up is (-1, 0) and the impulse (-100, 0). An
// impulse is divided by the mass, so a heavier bullet leaves more slowly.
void Shoot(Platform::Rigidbody2D* bullet) {
    if (!bullet) return;
    const Platform::Vector3 up = bullet->GetTransform()->Up();
    bullet->AddForce(Platform::Vector2{up.x, up.y} * kShotImpulse, Platform::ForceMode2D::Impulse);
    bullet->gravityScale = kShotGravity;
}

}  // namespace

void TankController::TankShot() {
    Shoot(bullet.Get());
    PlaySoundSafely(soundServices.get(), "20");
}

// After the base has done its part, `bullet` is moved over to the copy's own body; otherwise the
// copy's shot would push the original's.
void TankController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, bullet);
}

void BowController::BowShot() {
    if (auto* bow = skeletonAnimation.Get()) bow->timeScale = 1.0f;
    Shoot(bullet.Get());
    PlaySoundSafely(soundServices.get(), "18");
}

void BowController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, skeletonAnimation, bullet);
}

void Level54Controller::OnShot() {
    Flash().Forget();
}

Platform::Task<> Level54Controller::Flash() {
    SetActive(lazeBullet, true);
    // The destroy token ties the wait to the script, as the step after it reads the member
    // `lazeBullet`.
    auto wait = Platform::Delay(0.1, Platform::ClockKind::Scaled, DestroyToken());
    co_await wait;
    SetActive(lazeBullet, false);
}

void Level54Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, lazeBullet);
}

void Lv48Controller::OnTap() {
    Ignite().Forget();
}

Platform::Task<> Lv48Controller::Ignite() {
    SetActive(fire, true);
    // Hiding the script's own object does not stop this task: the wait below hangs on destruction,
    // not on the active state.
    GetGameObject()->SetActive(false);
    SetActive(press2, true);
    PlaySoundSafely(soundServices.get(), "40", true);
    // Real time keeps the wait running at time scale 0, unlike the scaled wait in Flash.
    auto wait = Platform::Delay(0.1, Platform::ClockKind::Realtime, DestroyToken());
    co_await wait;
    // The flame is looked up again after the wait, as it may have been destroyed meanwhile.
    if (auto* flame = fire.Get())
        if (auto* box = flame->GetComponent<Platform::BoxCollider2D>()) box->SetEnabled(true);
}

void Lv48Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, fire, press2);
}

// These four classes declare no static Register, so the macro takes the registration body itself
// and supplies `registry` to it.
RP_REGISTRATION(Game, TankController) {
    registry.Add<TankController>("TankController", "Game.Scripts.Gameplay.Level.TankController")
        .Base<BaseLevelController>()
        .Field("bullet", &TankController::bullet);
}

RP_REGISTRATION(Game, BowController) {
    registry.Add<BowController>("BowController", "Game.Scripts.Gameplay.Level.BowController")
        .Base<BaseLevelController>()
        .Field("skeletonAnimation", &BowController::skeletonAnimation)
        .Field("bullet", &BowController::bullet);
}

RP_REGISTRATION(Game, Level54Controller) {
    registry
        .Add<Level54Controller>("Level54Controller",
                                "Game.Scripts.Gameplay.Level.Level54Controller")
        .Base<BaseLevelController>()
        .Field("lazeBullet", &Level54Controller::lazeBullet);
}

RP_REGISTRATION(Game, Lv48Controller) {
    registry.Add<Lv48Controller>("Lv48Controller", "Game.Scripts.Gameplay.Level.Lv48Controller")
        .Base<BaseLevelController>()
        .Field("fire", &Lv48Controller::fire)
        .Field("press2", &Lv48Controller::press2);
}

}  // namespace Game::Scripts::Gameplay::Level
