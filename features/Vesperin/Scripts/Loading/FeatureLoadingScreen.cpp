/*
 * Takes the program from its first screen into the next scene, running the start-up tasks side by
 * side and showing their joint progress on one bar. The presenter counts announced and completed
 * steps and passes the quotient to the view, which refuses any target that would move the bar
 * back. OnViewReady opens the screen, BindData launches StartUpRoad without waiting, and
 * StartUpRoad calls LoadNextScene once its parallel tasks have succeeded. Failures end in Fail,
 * which keeps the first one, while a cancellation ends the road silently. Coroutines that outlast
 * a scene change hold the presenter through Self(), whereas signal and tween callbacks hold only
 * weak references.
 */
#include "features/Vesperin/Scripts/Loading/FeatureLoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/async/Awaitables.h"
#include "platform/async/TaskCombinators.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/device/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace Vesperin::Scripts::Loading {

namespace {
using Tovarin::Scripts::Utilities::LogService::LogLevel;
namespace SF = Tovarin::Scripts::UIModule::ScreenFlow;

// Uses the monotonic clock, so a change of the device's wall clock cannot distort a measured time.
// Fractions are cut off: 1999.9 ms gives 1999.
long long MillisecondsSince(Platform::MonotonicTime start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               Platform::DeviceClock::Monotonic() - start)
        .count();
}

// Rethrowing is the only way to look inside an exception_ptr. A null pointer, or a thrown object
// not derived from std::exception, falls through to "unknown error".
std::string Describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}
}  // namespace

// --- view

void FeatureLoadingScreenView::DeclareFields(MVP::ViewFields& f) {
    f("LoadingSlider", LoadingSlider)("loadingProgressTxt", loadingProgressTxt)(
        "failurePanel", failurePanel)("txtFailure", txtFailure);
}

void FeatureLoadingScreenView::StartedEvent() {
    // Empties the bar here because the road's opening progress of 0 never reaches the slider:
    // SetProgress ignores a target that is not above trueProgress, which starts at 0.
    if (auto* slider = LoadingSlider.Get()) slider->SetValue(0);
}

std::string FeatureLoadingScreenView::FormatLoadingText(const std::string& format, float value) {
    // The cast cuts off and does not round, so 0.999 still reads 99 and 100 appears only at a full
    // bar. The clamp keeps overshooting progress from reading above 100.
    const int percent = static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 100.0f);
    std::string text = format;
    // Only the first "{0}" is replaced; a format without one is returned unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(percent));
    return text;
}

void FeatureLoadingScreenView::ShowValue(float value) {
    if (auto* slider = LoadingSlider.Get()) slider->SetValue(std::min(value, 1.0f));
    if (auto* label = loadingProgressTxt.Get())
        label->SetText(FormatLoadingText(loadingText, value));
}

void FeatureLoadingScreenView::SetProgress(float progress) {
    Platform::Slider* slider = LoadingSlider.Get();
    // trueProgress is the last accepted target, not the slider's present position, so a repeated
    // or lower target leaves the running tween alone.
    if (!slider || progress <= trueProgress) return;
    tween.Kill(false);
    trueProgress = progress;
    // The tween can outlive the view when the scene changes, so its callbacks go through a handle
    // and do nothing once the view is gone.
    Platform::Handle<FeatureLoadingScreenView> self(this);
    tween = Platform::CurrentTweens()
                .To(
                    [self] {
                        // The start value is read from the slider itself. If the bar has reached
                        // 0.3 on its way to 0.5 when 0.8 arrives, the new tween runs from 0.3 to
                        // 0.8 without a jump.
                        auto* view = self.Get();
                        auto* s = view ? view->LoadingSlider.Get() : nullptr;
                        return s ? s->Value() : 0.0f;
                    },
                    [self](float value) {
                        if (auto* view = self.Get()) view->ShowValue(value);
                    },
                    progress, 0.5f)
                .SetUpdate(true);
}

