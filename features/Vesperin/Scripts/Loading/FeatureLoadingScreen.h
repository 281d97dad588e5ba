#pragma once
// The loading screen: the first screen of the program, in "0.LoadingScene". It opens itself,
// starts every start-up task at once and drives a progress bar from them, then loads
// "1.MainScene" and hands over to it.
//
// FeatureLoadingScreenView (view key "FeatureLoadingScreenView"):
//   SetProgress(p)     ignored without a slider or when p <= the last accepted target (the bar
//                      never goes back); else the running tween is killed and a 0.5 s tween on
//                      unscaled time moves the slider from where it is to p, each step writing
//                      the label: loadingText with (int)(value x 100). Values above 1 keep the
//                      slider full and the label at 100.
//   CompleteLoading()  SetProgress(1), then completes with the bar's tween.
//   ShowFailure(text)  the failure panel with the text, in place of the bar's label.
//
// FeatureLoadingScreenPresenter, the start-up road (BindData):
//   1 first banner when the strategy is Instantiate; 2 the app-open closed/failed signals mark
//   the first app-open ad done; 3 "objectPoolContainer", kept across scene loads; 4 one step
//   announced, bar 0; 5 a stopwatch; 6 in parallel: the audio-source pool (3), Preload(), the
//   app-open wait, and [tables then OnBlueprintLoaded] with [player data then
//   OnUserDataLoaded], then OnBlueprintAndUserDataLoaded; 7 "Game Loading Time: <ms>ms", the
//   custom event "GameLoadingTime" {timeMilis}, OnLoadingCompleted(), LoadNextScene().
// Bar value = completed steps / announced steps. Each tracked task announces a step when it
// starts and completes it when it ends; a progress signal adds its change plus BufferStep; a
// load handle adds its percent's change (polled each frame) and 1 in all at its end.
// The app-open wait ends, checked every frame, once the first app-open ad has closed or failed
// when one opened, else once more than the threshold (local clock) has passed.
//
// LoadNextScene: current scene "0.LoadingScene"; StartLoadingNewSceneSignal; the next scene
// loads held (a tracked step); the bar goes to 1 and its tween ends; the scene activates;
// current scene = the next; FinishLoadingNewSceneSignal; "Loading Main Scene Time: <ms>ms" and
// "LoadingMainSceneTime"; unused content of the loading scene is released; the first banner when
// the strategy is AfterLoading; OnAfterLoading().
//
// A start-up task that fails stops the road where it is (nothing after it runs, the scene stays):
// the failure is logged as an error (through the log service and on the engine console, which
// is never silenced) and shown on the loading screen as soon as it happens. The presenter keeps
// itself alive while the road runs, since the scene change forgets it half-way. Main thread only.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeaturePresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCombinators.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Platform {
class GameObject;
class Registry;
class Slider;
class Text;
}  // namespace Platform
namespace Core::Analytics {
class IAnalyticServices;
}
namespace Quellspan::BlueprintControlFlow {
class BlueprintReaderManager;
}
namespace Tovarin::Scripts::Utilities::ObjectPool {
class ObjectPoolManager;
}
namespace Vesperin::Scripts::LocalData {
class FeatureUserDataManager;
}
namespace Vesperin::Scripts::Services {
class FeatureAdsServices;
class FeatureDataState;
}  // namespace Vesperin::Scripts::Services

namespace Vesperin::Scripts::Loading {

class FeatureLoadingScreenView : public MVP::FeatureBaseScreenViewTemplate {
public:
    Platform::Handle<Platform::Slider> LoadingSlider;
    Platform::Handle<Platform::Text> loadingProgressTxt;
    Platform::Handle<Platform::GameObject> failurePanel;
    Platform::Handle<Platform::Text> txtFailure;
    std::string loadingText = "Loading {0}%";
    Platform::Tween tween;
    float trueProgress = 0;

    void SetProgress(float progress);
    Platform::Task<> CompleteLoading();
    void ShowFailure(const std::string& text);
    // The label for a bar value ("Loading 45%" for 0.456).
    static std::string FormatLoadingText(const std::string& format, float value);

    static void Register(Platform::Registry& registry);

protected:
    void StartedEvent() override;
    void DeclareFields(MVP::ViewFields& f) override;

private:
    void ShowValue(float value);
};

class FeatureLoadingScreenPresenter
    : public MVP::FeatureBaseScreenPresenterTemplate<FeatureLoadingScreenView> {
public:
    using Base = MVP::FeatureBaseScreenPresenterTemplate<FeatureLoadingScreenView>;
    using BannerLoadStrategy = ServiceImplementation::Configs::Ads::BannerLoadStrategy;

    FeatureLoadingScreenPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Services::FeatureAdsServices> featureAdsServices,
        std::shared_ptr<Quellspan::BlueprintControlFlow::BlueprintReaderManager> blueprintReader,
        std::shared_ptr<LocalData::FeatureUserDataManager> userDataManager,
        std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
        std::shared_ptr<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPool,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<MVP::Detail::QueueContext> gameQueueActionContext,
        std::shared_ptr<MVP::Detail::Log> logService,
        std::shared_ptr<MVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<MVP::Detail::Director> sceneDirector,
        std::shared_ptr<Services::FeatureDataState> featureDataState);

