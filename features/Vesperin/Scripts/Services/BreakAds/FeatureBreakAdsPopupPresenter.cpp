/*
 * Runs the break-ads popup: the presenter forwards its view, bind and dispose steps to a helper
 * that decides when to close. OnViewReady has to come before BindData, because the timed wait
 * copies the presenter handle when it starts. From then on the bus handlers and the wait compete,
 * and whichever comes first calls CloseView. Dispose stops both, and a later BindData can start
 * them again.
 */
#include "features/Vesperin/Scripts/Services/BreakAds/FeatureBreakAdsPopupPresenter.h"

#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace Vesperin::Scripts::Services::BreakAds {

using namespace Core::AdsServices;

namespace {
constexpr double kAutoCloseSeconds = 2.0;
}

FeatureBreakAdsViewHelper::FeatureBreakAdsViewHelper(std::shared_ptr<Platform::SignalBus> signalBus)
    : SignalBus(std::move(signalBus)) {}

FeatureBreakAdsViewHelper::~FeatureBreakAdsViewHelper() {
    // May follow an earlier Dispose by the presenter; the second pass finds no tokens and only
    // repeats the cancel.
    Dispose();
}

void FeatureBreakAdsViewHelper::OnViewReady(FeatureBreakAdsPopupView* view,
                                            const std::shared_ptr<IScreenPresenter>& presenter) {
    View = view;
    BreakAdsPopupPresenter = presenter;
}

void FeatureBreakAdsViewHelper::ClosePopup() {
    // The lock fails once the presenter is gone, so a late signal does nothing.
    if (auto presenter = BreakAdsPopupPresenter.lock()) presenter->CloseView();
}

Platform::Task<> FeatureBreakAdsViewHelper::BindData() {
    if (SignalBus) {
        // Without dropping the old tokens, a second opening would leave two handlers per signal
        // and each signal would call CloseView twice.
        for (const auto& token : tokens_) SignalBus->TryUnsubscribe(token);
        tokens_.clear();
        tokens_.push_back(
            SignalBus->Subscribe<InterstitialAdClosedSignal>([this] { ClosePopup(); }));
        tokens_.push_back(
            SignalBus->Subscribe<InterstitialAdDisplayedFailedSignal>([this] { ClosePopup(); }));
        tokens_.push_back(
            SignalBus->Subscribe<InterstitialAdDisplayedSignal>([this] { ClosePopup(); }));
    }
    AutomaticCloseView();
    // Returns an already completed task, so whoever awaits the binding is not held up for the
    // length of the wait.
    return Platform::Task<>::CompletedTask();
}

void FeatureBreakAdsViewHelper::AutomaticCloseView() {
    // Popup reopened 1.5 s into a wait: uncancelled, the old wait would close the new popup after
    // only 0.5 s.
    if (Cts) Cts->Cancel();
    Cts = std::make_shared<Platform::CancellationSource>();
    // The wait holds only its token and the presenter's weak handle: a cancelled or forgotten
    // popup is never touched.
    [](Platform::CancellationToken token,
       std::weak_ptr<IScreenPresenter> popup) -> Platform::Task<> {
        // The lambda captures nothing; its parameters live in the coroutine frame, so they remain
        // valid after the temporary lambda is destroyed.
        try {
            auto wait = Platform::Delay(kAutoCloseSeconds, Platform::ClockKind::Scaled, token);
            co_await wait;
        } catch (const Platform::OperationCanceledError&) {
            co_return;
        }
        // Covers a cancel that arrives after the delay has run out but before this code resumes,
        // when no exception is thrown.
        if (token.IsCancellationRequested()) co_return;
        if (auto presenter = popup.lock()) presenter->CloseView();
    }(Cts->Token(), BreakAdsPopupPresenter)
                                                     .Forget();
}

void FeatureBreakAdsViewHelper::Dispose() {
    if (SignalBus)
        for (const auto& token : tokens_) SignalBus->TryUnsubscribe(token);
    tokens_.clear();
    // The cancelled source stays in Cts; the next AutomaticCloseView replaces it with a fresh one.
    if (Cts) Cts->Cancel();
}

FeatureBreakAdsPopupPresenter::FeatureBreakAdsPopupPresenter(
    std::shared_ptr<FeatureBreakAdsViewHelper> helper,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::Detail::Director> sceneDirector)
    : FeatureBasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                        std::move(sceneDirector)),
      featureBreakAdsViewHelper(std::move(helper)) {}

void FeatureBreakAdsPopupPresenter::OnViewReady() {
    FeatureBasePopupPresenterTemplate::OnViewReady();
    if (featureBreakAdsViewHelper) featureBreakAdsViewHelper->OnViewReady(View(), Self());
}

// The helper is optional: without it nothing is subscribed or timed, and the popup does not close
// by itself.
Platform::Task<> FeatureBreakAdsPopupPresenter::BindData() {
    if (!featureBreakAdsViewHelper) return Platform::Task<>::CompletedTask();
    return featureBreakAdsViewHelper->BindData();
}

void FeatureBreakAdsPopupPresenter::Dispose() {
    FeatureBasePopupPresenterTemplate::Dispose();
    if (featureBreakAdsViewHelper) featureBreakAdsViewHelper->Dispose();
}

}  // namespace Vesperin::Scripts::Services::BreakAds

namespace {
namespace BA = Vesperin::Scripts::Services::BreakAds;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

// The first name is also the view key in the presenter's PopupInfoAttribute below, so change the
// two together.
RP_REGISTRATION(Features, FeatureBreakAdsPopupView) {
    auto view = registry.Add<BA::FeatureBreakAdsPopupView>(
        "FeatureBreakAdsPopupView", "Vesperin.Scripts.Services.FeatureBreakAdsPopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Features, FeatureBreakAdsPopupPresenter) {
    registry
        .Add<BA::FeatureBreakAdsPopupPresenter>(
            "FeatureBreakAdsPopupPresenter",
            "Vesperin.Scripts.Services.FeatureBreakAdsPopupPresenter")
        .Meta(P::PopupInfoAttribute("FeatureBreakAdsPopupView", true, true, true));
}