// When the accepted target is already 1 or more, SetProgress(1) changes nothing and the wait is on
// the tween made for that earlier target.
Platform::Task<> FeatureLoadingScreenView::CompleteLoading() {
    SetProgress(1);
    auto done = tween.WaitForCompletion();
    co_await done;
}

void FeatureLoadingScreenView::ShowFailure(const std::string& text) {
    if (auto* label = txtFailure.Get()) label->SetText(text);
    if (auto* panel = failurePanel.Get()) panel->SetActive(true);
    // The label is hidden because other start-up tasks may still be running and moving the bar,
    // and their percentages would otherwise show beside the failure text.
    if (auto* label = loadingProgressTxt.Get()) label->GetGameObject()->SetActive(false);
}

void FeatureLoadingScreenView::Register(Platform::Registry& registry) {
    auto view = registry.Add<FeatureLoadingScreenView>(
        "FeatureLoadingScreenView", "Vesperin.Scripts.Loading.FeatureLoadingScreenView");
    view.Base<Platform::Component>();
    RegisterFields(view);
    // A loadingText set through this registration does not last: OnViewReady overwrites it with
    // GetLoadingText(), so a subclass changes the wording there.
    view.Field("LoadingSlider", &FeatureLoadingScreenView::LoadingSlider)
        .Field("loadingProgressTxt", &FeatureLoadingScreenView::loadingProgressTxt)
        .Field("failurePanel", &FeatureLoadingScreenView::failurePanel)
        .Field("txtFailure", &FeatureLoadingScreenView::txtFailure)
        .Field("loadingText", &FeatureLoadingScreenView::loadingText);
}

RP_REGISTER_CLASS(Features, FeatureLoadingScreenView)

// --- presenter

FeatureLoadingScreenPresenter::FeatureLoadingScreenPresenter(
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
    std::shared_ptr<Services::FeatureDataState> featureDataState)
    : Base(std::move(signalBus), std::move(gameQueueActionContext), std::move(logService),
           std::move(screenManager), std::move(sceneDirector)),
      featureAdsServices(std::move(featureAdsServices)),
      blueprintReaderManager(std::move(blueprintReader)),
      featureUserDataManager(std::move(userDataManager)),
      analyticServices(std::move(analyticServices)),
      objectPoolManager(std::move(objectPool)),
      gameAssets(std::move(gameAssets)),
      featureDataState(std::move(featureDataState)) {}

void FeatureLoadingScreenPresenter::OnViewReady() {
    Base::OnViewReady();
    // Set before the screen opens, so the first label written by the bar already uses the
    // presenter's format.
    if (auto* view = View()) view->loadingText = GetLoadingText();
    OpenViewAsync().Forget();
}

// Announcing a step enlarges the divisor without moving the bar. With 5 of 6 steps done the
// quotient is 0.83; a seventh step lowers it to 0.71, and the view holds still until the quotient
// passes 0.83 again. Zero announced steps give 0 rather than a division by zero.
void FeatureLoadingScreenPresenter::SetLoadingProgress(float value) {
    loadingProgress_ = value;
    if (auto* view = View())
        view->SetProgress(loadingSteps_ > 0 ? loadingProgress_ / static_cast<float>(loadingSteps_)
                                            : 0.0f);
}

// Called near both ends of the road with a different strategy each time; the banner is requested
// only at the call that matches the configured one.
void FeatureLoadingScreenPresenter::ShowFirstBannerAd(BannerLoadStrategy strategy) {
    if (featureAdsServices && strategy == featureAdsServices->BannerLoadStrategy())
        featureAdsServices->ShowMediationBanner(320, 50);
}

Tovarin::Scripts::AssetLibrary::AssetHandle<Tovarin::Scripts::AssetLibrary::SceneInstance>
FeatureLoadingScreenPresenter::LoadSceneAsync() {
    // The final false keeps the loaded scene inactive until LoadNextScene activates it. In Single
    // mode an immediate activation would replace the loading scene before the bar had filled.
    return gameAssets->LoadSceneAsync(NextSceneName(), Platform::LoadSceneMode::Single, false);
}

