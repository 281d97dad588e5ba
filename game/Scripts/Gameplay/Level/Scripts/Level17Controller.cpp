/*
 * Flashes a bolt from a countdown kept in `currentDelayTime`. Start and Update both go through
 * UpdateLighting, which refills the count, moves the bolt to the cloud and leaves a task behind to
 * hide it. The tween callback and the task hold handles to the bolt, so each checks that it still
 * exists before touching it.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level17Controller.h"

#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// Works on its own copies of the handle and the token and touches no member of the controller.
Platform::Task<> HideAfterFlash(Platform::Handle<Platform::GameObject> bolt,
                                Platform::CancellationToken token) {
    auto wait = Platform::Delay(0.5, Platform::ClockKind::Scaled, token);
    co_await wait;
    if (auto* go = bolt.Get()) go->SetActive(false);
}

}  // namespace

void Level17Controller::Start() {
    currentDelayTime = delayTime;
    UpdateLighting();
}

void Level17Controller::Update() {
    // The test is strict, so a count of exactly 0 runs one more frame. From 1.5 with frames of 0.5
    // s it goes 1.0, 0.5, 0, -0.5, and the fifth frame flashes. The refill drops the overshoot
    // instead of carrying it over.
    if (currentDelayTime < 0)
        UpdateLighting();
    else
        currentDelayTime -= Platform::Time::DeltaTime();
}

void Level17Controller::UpdateLighting() {
    currentDelayTime = delayTime;
    if (auto* bolt = lightningEffect.Get()) {
        Platform::Handle<Platform::GameObject> shown(bolt);
        // The move has length 0 and the bolt is shown from its completion, so it appears at the
        // cloud's x and not at its old place.
        Platform::Tweens::MoveX(Platform::CurrentTweens(), bolt->GetTransform(),
                                GetTransform()->Position().x, 0)
            .OnComplete([shown] {
                if (auto* go = shown.Get()) go->SetActive(true);
            });
    }
    // The next flash does not cancel this task, so `delayTime` has to stay above 0.5 for a flash
    // to last its full time.
    HideAfterFlash(lightningEffect, DestroyToken()).Forget();
}

void Level17Controller::OnCloned(const Platform::CloneMap& map) {
    lightningEffect = map.Remap(lightningEffect);
}

void Level17Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level17Controller>("Level17Controller",
                                "Game.Scripts.Gameplay.Level.Level17Controller")
        .Base<Platform::Component>()
        .Field("lightningEffect", &Level17Controller::lightningEffect)
        .Field("delayTime", &Level17Controller::delayTime);
}

RP_REGISTER_CLASS(Game, Level17Controller)

}  // namespace Game::Scripts::Gameplay::Level
