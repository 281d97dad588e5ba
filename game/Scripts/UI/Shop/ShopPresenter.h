#pragma once
// The skin shop (view ShopView, view key "ShopView"): a recycled grid of every skin the player
// can wear beside a large preview of the figure, from the home screen (ShopPresenter) and over a
// running level (ShopGameplayPresenter).
//
// Binding (awaited by the screen flow): the cells' models, in order: one per "Shop" table row
// (its first deliverable), then each owned "DailyReward" item, then each owned "UnlockLevel"
// item (storage order; reward rows {Id, "add_item", 1}); the grid filled with them; the tap
// signal subscribed; home wired (a record named after the view's object, On); the grid
// refreshed; the preview shows the worn skin with "face/face1".
//
// A tap on a cell (ShopItemInteractSignal): the preview shows "face/face1" and the cell's skin,
// then, for the shop's own model:
//   Equipped    the worn skin text becomes the default, "body/normal,head/head"
//   Unequipped  the worn skin text becomes the cell's RewardId
//   Locked      the confirm popup opens on the first "Shop" row delivering that RewardId
// and the grid is refreshed.
//
//   home   ShopPresenter: the shop closes. ShopGameplayPresenter: the level restarts (the
//          current scene reloads behind the fade). The in-game shop stops game time while it
//          binds; it stays stopped until the reload.
// Leaving the screen (Dispose) and the presenter's end drop the tap subscription. Main thread
// only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/Shop/ShopItemPresenter.h"
#include "modules/Shop/FeatureTransactionService.h"
#include "modules/Shop/ShopBlueprint.h"

namespace Game::Scripts::UI {

class ShopView : public MVP::BaseScreenViewTemplate {
public:
    Platform::Handle<ShopAdapter> shopAdapter;
    Platform::Handle<Platform::SkeletonAnimation> skeletonGraphic;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> buttonHome;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("shopAdapter", shopAdapter)("skeletonGraphic", skeletonGraphic)("buttonHome", buttonHome);
    }
};

class ShopPresenter : public MVP::BaseScreenPresenterTemplate<ShopView> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    using Inject = Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::QueueContext, ILogService,
                                  MVP::FMVP::Detail::ScreenManagerT, MVP::FMVP::Detail::Director,
                                  Shop::ShopBlueprint, Shop::FeatureTransactionService,
                                  Platform::DiContainer, UserData::GameProgressDataController,
                                  Gameplay::Skin::SkeletonSkinService, Inventory>;

    ShopPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                  std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue,
                  std::shared_ptr<ILogService> logger,
                  std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                  std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                  std::shared_ptr<Shop::ShopBlueprint> shopBlueprint,
                  std::shared_ptr<Shop::FeatureTransactionService> transactions,
                  Platform::DiContainer& diContainer,
                  std::shared_ptr<UserData::GameProgressDataController> progress,
                  std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
                  std::shared_ptr<Inventory> inventory);
    ~ShopPresenter() override;

    Platform::Task<> BindData() override;
    void Dispose() override;

    virtual void OnButtonHomeClick();
    void OnItemInteract(const ShopItemInteractSignal& signal);
    // The grid's cells shown again from the models.
    void RefreshGrid();

    std::shared_ptr<Shop::ShopBlueprint> shopBlueprint;
    std::shared_ptr<Shop::FeatureTransactionService> featureTransactionService;
    Platform::DiContainer* diContainer = nullptr;
    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController;
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skeletonSkinService;
    std::shared_ptr<Inventory> featureInventoryDataControllerData;
    std::vector<ShopItemModelPtr> models;
    std::vector<std::string> skins;

protected:
    Platform::Task<> BindShop();

private:
    void ShowPreview();
    void Unsubscribe();

    Platform::SignalToken interact_{};
    bool subscribed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ShopGameplayPresenter : public ShopPresenter {
public:
    using ShopPresenter::ShopPresenter;
    Platform::Task<> BindData() override;
    void OnButtonHomeClick() override;
};

}  // namespace Game::Scripts::UI
