/*
 * Fades a full-screen image in and out with coroutines that share one helper, TweenAlpha. FadeIn
 * raises isRunning and leaves it raised when it completes; FadeOut lowers it, so the two must be
 * called in turn. Durations come from the misc table, or are 0 without one. isFirst is true once
 * the first FadeOut has finished, not while it is still to come.
 */
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Services {

void SceneTransitionService::Construct(std::shared_ptr<Blueprints::MiscParamBlueprint> misc,
                                       std::shared_ptr<Platform::SignalBus> bus) {
    miscParamBlueprint = std::move(misc);
    signalBus = std::move(bus);
}

void SceneTransitionService::ShowPanel(bool show) {
    if (auto* panel = fadePanel.Get())
        if (auto* go = panel->GetGameObject()) go->SetActive(show);
}

Platform::Task<> SceneTransitionService::TweenAlpha(float alpha, float duration) {
    Platform::Image* panel = fadePanel.Get();
    if (!panel) co_return;
    // The image can be destroyed while the tween runs, so the callbacks look it up through a
    // handle on each step: the getter then returns a default colour and the setter does nothing.
    Platform::Handle<Platform::Image> handle(panel);
    auto tween = Platform::Tweens::Fade(
        Platform::CurrentTweens(),
        [handle] {
            auto* image = handle.Get();
            return image ? image->GetColor() : Platform::Color{};
        },
        [handle](Platform::Color c) {
            if (auto* image = handle.Get()) image->SetColor(c);
        },
        alpha, duration, panel);
    auto done = tween.WaitForCompletion();
    co_await done;
}

Platform::Task<> SceneTransitionService::FadeIn() {
    if (isRunning) co_return;
    // Raised before the await, so a second call during the fade returns at once.
    isRunning = true;
    ShowPanel(true);
    const float duration = miscParamBlueprint ? miscParamBlueprint->TimeSceneTransitionIn : 0.0f;
    auto fade = TweenAlpha(1.0f, duration);
    co_await fade;
}

Platform::Task<> SceneTransitionService::FadeOut() {
    if (!isRunning) co_return;
    // The component may be gone when the await returns. This handle lives in the coroutine's own
    // frame, so it can be asked without touching a member.
    Platform::Handle<SceneTransitionService> self(this);
    const float out = miscParamBlueprint ? miscParamBlueprint->TimeSceneTransitionOut : 0.0f;
    // Chosen before the await, while isFirst still tells of earlier fades. With a table value of
    // 0.5 the first fade takes 2 s and later ones 0.5 s.
    const bool first = !isFirst;
    auto fade = TweenAlpha(0.0f, first ? out * 4.0f : out);
    co_await fade;
    if (!self.IsAlive()) co_return;
    if (first) isFirst = true;
    // Hidden only after the fade, since switching the panel off earlier would cut the uncovering
    // short.
    ShowPanel(false);
    isRunning = false;
}

void SceneTransitionService::OnStartLoadingNewScene() {
    ShowPanel(true);
    // A plain void handler cannot await, so the fade is left to run on its own.
    TweenAlpha(1.0f, miscParamBlueprint ? miscParamBlueprint->TimeSceneTransitionIn : 0.0f)
        .Forget();
}

void SceneTransitionService::OnFinishLoadingNewScene() {
    Platform::Handle<SceneTransitionService> self(this);
    auto fade =
        TweenAlpha(0.0f, miscParamBlueprint ? miscParamBlueprint->TimeSceneTransitionOut : 0.0f);
    // Task and handle are passed as parameters, not captured: a coroutine copies or moves its
    // parameters into its frame, while captures would die with this temporary lambda at the end of
    // the statement, before the fade is over.
    [](Platform::Task<> fade, Platform::Handle<SceneTransitionService> self) -> Platform::Task<> {
        co_await fade;
        if (auto* service = self.Get()) service->ShowPanel(false);
    }(std::move(fade), self)
                                                                                    .Forget();
}

void SceneTransitionService::Register(Platform::Registry& registry) {
    registry
        .Add<SceneTransitionService>("SceneTransitionService",
                                     "Game.Scripts.Gameplay.Services.SceneTransitionService")
        .Base<Platform::Component>()
        .Field("fadePanel", &SceneTransitionService::fadePanel);
    Platform::PrefabReferences::Register<SceneTransitionService>("SceneTransitionService");
}

RP_REGISTER_CLASS(Game, SceneTransitionService)

}  // namespace Game::Scripts::Gameplay::Services
