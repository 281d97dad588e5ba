#pragma once
// The early unlock popup (view EarlyUnlockPopupView, view key "EarlyUnlockPopupView"; blur, closed
// by a tap outside, not an overlay): a locked level of the list offered for a rewarded ad.
//
// Binding: the level's picture in grey (imgThumb gets a copy of its material at full grey-scale
// and the level's Icon, loaded by content key), both buttons wired, and `content` popping from
// 0.4 to full size over 0.5 s (out-back).
//   btnLestGo    rewarded ad "unlock_level"; when granted: the level is unlocked and becomes the
//                current one, ReUpdate (the list shows its page), the popup closes. The level
//                does not start. An ad that cannot be shown leaves it locked.
//   btnNoThank   interstitial "btn_no_thank", then the popup closes.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/ScreenAdSteps.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace Game::Scripts::UI {

struct EarlyUnlockPopupModel {
    std::string CurrentLevel;
    int Level = 0;
    std::function<void()> ReUpdate;
};

class EarlyUnlockPopupView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnNoThank;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnLestGo;
    Platform::Handle<Platform::GameObject> content;
    Platform::Handle<Platform::Image> imgThumb;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("btnNoThank", btnNoThank)("btnLestGo", btnLestGo)("content", content)("imgThumb",
                                                                                imgThumb);
    }
};

class EarlyUnlockPopupPresenter
    : public MVP::BasePopupPresenterTemplate<EarlyUnlockPopupView, EarlyUnlockPopupModel> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using FeatureAdsServices = Vesperin::Scripts::Services::FeatureAdsServices;
    using Inject =
        Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::ScreenManagerT,
                       MVP::FMVP::Detail::Director, ILogService,
                       Platform::Optional<FeatureAdsServices>, UserData::GameProgressDataController,
                       Blueprints::LevelBlueprint, UserData::GameDataState,
                       Tovarin::Scripts::AssetLibrary::IGameAssets>;

    EarlyUnlockPopupPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
        std::shared_ptr<ILogService> logger, std::shared_ptr<FeatureAdsServices> featureAdsServices,
        std::shared_ptr<UserData::GameProgressDataController> progress,
        std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
        std::shared_ptr<UserData::GameDataState> gameDataState,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets);
    ~EarlyUnlockPopupPresenter() override;

    using BasePopupPresenterTemplate::BindData;
    Platform::Task<> BindData(EarlyUnlockPopupModel model) override;

    void OnLetsGo();
    void OnNoThanks();

private:
    Platform::Task<> LoadGreyPicture(std::string icon);

    std::shared_ptr<FeatureAdsServices> featureAdsServices_;
    std::shared_ptr<UserData::GameProgressDataController> progress_;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<ILogService> log_;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets_;
    EarlyUnlockPopupModel model_;
    Platform::Tween pop_;
    AliveToken alive_ = MakeAliveToken();
};

}  // namespace Game::Scripts::UI