Platform::Task<> FeatureLoadingScreenPresenter::OnBlueprintLoaded() {
    if (featureDataState) featureDataState->SetIsBlueprintLoaded(true);
    co_return;
}

Platform::Task<> FeatureLoadingScreenPresenter::OnUserDataLoaded() {
    if (featureDataState) featureDataState->SetIsLocalDataLoaded(true);
    co_return;
}

Platform::Task<> FeatureLoadingScreenPresenter::BindData() {
    // The road runs on; an open does not wait for it.
    StartUpRoad().Forget();
    return Platform::Task<>::CompletedTask();
}

// The step counts as completed only on success; an exception leaves the co_await and skips the
// last line. The progress field is read after the wait, so steps that other tasks completed
// meanwhile are kept.
Platform::Task<> FeatureLoadingScreenPresenter::TrackProgress(Platform::Task<> task) {
    auto keep = Self();
    AnnounceStep();
    co_await task;
    SetLoadingProgress(loadingProgress_ + 1);
}

Platform::Task<> FeatureLoadingScreenPresenter::CreateObjectPool(std::string key,
                                                                 int initialPoolSize) {
    // This lambda is a coroutine and captures nothing: its arguments are copied into the coroutine
    // frame, while captures would die with the local closure at the first suspension that outlasts
    // this method.
    auto create =
        [](std::shared_ptr<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> pools,
           std::string key, int size,
           Platform::Handle<Platform::GameObject> parent) -> Platform::Task<> {
        auto pool =
            pools->CreatePool(key, size, parent.Get() ? parent.Get()->GetTransform() : nullptr);
        auto* made = co_await pool;
        // A null pool is turned into an exception, so a missing template stops the road instead of
        // surfacing later at first use.
        if (!made) throw Platform::KeyNotFoundError("No pool template '" + key + "'");
    };
    // objectPoolContainer must be set before this call, since the pool is parented to it; an empty
    // handle yields a pool without a parent.
    return TrackProgress(
        create(objectPoolManager, std::move(key), initialPoolSize, objectPoolContainer));
}

Platform::Task<> FeatureLoadingScreenPresenter::WaitForAoa() {
    auto wait = [](std::shared_ptr<FeatureLoadingScreenPresenter> self) -> Platform::Task<> {
        const auto started = Platform::DeviceClock::Monotonic();
        const double threshold =
            self->featureAdsServices ? self->featureAdsServices->LoadingTimeToShowAOA() : 5.0;
        // The raw pointer in the predicate stays valid because the coroutine's self parameter owns
        // the presenter until the wait ends.
        FeatureLoadingScreenPresenter* p = self.get();
        std::function<bool()> done = [p, started, threshold] {
            // Once the first app-open ad has opened, the time limit no longer counts. With a
            // threshold of 5 seconds, an ad opened at second 4 holds the road until it closes or
            // fails, even at second 30.
            if (p->featureAdsServices && p->featureAdsServices->IsOpenedAOAFirstOpen())
                return p->isClosedFirstOpen_;
            return std::chrono::duration<double>(Platform::DeviceClock::Monotonic() - started)
                       .count() > threshold;
        };
        co_await Platform::WaitUntil(done);
    };
    return TrackProgress(wait(std::dynamic_pointer_cast<FeatureLoadingScreenPresenter>(Self())));
}

Platform::Task<> FeatureLoadingScreenPresenter::LoadBlueprint() {
    // Both subscriptions come before the load starts, so no early progress signal is missed. Every
    // signal also adds BufferStep: percents 0.5 and then 1 add 0.62 twice, 1.24 in all, so a step
    // can count for more than one and the quotient can exceed 1.
    TrackProgress<Quellspan::Signals::LoadBlueprintDataProgressSignal>();
    TrackProgress<Quellspan::Signals::ReadBlueprintProgressSignal>();
    return blueprintReaderManager->LoadBlueprint();
}

Platform::Task<> FeatureLoadingScreenPresenter::LoadUserData() {
    return TrackProgress(featureUserDataManager->LoadUserData());
}

