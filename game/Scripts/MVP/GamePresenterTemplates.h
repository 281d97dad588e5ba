#pragma once
// The game's presenter and view templates, directly over the feature layer's. They add one
// thing: a game screen wraps every scene load it starts in the full-screen fade.
//
//   BaseScreenPresenterTemplate<V>::OpenScene(name, activeOnload)
//       FadeIn, then SceneDirector::LoadSingleSceneAsync (start signal, load, finish signal),
//       then FadeOut; answers the scene.
//   BaseScreenPresenterTemplate<V>::ReloadCurrentScene()
//       time scale 1 (so the fade runs and the scene starts at normal speed), FadeIn, reload,
//       FadeOut.
// A load that fails still uncovers the screen, then ends the task with the load's error. Without
// a bound SceneTransitionService a screen loads without a fade. Every other template (the model
// screen form, popups, items) passes everything through: a popup that loads a scene gets no fade.
// After construction the container's field injection gives the screen form
// `sceneTransitionService` and `iGameAssets` (either may be absent). Main thread only.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureItemPresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeaturePresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Time.h"

namespace Game::Scripts::MVP {

namespace FMVP = Vesperin::Scripts::MVP;

class BaseScreenViewTemplate : public FMVP::FeatureBaseScreenViewTemplate {};
class BasePopupViewViewTemplate : public FMVP::FeatureBasePopupViewTemplate {};
class BaseItemViewTemplate : public FMVP::FeatureBaseItemViewTemplate {};

namespace Detail {
using SceneResult = FMVP::Detail::SceneResult;
using Fade = Platform::Handle<Gameplay::Services::SceneTransitionService>;

// Covers, runs the load `start` begins, uncovers (also when the load failed), then answers the
// load's scene or rethrows its error. Only its own arguments are used after a wait.
inline Platform::Task<SceneResult> Faded(Fade fade,
                                         std::function<Platform::Task<SceneResult>()> start) {
    if (auto* service = fade.Get()) {
        auto cover = service->FadeIn();
        co_await cover;
    }
    SceneResult scene;
    std::exception_ptr failure;
    try {
        auto load = start();
        scene = co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    if (auto* service = fade.Get()) {
        auto uncover = service->FadeOut();
        co_await uncover;
    }
    if (failure) std::rethrow_exception(failure);
    co_return scene;
}
}  // namespace Detail

template <class TView, class TModel = void>
class BaseScreenPresenterTemplate;

template <class TView>
class BaseScreenPresenterTemplate<TView, void>
    : public FMVP::FeatureBaseScreenPresenterTemplate<TView> {
public:
    using SceneResult = Detail::SceneResult;
    using FMVP::FeatureBaseScreenPresenterTemplate<TView>::FeatureBaseScreenPresenterTemplate;

    void InjectFields(Platform::DiContainer& container) override {
        FMVP::FeatureBaseScreenPresenterTemplate<TView>::InjectFields(container);
        if (auto fade = container.TryResolve<Gameplay::Services::SceneTransitionService>())
            sceneTransitionService = fade.get();
        iGameAssets = container.TryResolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
    }

    Platform::Task<SceneResult> OpenScene(std::string sceneName,
                                          bool activeOnload = true) override {
        // The load starts once the screen is covered, when the presenter may be gone already:
        // hold what it needs, not the presenter.
        auto director = this->SceneDirector;
        return Detail::Faded(sceneTransitionService, [director, sceneName, activeOnload] {
            return director->LoadSingleSceneAsync(sceneName, Platform::LoadSceneMode::Single,
                                                  activeOnload);
        });
    }

    Platform::Task<SceneResult> ReloadCurrentScene() override {
        Platform::Time::SetTimeScale(1);
        auto director = this->SceneDirector;
        return Detail::Faded(sceneTransitionService,
                             [director] { return director->ReloadCurrentScene(); });
    }

    Detail::Fade sceneTransitionService;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> iGameAssets;
};

template <class TView, class TModel>
class BaseScreenPresenterTemplate : public FMVP::FeatureBaseScreenPresenterTemplate<TView, TModel> {
public:
    using FMVP::FeatureBaseScreenPresenterTemplate<TView,
                                                   TModel>::FeatureBaseScreenPresenterTemplate;
};

template <class TView, class TModel = void>
class BasePopupPresenterTemplate;

template <class TView>
class BasePopupPresenterTemplate<TView, void>
    : public FMVP::FeatureBasePopupPresenterTemplate<TView> {
public:
    using FMVP::FeatureBasePopupPresenterTemplate<TView>::FeatureBasePopupPresenterTemplate;
};

template <class TView, class TModel>
class BasePopupPresenterTemplate
    : public FMVP::FeatureBasePopupScreenPresenterTemplate<TView, TModel> {
public:
    using FMVP::FeatureBasePopupScreenPresenterTemplate<
        TView, TModel>::FeatureBasePopupScreenPresenterTemplate;
};

template <class TView, class TModel = void>
class BaseItemPresenterTemplate : public FMVP::FeatureBaseItemPresenterTemplate<TView, TModel> {
public:
    using FMVP::FeatureBaseItemPresenterTemplate<TView, TModel>::FeatureBaseItemPresenterTemplate;
};

}  // namespace Game::Scripts::MVP