    virtual std::string NextSceneName() const { return "1.MainScene"; }
    virtual float BufferStep() const { return bufferStep_; }
    virtual void SetBufferStep(float value) { bufferStep_ = value; }
    virtual std::string GetLoadingText() const { return "Loading {0}%"; }
    virtual Platform::Task<> LoadNextScene();
    virtual void ShowFirstBannerAd(BannerLoadStrategy strategy);
    virtual void OnAfterLoading() {}
    virtual Tovarin::Scripts::AssetLibrary::AssetHandle<
        Tovarin::Scripts::AssetLibrary::SceneInstance>
    LoadSceneAsync();
    virtual Platform::Task<> OnBlueprintLoaded();
    virtual Platform::Task<> OnUserDataLoaded();
    virtual Platform::Task<> OnBlueprintAndUserDataLoaded() { co_return; }
    virtual Platform::Task<> OnLoadingCompleted() { co_return; }
    virtual Platform::Task<> Preload() { co_return; }

    void OnViewReady() override;
    Platform::Task<> BindData() override;
    void Dispose() override;

    // The bar as the presenter computes it: completed steps / announced steps.
    float LoadingProgress() const { return loadingProgress_; }
    int LoadingSteps() const { return loadingSteps_; }
    bool IsClosedFirstOpen() const { return isClosedFirstOpen_; }
    // The failure that stopped the road, empty while none did.
    const std::string& Failure() const { return failure_; }

protected:
    // Tracking forms: a task, a progress signal (Percent 0..1), a load handle; each announces
    // one step.
    Platform::Task<> TrackProgress(Platform::Task<> task);
    template <class TSignal>
    void TrackProgress();
    template <class T>
    Platform::Task<std::shared_ptr<T>> TrackProgress(
        Tovarin::Scripts::AssetLibrary::AssetHandle<T> handle);
    template <class T>
    Platform::Task<std::vector<std::shared_ptr<T>>> PreloadAssets(std::vector<std::string> keys);

    Platform::Task<> CreateObjectPool(std::string key, int initialPoolSize);
    Platform::Task<> WaitForAoa();
    Platform::Task<> LoadBlueprint();
    Platform::Task<> LoadUserData();

    void SetLoadingProgress(float value);
    void AnnounceStep() { ++loadingSteps_; }

    std::shared_ptr<Services::FeatureAdsServices> featureAdsServices;
    std::shared_ptr<Quellspan::BlueprintControlFlow::BlueprintReaderManager> blueprintReaderManager;
    std::shared_ptr<LocalData::FeatureUserDataManager> featureUserDataManager;
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices;
    std::shared_ptr<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets;
    std::shared_ptr<Services::FeatureDataState> featureDataState;
    Platform::Handle<Platform::GameObject> objectPoolContainer;

private:
    Platform::Task<> StartUpRoad();
    Platform::Task<> BlueprintBranch();
    Platform::Task<> UserDataBranch();
    Platform::Task<> DataPair();
    // Logs and shows the first failure; later ones are dropped.
    void Fail(const std::string& where, std::exception_ptr error);
    Platform::Task<> Watch(Platform::Task<> task);
    void TrackTime(const std::string& eventName, long long milliseconds);

    float bufferStep_ = 0.12f;
    bool isClosedFirstOpen_ = false;
    float loadingProgress_ = 0;
    int loadingSteps_ = 0;
    std::string failure_;
    std::vector<Platform::SignalToken> appOpenTokens_;
    std::vector<Platform::SignalToken> progressTokens_;
};

template <class TSignal>
void FeatureLoadingScreenPresenter::TrackProgress() {
    AnnounceStep();
    auto local = std::make_shared<float>(0.0f);
    auto token = std::make_shared<std::optional<Platform::SignalToken>>();
    auto bus = SignalBus();
    std::weak_ptr<FeatureLoadingScreenPresenter> self =
        std::dynamic_pointer_cast<FeatureLoadingScreenPresenter>(Self());
    *token = bus->template Subscribe<TSignal>([self, local, token, bus](const TSignal& signal) {
        auto presenter = self.lock();
        if (!presenter) return;
        const float percent = signal.Percent();
        presenter->SetLoadingProgress(presenter->loadingProgress_ + (percent - *local) +
                                      presenter->BufferStep());
        *local = percent;
        if (percent >= 1 && token->has_value()) {
            bus->TryUnsubscribe(**token);
            token->reset();
        }
    });
    progressTokens_.push_back(**token);
}

template <class T>
Platform::Task<std::shared_ptr<T>> FeatureLoadingScreenPresenter::TrackProgress(
    Tovarin::Scripts::AssetLibrary::AssetHandle<T> handle) {
    auto keep = Self();
    AnnounceStep();
    float local = 0;
    while (handle.IsValid() && !handle.IsDone()) {
        const float p = handle.PercentComplete();
        SetLoadingProgress(loadingProgress_ + (p - local));
        local = p;
        co_await Platform::NextFrame();
    }
    SetLoadingProgress(loadingProgress_ + (1.0f - local));
    auto result = handle.ToTask();
    std::shared_ptr<T> value = co_await result;
    co_return value;
}

template <class T>
Platform::Task<std::vector<std::shared_ptr<T>>> FeatureLoadingScreenPresenter::PreloadAssets(
    std::vector<std::string> keys) {
    auto keep = Self();
    std::vector<Platform::Task<std::shared_ptr<T>>> tracked;
    for (auto& handle : gameAssets->template PreloadAsync<T>(NextSceneName(), keys))
        tracked.push_back(TrackProgress<T>(handle));
    auto all = Platform::WhenAll(std::move(tracked));
    std::vector<std::shared_ptr<T>> results = co_await all;
    co_return results;
}

}  // namespace Vesperin::Scripts::Loading