// The hook runs only after the tables have loaded, and does not wait for the player data; work
// that needs both belongs in OnBlueprintAndUserDataLoaded.
Platform::Task<> FeatureLoadingScreenPresenter::BlueprintBranch() {
    auto keep = Self();
    auto tables = LoadBlueprint();
    co_await tables;
    auto hook = OnBlueprintLoaded();
    co_await hook;
}

Platform::Task<> FeatureLoadingScreenPresenter::UserDataBranch() {
    auto keep = Self();
    auto data = LoadUserData();
    co_await data;
    auto hook = OnUserDataLoaded();
    co_await hook;
}

Platform::Task<> FeatureLoadingScreenPresenter::DataPair() {
    auto keep = Self();
    // Both branches include their own hooks, so OnBlueprintLoaded and OnUserDataLoaded have
    // finished before the joint hook starts.
    auto both = Platform::WhenAll(BlueprintBranch(), UserDataBranch());
    co_await both;
    auto hook = OnBlueprintAndUserDataLoaded();
    co_await hook;
}

void FeatureLoadingScreenPresenter::TrackTime(const std::string& eventName,
                                              long long milliseconds) {
    if (!analyticServices) return;
    // The property key is sent exactly as spelled here, so changing it would split the recorded
    // data under two names.
    analyticServices->Track(std::make_shared<Core::Analytics::CustomEvent>(
        eventName,
        Core::Analytics::EventProperties{{"timeMilis", static_cast<std::int64_t>(milliseconds)}}));
}

// Wraps each parallel task so that its failure reaches the screen without waiting for the combined
// result. It rethrows afterwards, because the combined task must still fail to stop the road.
Platform::Task<> FeatureLoadingScreenPresenter::Watch(Platform::Task<> task) {
    auto keep = Self();
    try {
        co_await task;
    } catch (const Platform::OperationCanceledError&) {
        throw;
    } catch (...) {
        // Shown at once, not when the other tasks end.
        Fail("A start-up task failed", std::current_exception());
        throw;
    }
}

void FeatureLoadingScreenPresenter::Fail(const std::string& where, std::exception_ptr error) {
    // One failure can arrive twice, first from Watch and then from StartUpRoad's own catch; the
    // filled text drops the second report.
    if (!failure_.empty()) return;
    failure_ = where + ": " + Describe(error);
    Platform::Console::Error("[Loading] " + failure_);
    if (Logger) Logger->Error("[Loading] " + failure_);
    if (auto* view = View()) view->ShowFailure("Could not start the game\n" + failure_);
}

Platform::Task<> FeatureLoadingScreenPresenter::StartUpRoad() {
    auto keep = Self();
    ShowFirstBannerAd(BannerLoadStrategy::Instantiate);
    auto bus = SignalBus();
    // The subscriptions hold the presenter weakly, so the bus does not keep it alive after the
    // road has ended.
    std::weak_ptr<FeatureLoadingScreenPresenter> weak =
        std::dynamic_pointer_cast<FeatureLoadingScreenPresenter>(keep);
    auto closed = [weak] {
        if (auto p = weak.lock()) p->isClosedFirstOpen_ = true;
    };
    // Subscribed before WaitForAoa starts: a close signal missed here would leave
    // isClosedFirstOpen_ false, and the wait for an opened ad has no time limit.
    appOpenTokens_.push_back(
        bus->Subscribe<Core::AdsServices::AppOpenFullScreenContentClosedSignal>(closed));
    appOpenTokens_.push_back(
        bus->Subscribe<Core::AdsServices::AppOpenFullScreenContentFailedSignal>(closed));
    Platform::GameObject* container = Platform::GameObject::Create("objectPoolContainer");
    Platform::Object::DontDestroyOnLoad(container);
    objectPoolContainer = container;
    // With the default Preload, the pool, the app-open wait, the player data and the two table
    // signals raise this to 6, so one finished task is worth about 17%. This first step has no
    // task to complete it; CompleteLoading covers the remainder.
    loadingSteps_ = 1;
    SetLoadingProgress(0);
    const auto started = Platform::DeviceClock::Monotonic();
    try {
        auto all = Platform::WhenAll(
            Watch(CreateObjectPool(Tovarin::Scripts::Utilities::AudioService::AudioSourceKey, 3)),
            Watch(Preload()), Watch(WaitForAoa()), Watch(DataPair()));
        co_await all;
    } catch (const Platform::OperationCanceledError&) {
        co_return;  // the program is shutting down
    } catch (...) {
        Fail("A start-up task failed", std::current_exception());
        co_return;
    }
    const long long ms = MillisecondsSince(started);
    if (Logger) Logger->Log("Game Loading Time: " + std::to_string(ms) + "ms", LogLevel::LOG);
    TrackTime("GameLoadingTime", ms);
    try {
        auto completed = OnLoadingCompleted();
        co_await completed;
        auto next = LoadNextScene();
        co_await next;
    } catch (const Platform::OperationCanceledError&) {
    } catch (...) {
        // Also covers exceptions from OnLoadingCompleted, which are therefore reported under the
        // next scene's name.
        Fail("Opening " + NextSceneName() + " failed", std::current_exception());
    }
}

