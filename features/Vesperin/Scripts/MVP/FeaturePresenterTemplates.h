/*
 * Joins the screen flow's base presenters to shared helpers for navigation, scene loading and
 * preloading. Each of the four templates inherits twice: from the flow's screen or popup
 * presenter, and from a tools class in Detail that forwards to the screen manager, the scene
 * director or the signal bus. Constructors copy the bus into both bases, so the presenter and its
 * helpers talk over one bus, while the other services are moved to their single keeper. Screens
 * and popups use different tools classes because their OpenScene methods return different task
 * types. The helpers dereference their services directly, so all three must be non-null before
 * use.
 */
#pragma once
// The presenter templates every screen and popup of the game derives from. They add the
// collaborators feature screens need and a few conveniences:
//
//   OpenScreen<T>() / OpenScreen<T, M>(model)   through the screen manager
//   OpenScene(name[, activeOnload])             SceneDirector::LoadSingleSceneAsync(name, single,
//                                               activeOnload); popups always activate and
//                                               answer a plain task
//   ReloadCurrentScene()                        SceneDirector::ReloadCurrentScene()
//   PreloadAsset(target, 6 key lists)           fires FeatureManuallyPreloadSignal (the content
//                                               preloading service does the work)
//
//   template                                   constructor arguments (in order)
//   FeatureBaseScreenPresenterTemplate<V>      bus, queue context, log, screen manager, director
//   FeatureBaseScreenPresenterTemplate<V, M>   bus, queue context, screen manager, director, log
//   FeatureBasePopupPresenterTemplate<V>       bus, screen manager, director
//   FeatureBasePopupScreenPresenterTemplate<V, M>  bus, screen manager, director, log
//
// A screen is one small class: derive, inherit the constructor, fill the view in BindData:
//
//   class HomeScreenPresenter : public FeatureBaseScreenPresenterTemplate<HomeScreenView> {
//   public:
//       using FeatureBaseScreenPresenterTemplate::FeatureBaseScreenPresenterTemplate;
//       Platform::Task<> BindData() override { ...; return Platform::Task<>::CompletedTask(); }
//   };
//
// and is registered with its view key (ScreenInfoAttribute / PopupInfoAttribute). The container
// reads the constructor. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"

namespace Vesperin::Scripts::MVP {

namespace Detail {
using Log = Tovarin::Scripts::Utilities::LogService::ILogService;
using ScreenManagerT = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
using Director = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
using QueueContext = Tovarin::Scripts::UIModule::Utilities::GameQueueAction::GameQueueActionContext;
using SceneResult = Director::SceneResult;
using Keys = std::vector<std::string>;
// With void as TModel this names the base of a screen that has no model, so both screen templates
// below can share the alias.
template <class TView, class TModel>
using ScreenBase =
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<TView,
                                                                                       TModel>;
template <class TView, class TModel>
using PopupBase =
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<TView,
                                                                                      TModel>;

// The conveniences shared by the four templates.
class FeaturePresenterTools {
public:
    // Takes its own reference to each service, so the helpers keep working whatever the presenter
    // base does with its copy of the bus.
    FeaturePresenterTools(std::shared_ptr<Platform::SignalBus> bus,
                          std::shared_ptr<ScreenManagerT> screenManager,
                          std::shared_ptr<Director> sceneDirector)
        : ScreenManager(std::move(screenManager)),
          SceneDirector(std::move(sceneDirector)),
          bus_(std::move(bus)) {}
    // Virtual because this is a second base of every template: a presenter deleted through a
    // pointer to the tools must still run its full destructor.
    virtual ~FeaturePresenterTools() = default;

    // The manager's task is handed back without being awaited here, so the caller chooses when to
    // wait for the presenter it yields.
    template <class T>
    Platform::Task<std::shared_ptr<T>> OpenScreen() {
        return ScreenManager->template OpenScreen<T>();
    }
    // TModel can be deduced, so OpenScreen<P>(model) also lands here. Deduction takes the
    // argument's exact type: a shared_ptr to a derived model gives a different TModel than a
    // shared_ptr to its base, so name the type when the two differ.
    template <class TPresenter, class TModel>
    Platform::Task<std::shared_ptr<TPresenter>> OpenScreen(TModel model) {
        return ScreenManager->template OpenScreen<TPresenter, TModel>(std::move(model));
    }
    // Virtual, so a presenter can put its own work around the reload; the director's task is
    // passed on unchanged.
    virtual Platform::Task<SceneResult> ReloadCurrentScene() {
        return SceneDirector->ReloadCurrentScene();
    }
    // The lists are positional and share one type, so swapped arguments still compile. To preload
    // one sprite key, fill the places before it: PreloadAsset("Main", {}, {}, {"coin"}) leaves
    // ListGameObject and ListTextures empty and puts "coin" in ListSprite. Nothing is returned, so
    // the caller can't await the loading from here.
    virtual void PreloadAsset(std::string targetScene, Keys listGameObject = {},
                              Keys listTextures = {}, Keys listSprite = {},
                              Keys listScriptableObject = {}, Keys listTextAssets = {},
                              Keys listAudioClips = {}) {
        Signals::FeatureManuallyPreloadSignal signal;
        signal.TargetScene = std::move(targetScene);
        signal.ListGameObject = std::move(listGameObject);
        signal.ListTextures = std::move(listTextures);
        signal.ListSprite = std::move(listSprite);
        signal.ListScriptableObject = std::move(listScriptableObject);
        signal.ListTextAssets = std::move(listTextAssets);
        signal.ListAudioClips = std::move(listAudioClips);
        bus_->Fire(signal);
    }

