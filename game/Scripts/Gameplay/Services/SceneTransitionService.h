#pragma once
// SceneTransitionService: darkens the whole screen before a scene change and uncovers it after.
// A component on the project-wide object that survives scene changes; `fadePanel` is the
// full-screen image whose alpha is animated, its object shown only while a transition runs.
//
//   FadeIn()   no-op (completes at once) while a transition runs; else marks one running, shows
//              the panel and tweens its alpha to 1 over TimeSceneTransitionIn seconds.
//   FadeOut()  no-op while none runs; else tweens the alpha to 0 over TimeSceneTransitionOut
//              seconds (four times that for the first uncovering of the process), then hides the
//              panel and ends the transition.
// The tweens run on scaled game time with the default ease; a panel that is missing or gone
// makes both complete at once, still keeping the running flag. The two signal-style handlers
// OnStartLoadingNewScene / OnFinishLoadingNewScene fade without touching the flags; nothing
// calls them. Main thread only.
#include <memory>

#include "game/Scripts/Blueprints/GameTables.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Services {

class SceneTransitionService : public Platform::Component {
public:
    SceneTransitionService() = default;
    // The container's form (a new component on the project's own object).
    SceneTransitionService(std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint,
                           std::shared_ptr<Platform::SignalBus> signalBus) {
        Construct(std::move(miscParamBlueprint), std::move(signalBus));
    }
    // The injection method.
    void Construct(std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint,
                   std::shared_ptr<Platform::SignalBus> signalBus);

    Platform::Task<> FadeIn();
    Platform::Task<> FadeOut();
    void OnStartLoadingNewScene();
    void OnFinishLoadingNewScene();

    bool IsRunning() const { return isRunning; }
    bool IsFirst() const { return isFirst; }

    Platform::Handle<Platform::Image> fadePanel;

    static void Register(Platform::Registry& registry);

private:
    Platform::Task<> TweenAlpha(float alpha, float duration);
    void ShowPanel(bool show);

    std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint;
    std::shared_ptr<Platform::SignalBus> signalBus;
    bool isRunning = false;
    bool isFirst = false;
};

}  // namespace Game::Scripts::Gameplay::Services