Platform::Task<> FeatureLoadingScreenPresenter::LoadNextScene() {
    // Activating the next scene can make the framework drop its reference to this presenter; this
    // one keeps the members used after that point valid.
    auto keep = Self();
    const std::string loading = "0.LoadingScene";
    const std::string next = NextSceneName();
    MVP::Detail::Director::CurrentSceneName = loading;
    const auto started = Platform::DeviceClock::Monotonic();
    auto bus = SignalBus();
    bus->Fire(SF::Signals::StartLoadingNewSceneSignal{{loading}, {next}, next});
    auto load = TrackProgress(LoadSceneAsync());
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::SceneInstance> scene = co_await load;
    // The bar fills before activation because the view belongs to the scene that activation
    // replaces. A presenter without a view skips the wait.
    if (auto* view = View()) {
        auto full = view->CompleteLoading();
        co_await full;
    }
    // The exception goes up to StartUpRoad, which shows it on the loading screen, still present
    // because nothing has been activated.
    if (!scene) throw Platform::InvalidOperationError("No scene " + next);
    auto activate = scene->ActivateAsync();
    co_await activate;
    // Updated before the finish signal is fired, so a handler that reads CurrentSceneName sees the
    // new scene.
    MVP::Detail::Director::CurrentSceneName = next;
    bus->Fire(SF::Signals::FinishLoadingNewSceneSignal{{next}, {next}, next});
    const long long ms = MillisecondsSince(started);
    if (Logger) Logger->Log("Loading Main Scene Time: " + std::to_string(ms) + "ms", LogLevel::LOG);
    TrackTime("LoadingMainSceneTime", ms);
    // Released only after the next scene is active, and not awaited, so clean-up does not delay
    // the banner or OnAfterLoading.
    gameAssets->UnloadUnusedAssets(loading).Forget();
    ShowFirstBannerAd(BannerLoadStrategy::AfterLoading);
    OnAfterLoading();
}

void FeatureLoadingScreenPresenter::Dispose() {
    Base::Dispose();
    if (auto bus = SignalBus())
        for (const auto& token : appOpenTokens_) bus->TryUnsubscribe(token);
    // Clearing the list makes a second Dispose harmless for these tokens, as there is nothing left
    // to unsubscribe.
    appOpenTokens_.clear();
}

// The attribute's string must match the name the view is registered under, since it ties this
// presenter to its view.
RP_REGISTRATION(Features, FeatureLoadingScreenPresenter) {
    registry
        .Add<FeatureLoadingScreenPresenter>(
            "FeatureLoadingScreenPresenter",
            "Vesperin.Scripts.Loading.FeatureLoadingScreenPresenter")
        .Meta(Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute(
            "FeatureLoadingScreenView"));
}

}  // namespace Vesperin::Scripts::Loading
