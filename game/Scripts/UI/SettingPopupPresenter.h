#pragma once
// The settings popup (view SettingPopupView, view key "SettingPopupView"; blur, closed by a tap
// outside, not an overlay), opened from the home screen: music, sound and vibration switches.
//
// When the view is ready: three state records (btnMusic, btnSound, btnVibrations), each "on"
// and On, and a close record (unnamed, On); the buttons wired to close and the three toggles.
// Binding: each switch shows its setting (status On/Off, name "on"/"off", the button refreshes
// its look) and `content` pops from 0 to full size over 0.5 s (out-back).
//   music / sound   the setting flips, the switch shows it
//   vibration       the setting flips, then a light haptic (felt only when vibration is now on)
//   close           interstitial "btn_close_setting"; once the ad step is over, whatever its
//                   result, `content` shrinks to 0 over 0.2 s (in-back) and the popup closes at
//                   once, not waiting for the shrink
// Main thread only.
#include <memory>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/Vibration/IFeatureVibrationService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/ScreenAdSteps.h"
#include "platform/tween/Tween.h"

namespace Game::Scripts::UI {

class SettingPopupView : public MVP::BasePopupViewViewTemplate {
public:
    using ButtonHandle = Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView>;
    ButtonHandle btnCloseSetting;
    ButtonHandle btnOnOffMusic;
    ButtonHandle btnOnOffSound;
    ButtonHandle btnOnOffVibrations;
    Platform::Handle<Platform::GameObject> content;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("btnCloseSetting", btnCloseSetting)("btnOnOffMusic", btnOnOffMusic)(
            "btnOnOffSound", btnOnOffSound)("btnOnOffVibrations", btnOnOffVibrations)("content",
                                                                                      content);
    }
};

class SettingPopupPresenter : public MVP::BasePopupPresenterTemplate<SettingPopupView> {
public:
    using Settings = Vesperin::Scripts::Models::FeatureUserSettingDataControllerData;
    using Vibration = Vesperin::Scripts::Services::IFeatureVibrationService;
    using FeatureAdsServices = Vesperin::Scripts::Services::FeatureAdsServices;
    using ButtonModel = Vesperin::Scripts::MVP::FeatureButtonModel;
    using Inject =
        Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::ScreenManagerT,
                       MVP::FMVP::Detail::Director, Settings, Platform::Optional<Vibration>,
                       Platform::Optional<FeatureAdsServices>>;

    SettingPopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                          std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                          std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                          std::shared_ptr<Settings> settings, std::shared_ptr<Vibration> vibration,
                          std::shared_ptr<FeatureAdsServices> featureAdsServices);
    ~SettingPopupPresenter() override;

    void OnViewReady() override;
    Platform::Task<> BindData() override;

    void OnClose();
    void OnSoundClick(const std::shared_ptr<ButtonModel>& record);
    void OnMusicClick(const std::shared_ptr<ButtonModel>& record);
    void OnVibrationClick(const std::shared_ptr<ButtonModel>& record);

    // The state records; the buttons own them (a record names this presenter).
    std::weak_ptr<ButtonModel> btnMusic;
    std::weak_ptr<ButtonModel> btnSound;
    std::weak_ptr<ButtonModel> btnVibrations;

private:
    void ShowState(const std::weak_ptr<ButtonModel>& record,
                   const SettingPopupView::ButtonHandle& button, bool on);
    void Wire(const SettingPopupView::ButtonHandle& button, std::shared_ptr<ButtonModel> record,
              void (SettingPopupPresenter::*toggle)(const std::shared_ptr<ButtonModel>&));

    std::shared_ptr<Settings> settings_;
    std::shared_ptr<Vibration> vibration_;
    std::shared_ptr<FeatureAdsServices> featureAdsServices_;
    Platform::Tween pop_;
    AliveToken alive_ = MakeAliveToken();
    bool closing_ = false;
};

}  // namespace Game::Scripts::UI