    // Public, so code can reach manager calls that the helpers don't wrap.
    std::shared_ptr<ScreenManagerT> ScreenManager;
    std::shared_ptr<Director> SceneDirector;

protected:
    // Both OpenScene variants go through here, which keeps the load mode fixed at Single; callers
    // only influence the name and, for screens, the activation flag.
    Platform::Task<SceneResult> LoadScene(std::string name, bool activeOnload) {
        return SceneDirector->LoadSingleSceneAsync(std::move(name), Platform::LoadSceneMode::Single,
                                                   activeOnload);
    }

private:
    // Private to the tools and used for the preload signal; derived presenters can't reach the bus
    // through this base.
    std::shared_ptr<Platform::SignalBus> bus_;
};

// Screens answer the loaded scene; popups a plain task.
class ScreenSceneTools : public FeaturePresenterTools {
public:
    using FeaturePresenterTools::FeaturePresenterTools;
    // Default arguments follow the static type of the call, not the override that runs, so an
    // override should repeat the default of true to behave the same through either type.
    virtual Platform::Task<SceneResult> OpenScene(std::string sceneName, bool activeOnload = true) {
        return LoadScene(std::move(sceneName), activeOnload);
    }
};
class PopupSceneTools : public FeaturePresenterTools {
public:
    using FeaturePresenterTools::FeaturePresenterTools;
    // Taking the name by value lets the coroutine own it. The scene result is dropped after the
    // await, so a caller learns that loading finished but gets no handle to the scene.
    virtual Platform::Task<> OpenScene(std::string sceneName) {
        auto load = LoadScene(std::move(sceneName), true);
        co_await load;
    }
};
}  // namespace Detail

// The void default is given here once and may not be repeated on the definitions below. It makes
// FeatureBaseScreenPresenterTemplate<V> mean <V, void>, which selects the specialization without a
// model.
template <class TView, class TModel = void>
class FeatureBaseScreenPresenterTemplate;

template <class TView>
class FeatureBaseScreenPresenterTemplate<TView, void> : public Detail::ScreenBase<TView, void>,
                                                        public Detail::ScreenSceneTools {
public:
    // The bus is copied, not moved, into the first base because the second base still needs it.
    FeatureBaseScreenPresenterTemplate(std::shared_ptr<Platform::SignalBus> signalBus,
                                       std::shared_ptr<Detail::QueueContext> gameQueueActionContext,
                                       std::shared_ptr<Detail::Log> logger,
                                       std::shared_ptr<Detail::ScreenManagerT> screenManager,
                                       std::shared_ptr<Detail::Director> sceneDirector)
        : Detail::ScreenBase<TView, void>(signalBus),
          Detail::ScreenSceneTools(signalBus, std::move(screenManager), std::move(sceneDirector)),
          GameQueueActionContext(std::move(gameQueueActionContext)),
          Logger(std::move(logger)) {
        // Reads the Logger field, since the logger parameter was already moved from and is null by
        // now. The this-> is required because SetLogger comes from a base that depends on TView.
        this->SetLogger(Logger);
    }

    std::shared_ptr<Detail::QueueContext> GameQueueActionContext;
    std::shared_ptr<Detail::Log> Logger;
};

// Chosen for any TModel other than void. The log goes straight to the base constructor here, so
// there is no SetLogger call and no Logger field on this variant.
template <class TView, class TModel>
class FeatureBaseScreenPresenterTemplate : public Detail::ScreenBase<TView, TModel>,
                                           public Detail::ScreenSceneTools {
public:
    FeatureBaseScreenPresenterTemplate(std::shared_ptr<Platform::SignalBus> signalBus,
                                       std::shared_ptr<Detail::QueueContext> gameQueueActionContext,
                                       std::shared_ptr<Detail::ScreenManagerT> screenManager,
                                       std::shared_ptr<Detail::Director> sceneDirector,
                                       std::shared_ptr<Detail::Log> logger)
        : Detail::ScreenBase<TView, TModel>(signalBus, std::move(logger)),
          Detail::ScreenSceneTools(signalBus, std::move(screenManager), std::move(sceneDirector)),
          GameQueueActionContext(std::move(gameQueueActionContext)) {}

    std::shared_ptr<Detail::QueueContext> GameQueueActionContext;
};

// Popups get no queue context, and this variant hands no log to its base.
template <class TView>
class FeatureBasePopupPresenterTemplate : public Detail::PopupBase<TView, void>,
                                          public Detail::PopupSceneTools {
public:
    FeatureBasePopupPresenterTemplate(std::shared_ptr<Platform::SignalBus> signalBus,
                                      std::shared_ptr<Detail::ScreenManagerT> screenManager,
                                      std::shared_ptr<Detail::Director> sceneDirector)
        : Detail::PopupBase<TView, void>(signalBus),
          Detail::PopupSceneTools(signalBus, std::move(screenManager), std::move(sceneDirector)) {}
};

// A separate template rather than a specialization: FeatureBasePopupPresenterTemplate takes one
// argument, so a popup with a model must derive from this class.
template <class TView, class TModel>
class FeatureBasePopupScreenPresenterTemplate : public Detail::PopupBase<TView, TModel>,
                                                public Detail::PopupSceneTools {
public:
    FeatureBasePopupScreenPresenterTemplate(std::shared_ptr<Platform::SignalBus> signalBus,
                                            std::shared_ptr<Detail::ScreenManagerT> screenManager,
                                            std::shared_ptr<Detail::Director> sceneDirector,
                                            std::shared_ptr<Detail::Log> logger)
        : Detail::PopupBase<TView, TModel>(signalBus, std::move(logger)),
          Detail::PopupSceneTools(signalBus, std::move(screenManager), std::move(sceneDirector)) {}
};

}  // namespace Vesperin::Scripts::MVP
