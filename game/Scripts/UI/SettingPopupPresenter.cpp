/*
 * Runs the settings popup: three toggles for music, sound and vibration, and a close button behind
 * an ad step. The click records are made once the view is ready and handed to the buttons, while
 * the presenter keeps weak references to them. Binding and each click then go through the same
 * step, which copies the stored setting into the record and redraws the button. Wiring therefore
 * has to come before binding, or there is no record to update.
 */
#include "game/Scripts/UI/SettingPopupPresenter.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::Services::IFeatureVibrationPresetType;

namespace {
// The On state is only a starting value for the toggles, as binding overwrites it with the stored
// setting.
std::shared_ptr<Vesperin::Scripts::MVP::FeatureButtonModel> Record(const char* name) {
    auto record = std::make_shared<Vesperin::Scripts::MVP::FeatureButtonModel>();
    record->ButtonName = name;
    record->ButtonStatus = ButtonStatus::On;
    return record;
}
}  // namespace

// The vibration and ads services may be null and are then skipped. The settings must be present,
// because binding and every toggle use them unchecked.
SettingPopupPresenter::SettingPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector, std::shared_ptr<Settings> settings,
    std::shared_ptr<Vibration> vibration, std::shared_ptr<FeatureAdsServices> featureAdsServices)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector)),
      settings_(std::move(settings)),
      vibration_(std::move(vibration)),
      featureAdsServices_(std::move(featureAdsServices)) {}

// The cleared flag stops late button and ad callbacks, and killing the tween stops it from scaling
// the content any further.
SettingPopupPresenter::~SettingPopupPresenter() {
    *alive_ = false;
    pop_.Kill();
}

void SettingPopupPresenter::OnViewReady() {
    BasePopupPresenterTemplate::OnViewReady();
    SettingPopupView* view = View();
    if (!view) return;
    auto music = Record("on");
    auto sound = Record("on");
    auto vibrations = Record("on");
    // The weak references are taken while the local pointers still own the records; the Wire calls
    // below move that ownership away.
    btnMusic = music;
    btnSound = sound;
    btnVibrations = vibrations;
    auto close = Record("");
    close->ScreenPresenter = Self();
    close->ScreenViewName = view->GetGameObject()->Name();
    if (auto* button = view->btnCloseSetting.Get())
        button->InitButtonEvent(
            [this, alive = alive_](const auto&) {
                if (*alive) OnClose();
            },
            close);
    Wire(view->btnOnOffSound, std::move(sound), &SettingPopupPresenter::OnSoundClick);
    Wire(view->btnOnOffMusic, std::move(music), &SettingPopupPresenter::OnMusicClick);
    Wire(view->btnOnOffVibrations, std::move(vibrations), &SettingPopupPresenter::OnVibrationClick);
}

// Gives the record to the button and routes its clicks to the given toggle. If the button is
// missing, the record is destroyed here and later updates find an expired reference. The view must
// exist, which the caller has already checked.
void SettingPopupPresenter::Wire(
    const SettingPopupView::ButtonHandle& handle, std::shared_ptr<ButtonModel> record,
    void (SettingPopupPresenter::*toggle)(const std::shared_ptr<ButtonModel>&)) {
    auto* button = handle.Get();
    if (!button) return;
    record->ScreenPresenter = Self();
    record->ScreenViewName = View()->GetGameObject()->Name();
    button->InitButtonEvent(
        [this, toggle, alive = alive_](const std::shared_ptr<ButtonModel>& clicked) {
            if (*alive) (this->*toggle)(clicked);
        },
        std::move(record));
}

