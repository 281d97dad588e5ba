/*
 * Answers the ad policy's calls from plain public fields and writes down some of those calls, so a
 * test can set state on the object the policy holds and read the outcome back. A test sets
 * readiness or the current screen first, then triggers the policy, then compares the recorded
 * strings or show counts. The recorders do not empty themselves: counts and lists run on until the
 * test clears them. The async members return finished tasks, so nothing here waits for a frame.
 */
#pragma once
// Stand-ins for the placement policy's other services: app-open, MREC and collapsible banner
// services that record what they are asked, a screen manager that only holds the current
// screen, and two presenter types to stand for screens.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "services/Core/AdsServices/IAdServices.h"

namespace FeatureAdsTest {

// The signals the policy hears besides the ad and purchase ones (the framework declares them in
// the game).
inline void DeclarePolicySignals(Platform::DiContainer& c) {
    using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
    using Tovarin::Scripts::Utilities::ApplicationServices::ApplicationPauseSignal;
    // These belong in the install step, ahead of the tests' subscribing and firing on the bus.
    Platform::DeclareSignal<ApplicationPauseSignal>(c);
    Platform::DeclareSignal<ScreenShowSignal>(c);
    Platform::DeclareSignal<ScreenCloseSignal>(c);
}

// Models an ad that can be shown once per load: a show counts and uses up the readiness.
class RecordingAppOpen : public Core::AdsServices::IAOAAdService {
public:
    bool IsAOAReady() override { return ready; }
    void ShowAOAAds() override {
        ++shows;
        // A test that expects a second show has to set ready again, otherwise the policy finds no
        // ad.
        ready = false;
    }
    bool ready = false;
    int shows = 0;
};

// Writes show and hide requests as text with the position, for example "show BottomCenter", in the
// order they came. The load and auto-refresh calls leave no trace, so a test cannot check them
// here.
class RecordingMrec : public Core::AdsServices::IMRECAdService {
public:
    using P = Core::AdsServices::AdViewPosition;
    void ShowMREC(P p) override { calls.push_back(std::string("show ") + ToString(p)); }
    void HideMREC(P p) override { calls.push_back(std::string("hide ") + ToString(p)); }
    void StopMRECAutoRefresh(P) override {}
    void StartMRECAutoRefresh(P) override {}
    void LoadMREC(P) override {}
    // The count check comes first because operator[] would add an entry for a position nobody set.
    // A position missing from the map is not ready, so clearing the map makes all of them unready.
    bool IsMRECReady(P p) override { return ready.count(p) && ready[p]; }
    void HideAllMREC() override { calls.push_back("hide all"); }
    std::map<P, bool> ready;
    std::vector<std::string> calls;
};

// Records whether a request asked for a new guid, as "show new" or "show same". The position is
// dropped, so expected strings carry none.
class RecordingCollapsible : public Core::AdsServices::ICollapsibleBannerAd {
public:
    using B = Core::AdsServices::BannerAdsPosition;
    void ShowCollapsibleBannerAd(bool useNewGuid, B) override {
        calls.push_back(std::string("show ") + (useNewGuid ? "new" : "same"));
    }
    void LoadCollapsibleBannerAd(bool useNewGuid, B) override {
        calls.push_back(std::string("load ") + (useNewGuid ? "new" : "same"));
    }
    void HideCollapsibleBannerAd() override { calls.push_back("hide"); }
    void DestroyCollapsibleBannerAd() override { calls.push_back("destroy"); }
    bool IsHasCollapsibleBannerAd(B) override { return has; }
    // Returned for every position alike, as the query ignores its argument.
    bool has = false;
    std::vector<std::string> calls;
};

// A presenter with no view behind it: the transforms are null and the open, close and bind tasks
// are already complete. Code that needs a real view or parent cannot be tested with it.
class FakeScreen
    : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter {
public:
    using Status = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
    void SetView(Tovarin::Scripts::UIModule::MVP::IUIView*) override {}
    void Initialize() override {}
    void Dispose() override {}
    const std::string& ScreenId() const override { return id_; }
    bool IsClosePrevious() const override { return false; }
    Status ScreenStatus() const override { return Status{}; }
    void SetViewParent(Platform::Transform*) override {}
    Platform::Transform* GetViewParent() const override { return nullptr; }
    Platform::Transform* CurrentTransform() const override { return nullptr; }
    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenViewAsync() override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> CloseViewAsync() override { return Platform::Task<>::CompletedTask(); }
    void CloseView() override {}
    void HideView() override {}
    void DestroyView() override {}
    void OnOverlap() override {}
    int ViewSiblingIndex() const override { return 0; }
    void SetViewSiblingIndex(int) override {}

private:
    std::string id_;
};
// Two separate types, because the policy's template calls name a screen by its type. Objects of
// one class would not be enough to test a change of screen.
class HomeScreen : public FakeScreen {};
class LevelListScreen : public FakeScreen {};

// Holds the current screen; nothing else.
class CurrentScreenOnly : public Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager {
public:
    // The task is complete but carries a null presenter; no screen is created on demand.
    Platform::Task<PresenterPtr> GetScreen(const ScreenClass&) override {
        return Platform::Task<PresenterPtr>::FromResult(nullptr);
    }
    Platform::Task<> CloseCurrentScreen() override { return Platform::Task<>::CompletedTask(); }
    void CloseAllScreen() override {}
    Platform::Task<> CloseAllScreenAsync() override { return Platform::Task<>::CompletedTask(); }
    void CleanUpAllScreen() override {}
    Platform::Transform* CurrentRootScreen() const override { return nullptr; }
    void SetCurrentRootScreen(Platform::Transform*) override {}
    Platform::Transform* CurrentHiddenRoot() const override { return nullptr; }
    void SetCurrentHiddenRoot(Platform::Transform*) override {}
    Platform::Transform* CurrentOverlayRoot() const override { return nullptr; }
    void SetCurrentOverlayRoot(Platform::Transform*) override {}
    Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas* RootUICanvas() const override {
        return nullptr;
    }
    void SetRootUICanvas(Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas*) override {
    }
    // Hands out a reference to the public member, so a value set by the test is what the policy
    // reads next. The reference is good only as long as this object lives.
    const Platform::ReactiveProperty<PresenterPtr>& CurrentActiveScreen() const override {
        return current;
    }
    Platform::Transform* RootOf(
        const Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter&)
        const override {
        return nullptr;
    }
    // Set this before firing a screen signal if the handler is to see the new screen.
    Platform::ReactiveProperty<PresenterPtr> current;
};

}  // namespace FeatureAdsTest
