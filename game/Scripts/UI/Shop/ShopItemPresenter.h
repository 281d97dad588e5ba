#pragma once
// One cell of the skin shop and the grid that shows them.
//
//   ShopItemModel           a skin reward row (RewardId: comma-separated skin paths); Enable is
//                           never set, so the cells' click records stay Off
//   ShopItemInteractSignal  a cell was tapped: its model and its status then (project-wide)
//   ShopItemView            the cell: a small figure, the status bar with its text, the border,
//                           the fade layer over a locked skin, the sprites the states use (content
//                           keys) and the button over the whole cell
//   ShopItemPresenter       binds a model: figure with "face/face1" and the skin's paths, the
//                           border picked when the worn skin text is exactly the RewardId, the
//                           status, the button ("purchase_" + RewardId, Off). A tap fires
//                           ShopItemInteractSignal (every cell deselects, the shop acts), then
//                           the tapped cell selects itself. Any screen closing shows the status
//                           again.
//   ShopAdapter             the recycled grid of cells
//
// Status (GetUnlockedStatus): the inventory's item (made Locked when missing) is Locked ->
// Locked; else Equipped when the worn text equals the RewardId exactly, else Unequipped.
//   Locked      yellow bar, "Unlock", fade layer shown
//   Unequipped  green bar, "Equip", fade layer hidden
//   Equipped    grey bar, "Equipped", fade layer hidden
// Another value is an OutOfRangeError naming "unlockedStatus". Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/UIModule/Adapter/BasicGridAdapter.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/di/SignalBus.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::UI {

enum class UnlockedStatus { Equipped = 0, Unequipped = 1, Locked = 2 };

struct ShopItemModel {
    std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord> Reward;
    bool Enable = false;
};
using ShopItemModelPtr = std::shared_ptr<ShopItemModel>;

struct ShopItemInteractSignal {
    ShopItemModelPtr Model;
    Game::Scripts::UI::UnlockedStatus UnlockedStatus = UnlockedStatus::Locked;
};

class ShopItemView : public MVP::BaseItemViewTemplate {
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonGraphic;
    Platform::Handle<Platform::Image> statusBar;
    Platform::Handle<Platform::Image> border;
    Platform::Handle<Platform::Image> fadeLayer;
    std::string greenStatusBar;
    std::string greyStatusBar;
    std::string yellowStatusBar;
    std::string pickedBorder;
    std::string unpickedBorder;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> featureButtonView;
    Platform::Handle<Platform::Text> statusBarText;

    static void Register(Platform::Registry& registry);

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("skeletonGraphic", skeletonGraphic)("statusBar", statusBar)("border", border)(
            "fadeLayer", fadeLayer)("featureButtonView", featureButtonView)("statusBarText",
                                                                            statusBarText);
    }
};

class ShopItemPresenter : public MVP::BaseItemPresenterTemplate<ShopItemView, ShopItemModelPtr> {
public:
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;

    ShopItemPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                      std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                      std::shared_ptr<UserData::GameProgressDataController> progress,
                      std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
                      std::shared_ptr<Inventory> inventory);
    ~ShopItemPresenter() override;

    void BindData(ShopItemModelPtr model) override;
    void Dispose() override;

    UnlockedStatus GetUnlockedStatus() const;
    void SetButtonStatus(UnlockedStatus unlockedStatus);
    void Select();
    void Deselect();
    void OnSelected();
    void Reload();

    const ShopItemModelPtr& Model() const { return model; }
    bool Selected() const { return selected_; }

    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController;
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skeletonSkinService;
    std::shared_ptr<Inventory> featureInventoryDataControllerData;
    ShopItemModelPtr model;

private:
    void Unsubscribe();

    std::vector<Platform::SignalToken> tokens_;
    bool selected_ = false;
};

class ShopAdapter
    : public Tovarin::Scripts::UIModule::Adapter::BasicGridAdapter<ShopItemModelPtr, ShopItemView,
                                                                   ShopItemPresenter> {
public:
    static void Register(Platform::Registry& registry);
};

}  // namespace Game::Scripts::UI