Platform::Task<> SettingPopupPresenter::BindData() {
    // Lets a popup that is shown again be closed again, since OnClose leaves this set.
    closing_ = false;
    SettingPopupView* view = View();
    if (!view) return Platform::Task<>::CompletedTask();
    // Settings are read on each binding, so a change made while the popup was closed shows up
    // here.
    ShowState(btnMusic, view->btnOnOffMusic, settings_->IsMusicOn());
    ShowState(btnSound, view->btnOnOffSound, settings_->IsSoundOn());
    ShowState(btnVibrations, view->btnOnOffVibrations, settings_->IsVibrationOn());
    if (Platform::GameObject* content = view->content.Get()) {
        // The content is shrunk and the old tween stopped before the new one starts, so it grows
        // from zero with a single tween driving it.
        content->GetTransform()->SetLocalScale({0, 0, 1});
        pop_.Kill();
        pop_ =
            Platform::Tweens::Scale(Platform::CurrentTweens(), content->GetTransform(), 1.0f, 0.5f)
                .SetEase(Platform::Ease::OutBack);
    }
    return Platform::Task<>::CompletedTask();
}

// The record is changed first and the button redrawn from it afterwards. A setting that is off
// gives the status Off and the name "off". An expired record means no button took it, so there is
// nothing to draw.
void SettingPopupPresenter::ShowState(const std::weak_ptr<ButtonModel>& weak,
                                      const SettingPopupView::ButtonHandle& button, bool on) {
    auto record = weak.lock();
    if (!record) return;
    record->ButtonStatus = on ? ButtonStatus::On : ButtonStatus::Off;
    record->ButtonName = on ? "on" : "off";
    // A button that has no model yet is not refreshed, though its record is already up to date.
    if (auto* widget = button.Get(); widget && widget->ButtonModel()) widget->RefreshButtonStatus();
}

// Flips the setting and then reads it back, so the button shows what was stored and not a guess.
// The setting changes even when the view is gone.
void SettingPopupPresenter::OnSoundClick(const std::shared_ptr<ButtonModel>& record) {
    settings_->SetSoundOnOff();
    if (SettingPopupView* view = View())
        ShowState(record, view->btnOnOffSound, settings_->IsSoundOn());
}

void SettingPopupPresenter::OnMusicClick(const std::shared_ptr<ButtonModel>& record) {
    settings_->SetMusicOnOff();
    if (SettingPopupView* view = View())
        ShowState(record, view->btnOnOffMusic, settings_->IsMusicOn());
}

void SettingPopupPresenter::OnVibrationClick(const std::shared_ptr<ButtonModel>& record) {
    settings_->SetVibrationOnOff();
    // The haptics service stays silent while vibration is off.
    if (vibration_) vibration_->PlayPresetType(IFeatureVibrationPresetType::LightImpact);
    if (SettingPopupView* view = View())
        ShowState(record, view->btnOnOffVibrations, settings_->IsVibrationOn());
}

void SettingPopupPresenter::OnClose() {
    // The ad can leave the popup open for a while, and a second tap in that time would ask for
    // another ad and another close.
    if (closing_) return;
    closing_ = true;
    AfterInterstitial(featureAdsServices_, "btn_close_setting", [this, alive = alive_] {
        if (!*alive) return;
        if (SettingPopupView* view = View())
            if (Platform::GameObject* content = view->content.Get()) {
                // The opening tween runs for half a second and may still be active; left running,
                // it would pull the scale back up against the closing one.
                pop_.Kill();
                pop_ = Platform::Tweens::Scale(Platform::CurrentTweens(), content->GetTransform(),
                                               0.0f, 0.2f)
                           .SetEase(Platform::Ease::InBack);
            }
        CloseView();
    });
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, SettingPopupView) {
    auto view =
        registry.Add<UI::SettingPopupView>("SettingPopupView", "Game.Scripts.UI.SettingPopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

// The attribute ties the presenter to its view by the name registered just above, so the two
// strings have to change together.
RP_REGISTRATION(Game, SettingPopupPresenter) {
    registry
        .Add<UI::SettingPopupPresenter>("SettingPopupPresenter",
                                        "Game.Scripts.UI.SettingPopupPresenter")
        .Meta(P::PopupInfoAttribute("SettingPopupView", true, true, false));
}
