#pragma once
// ScreenManager: the IScreenManager of the run, a component on an object of its own in the
// project context (made when the project container finishes installing).
//
// The stack changes only through the presenters' signals, delivered synchronously:
//   ScreenShowSignal   the presenter becomes current and the top; the former current gets
//                      OnOverlap and, unless the new one is a popup, is hidden; with the new
//                      presenter's IsClosePrevious it is closed instead.
//   ScreenCloseSignal  the top leaves; the new top is opened again (bind, show, animation) when
//                      it was hidden or closed, or only made current when it is still Opened
//                      (it lay under a popup). Another presenter is just removed. The closed
//                      view moves under the hidden root.
//   ScreenSelfDestroyedSignal  the presenter and its class's entry are forgotten.
//   ManualInitScreenSignal     a presenter whose view lies under the show root, named by its
//                      view key, is registered and attached (and bound when asked).
//   PopupBlurBgShowedSignal    the previous screen is hidden.
//   StartLoadingNewSceneSignal CleanUpAllScreen.
// Back key (every frame, in Update, once EnableBackToClose(true)): a back press of this frame
// (Platform::KeyInput of the current application) with more than one presenter on the stack
// logs "Close last screen" and starts the top's close; with one or none it logs
// "Show popup confirm quit app" and opens the notice popup asking to quit, whose confirming
// button calls QuitApplication. Neither is awaited. Off by default.
// Presenters are made by the current scene's container (the project container when no scene
// has one). A creation that fails (no view-key record, no view template, no IScreenView on it)
// fails its requests with that error and is dropped, so a later request tries again.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class ScreenManager : public Platform::Component,
                      public IScreenManager,
                      public Platform::IDisposableHook {
public:
    using Inject =
        Platform::Deps<Platform::SignalBus, ::Tovarin::Scripts::Utilities::LogService::ILogService,
                       AssetLibrary::IGameAssets>;
    using Interfaces = Platform::Interfaces<IScreenManager>;

    ScreenManager() = default;
    ScreenManager(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);
    ScreenManager(const ScreenManager&) = delete;
    ~ScreenManager() override;

    // The injection method: keeps the three and subscribes to the screen-flow signals.
    void Init(std::shared_ptr<Platform::SignalBus> signalBus,
              std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
              std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);
    // Removes the subscriptions.
    void Dispose() override;

    Platform::Task<PresenterPtr> GetScreen(const ScreenClass& screenClass) override;
    using IScreenManager::GetScreen;
    Platform::Task<> CloseCurrentScreen() override;
    void CloseAllScreen() override;
    Platform::Task<> CloseAllScreenAsync() override;
    void CleanUpAllScreen() override;
    void QuitApplication();

    // The back key's close and quit question; off until enabled.
    void EnableBackToClose(bool enable) { enableBackToClose_ = enable; }
    bool IsBackToCloseEnabled() const { return enableBackToClose_; }
    void Update() override;

    Platform::Transform* CurrentRootScreen() const override { return root_.Get(); }
    void SetCurrentRootScreen(Platform::Transform* root) override { root_ = root; }
    Platform::Transform* CurrentHiddenRoot() const override { return hidden_.Get(); }
    void SetCurrentHiddenRoot(Platform::Transform* root) override { hidden_ = root; }
    Platform::Transform* CurrentOverlayRoot() const override { return overlay_.Get(); }
    void SetCurrentOverlayRoot(Platform::Transform* root) override { overlay_ = root; }
    Managers::RootUICanvas* RootUICanvas() const override;
    void SetRootUICanvas(Managers::RootUICanvas* canvas) override;

    const Platform::ReactiveProperty<PresenterPtr>& CurrentActiveScreen() const override {
        return currentActiveScreen_;
    }
    Platform::Transform* RootOf(
        const BaseScreen::Presenter::IScreenPresenter& presenter) const override;

    // The stack, bottom first (a copy), and the presenter that was current before the last show.
    std::vector<PresenterPtr> ActiveScreens() const { return activeScreens_; }
    const PresenterPtr& PreviousActiveScreen() const { return previousActiveScreen_; }
    bool IsLoaded(std::type_index presenterClass) const {
        return typeToLoadedScreenPresenter_.contains(presenterClass);
    }
    bool IsPending(std::type_index presenterClass) const {
        return typeToPendingScreen_.contains(presenterClass);
    }

    // The container new presenters come from: the active scene's, else the project's.
    static Platform::DiContainer* CurrentContainer();

private:
    Platform::Task<PresenterPtr> Create(ScreenClass screenClass);
    void OnShowScreen(const Signals::ScreenShowSignal& signal);
    void OnCloseScreen(const Signals::ScreenCloseSignal& signal);
    void OnManualInitScreen(const Signals::ManualInitScreenSignal& signal);
    void OnDestroyScreen(const Signals::ScreenSelfDestroyedSignal& signal);
    void OnPopupBlurBgShowed();
    void RemoveFromStack(const PresenterPtr& presenter);

    std::vector<PresenterPtr> activeScreens_;
    Platform::ReactiveProperty<PresenterPtr> currentActiveScreen_{nullptr};
    PresenterPtr previousActiveScreen_;
    std::unordered_map<std::type_index, PresenterPtr> typeToLoadedScreenPresenter_;
    struct Pending {
        std::uint64_t id;
        Platform::Task<PresenterPtr> creation;
    };
    std::unordered_map<std::type_index, Pending> typeToPendingScreen_;
    std::uint64_t nextCreation_ = 0;
    bool enableBackToClose_ = false;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets_;
    std::vector<Platform::SignalToken> tokens_;
    Platform::Handle<Platform::Transform> root_;
    Platform::Handle<Platform::Transform> hidden_;
    Platform::Handle<Platform::Transform> overlay_;
    Platform::Handle<Managers::RootUICanvas> canvas_;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
