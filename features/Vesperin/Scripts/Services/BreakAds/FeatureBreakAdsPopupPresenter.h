#pragma once
// The break-ads popup: a short notice that the ad policy opens just before an interstitial when
// the local ad settings ask for it (view FeatureBreakAdsPopupView, view key
// "FeatureBreakAdsPopupView"; blur, close on a tap outside and overlay all on).
//
// It closes itself on the first of: the interstitial displayed, closed or failed to display, or
// 2 s of game time (scaled: with the time scale at 0 only the ad's signals close it). Each
// opening binds again and restarts the 2 s.
//
//   FeatureBreakAdsViewHelper   what the popup does, apart from its presenter:
//     OnViewReady(view, presenter)  stores both
//     BindData()                    the three close handlers on the bus; AutomaticCloseView()
//                                   started, not waited for
//     AutomaticCloseView()          cancels a running wait, then waits 2 s of game time under a
//                                   new cancellation source and closes the popup; a cancelled
//                                   wait ends without closing
//     Dispose()                     the close handlers removed, the wait cancelled
// Main thread only.
#include <memory>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeaturePresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"

namespace Vesperin::Scripts::Services::BreakAds {

class FeatureBreakAdsPopupView : public MVP::FeatureBasePopupViewTemplate {};

class FeatureBreakAdsViewHelper {
public:
    using IScreenPresenter =
        Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter;

    explicit FeatureBreakAdsViewHelper(std::shared_ptr<Platform::SignalBus> signalBus);
    virtual ~FeatureBreakAdsViewHelper();
    FeatureBreakAdsViewHelper(const FeatureBreakAdsViewHelper&) = delete;
    FeatureBreakAdsViewHelper& operator=(const FeatureBreakAdsViewHelper&) = delete;

    virtual void OnViewReady(FeatureBreakAdsPopupView* view,
                             const std::shared_ptr<IScreenPresenter>& presenter);
    virtual Platform::Task<> BindData();
    virtual void Dispose();
    void AutomaticCloseView();

    Platform::Handle<FeatureBreakAdsPopupView> View;
    // Weak: the presenter owns its helper.
    std::weak_ptr<IScreenPresenter> BreakAdsPopupPresenter;
    std::shared_ptr<Platform::CancellationSource> Cts;
    std::shared_ptr<Platform::SignalBus> SignalBus;

private:
    void ClosePopup();
    std::vector<Platform::SignalToken> tokens_;
};

class FeatureBreakAdsPopupPresenter
    : public MVP::FeatureBasePopupPresenterTemplate<FeatureBreakAdsPopupView> {
public:
    FeatureBreakAdsPopupPresenter(
        std::shared_ptr<FeatureBreakAdsViewHelper> featureBreakAdsViewHelper,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<MVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<MVP::Detail::Director> sceneDirector);

    void OnViewReady() override;
    Platform::Task<> BindData() override;
    void Dispose() override;

    std::shared_ptr<FeatureBreakAdsViewHelper> featureBreakAdsViewHelper;
};

}  // namespace Vesperin::Scripts::Services::BreakAds
