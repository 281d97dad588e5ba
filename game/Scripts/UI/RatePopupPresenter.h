#pragma once
// The rate-the-game popup (view RatePopupView, view key "RatePopupView"; blur, closed by a tap
// outside, not an overlay), queued by the win sequence when due.
//
// Binding: `rateTable` pops from 0 to full size over 0.5 s (out-back); both buttons are wired
// with unnamed click records left Off.
//   rate    the store page (GameConstants::GGStoreURL) goes to the device, "never ask again" is
//           recorded (also when the page cannot open), the popup closes
//   later   the popup closes (the postponement was counted when it was queued)
// Main thread only.
#include <memory>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/ScreenAdSteps.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/tween/Tween.h"

namespace Game::Scripts::UI {

class RatePopupView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnLater;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnRate;
    Platform::Handle<Platform::GameObject> rateTable;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("btnLater", btnLater)("btnRate", btnRate)("rateTable", rateTable);
    }
};

class RatePopupPresenter : public MVP::BasePopupPresenterTemplate<RatePopupView> {
public:
    RatePopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                       std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                       std::shared_ptr<UserData::GameProgressDataController> progress);
    ~RatePopupPresenter() override;

    Platform::Task<> BindData() override;
    void OnRate();
    void OnLater();

private:
    std::shared_ptr<UserData::GameProgressDataController> progress_;
    Platform::Tween pop_;
};

}  // namespace Game::Scripts::UI
