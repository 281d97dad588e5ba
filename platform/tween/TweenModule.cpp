/*
 * Creates the application's tween manager, registers it as a service and adds the stage handler
 * that feeds it both frame deltas.
 */
#include "platform/tween/TweenModule.h"

namespace Platform {

namespace {
// Held in the registry beside the manager so a second install finds the first.
struct TweenStageHook {
    std::shared_ptr<TweenManager> manager;
};
}  // namespace

std::shared_ptr<TweenManager> InstallTweens(Application& app) {
    // A hook found here means the handler is already in place; a second one would advance the
    // tweens twice per frame.
    if (auto* hook = app.Services().TryGet<TweenStageHook>()) return hook->manager;
    auto manager = std::make_shared<TweenManager>();
    auto hook = std::make_shared<TweenStageHook>(TweenStageHook{manager});
    app.Services().Add<TweenManager>(manager);
    app.Services().Add<TweenStageHook>(hook);
    // The handler must not keep the manager alive: once its owners let go, lock() fails and the
    // handler does nothing.
    std::weak_ptr<TweenManager> weak = manager;
    Application* owner = &app;
    app.AddStageHandler(FrameStage::Tweens, [weak, owner] {
        if (auto m = weak.lock())
            m->Update(static_cast<float>(owner->DeltaTime()),
                      static_cast<float>(owner->UnscaledDeltaTime()));
    });
    return manager;
}

TweenManager& CurrentTweens() {
    Application* app = Application::Current();
    if (!app) throw InvalidOperationError("No application is running: no tween manager");
    auto* m = app->Services().TryGet<TweenManager>();
    if (!m) throw InvalidOperationError("No tween manager installed on the application");
    return *m;
}

}  // namespace Platform
