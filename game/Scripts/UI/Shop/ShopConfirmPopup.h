#pragma once
// The skin purchase's confirm popup (view ShopConfirmPopupView, view key "ShopConfirmPopupView";
// blur, closed by a tap outside, not an overlay), opened by the skin shop on a locked skin.
//
// Binding: no thanks ("No_Thanks", On) closes it; confirm ("Confirm_" + the first deliverable's
// RewardId, On) confirms; the preview shows "face/face1" and the deliverable's skin paths.
// Confirm opens the reward popup on the first deliverable with the purchase as its claim: the
// popup starts it as it opens (FeatureTransactionService::DoPurchase on the record). Paid: the
// confirm popup closes (the reward popup stays, equip wears the skin). Refused (cost not met, ad
// not watched): nothing is granted, the reward popup closes and this popup stays open under it.
// Main thread only.
#include <memory>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "modules/Shop/FeatureTransactionService.h"
#include "modules/Shop/ShopBlueprint.h"
#include "platform/anim/SkeletonAnimation.h"

namespace Game::Scripts::UI {

struct ShopConfirmPopupModel {
    std::shared_ptr<Shop::ShopRecord> Record;
};

class ShopConfirmPopupView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> noThanksButton;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> confirmButton;
    Platform::Handle<Platform::SkeletonAnimation> skeletonGraphic;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("noThanksButton", noThanksButton)("confirmButton", confirmButton)("skeletonGraphic",
                                                                            skeletonGraphic);
    }
};

class ShopConfirmPopupPresenter
    : public MVP::BasePopupPresenterTemplate<ShopConfirmPopupView, ShopConfirmPopupModel> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inject =
        Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::ScreenManagerT,
                       MVP::FMVP::Detail::Director, Platform::Optional<ILogService>,
                       Gameplay::Skin::SkeletonSkinService, Shop::FeatureTransactionService,
                       UserData::GameProgressDataController>;

    ShopConfirmPopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                              std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                              std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                              std::shared_ptr<ILogService> logger,
                              std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
                              std::shared_ptr<Shop::FeatureTransactionService> transactions,
                              std::shared_ptr<UserData::GameProgressDataController> progress);

    using BasePopupPresenterTemplate::BindData;
    Platform::Task<> BindData(ShopConfirmPopupModel model) override;

    void Confirm();
    const std::shared_ptr<Shop::ShopRecord>& Record() const { return record_; }

private:
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService_;
    std::shared_ptr<Shop::FeatureTransactionService> transactions_;
    std::shared_ptr<UserData::GameProgressDataController> progress_;
    std::shared_ptr<Shop::ShopRecord> record_;
};

}  // namespace Game::Scripts::UI
