/*
 * Drives one cell of the skin grid, turning a bound model into a figure, a border, a status bar
 * and a tap handler. BindData also subscribes the cell to two signals: another tap in the shop
 * clears its border, and a closing screen refreshes its status. A tap goes through OnSelected,
 * which fires ShopItemInteractSignal first and picks the cell afterwards. The status is not
 * stored; GetUnlockedStatus works it out anew from the inventory and the worn skin each time.
 */
#include "game/Scripts/UI/Shop/ShopItemPresenter.h"

#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "game/Scripts/Gameplay/Skin/SkinPaths.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/ProjectSignal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;
namespace Signals = Tovarin::Scripts::UIModule::ScreenFlow::Signals;

ShopItemPresenter::ShopItemPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<UserData::GameProgressDataController> progress,
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
    std::shared_ptr<Inventory> inventory)
    : BaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
      gameProgressDataController(std::move(progress)),
      skeletonSkinService(std::move(skinService)),
      featureInventoryDataControllerData(std::move(inventory)) {}

// The signal handlers capture a raw this, so they must be removed before the object goes.
ShopItemPresenter::~ShopItemPresenter() {
    Unsubscribe();
}

// Emptying the list makes a second call do nothing, so rebinding, Dispose and the destructor can
// each call this.
void ShopItemPresenter::Unsubscribe() {
    for (auto& token : tokens_) SignalBus->TryUnsubscribe(token);
    tokens_.clear();
}

void ShopItemPresenter::BindData(ShopItemModelPtr bound) {
    model = std::move(bound);
    BaseItemPresenterTemplate::BindData(model);
    // A recycled cell is bound repeatedly. Without dropping the old tokens, one signal would run
    // each handler once for every earlier binding.
    Unsubscribe();
    tokens_.push_back(SignalBus->Subscribe<ShopItemInteractSignal>(
        [this](const ShopItemInteractSignal&) { Deselect(); }));
    tokens_.push_back(SignalBus->Subscribe<Signals::ScreenCloseSignal>(
        [this](const Signals::ScreenCloseSignal&) { Reload(); }));
    ShopItemView* view = View();
    // A cell without a reward leaves here already subscribed. Its handlers cope with that:
    // Deselect touches only the border and Reload checks the reward itself.
    if (!view || !model || !model->Reward) return;
    const std::string& id = model->Reward->GetRewardId();
    std::vector<std::string> skins{"face/face1"};
    for (auto& path : Gameplay::Skin::SplitSkinPaths(id)) skins.push_back(std::move(path));
    // Clears the border left by the previous model before the worn skin is picked; in the reverse
    // order the worn cell would lose its mark.
    Deselect();
    if (gameProgressDataController->PlayerCurrentSkin() == id) Select();
    if (auto* skeleton = view->skeletonGraphic.Get())
        skeletonSkinService->SetupSkins(skeleton, skins);
    SetButtonStatus(GetUnlockedStatus());
    if (auto* button = view->featureButtonView.Get()) {
        auto record = std::make_shared<FeatureButtonModel>();
        record->ButtonName = "purchase_" + id;
        record->ButtonStatus = model->Enable ? ButtonStatus::On : ButtonStatus::Off;
        record->ScreenViewName = view->GetGameObject()->Name();
        std::weak_ptr<ShopItemModel> tapped = model;
        // The cell may show another skin by the time of the tap: act only for the model bound.
        button->InitButtonEvent(
            [this, tapped](const auto&) {
                // The expired test matters because a dead weak pointer locks to null, which would
                // equal the model of a cell now bound to nothing.
                if (!tapped.expired() && tapped.lock() == model) OnSelected();
            },
            std::move(record));
    }
}

void ShopItemPresenter::Dispose() {
    Unsubscribe();
    BaseItemPresenterTemplate::Dispose();
}

// Needs a model with a reward, as both are dereferenced unchecked. The lock is tested first, so a
// Locked item reads Locked even when its skin is worn. Skins are compared as whole text: with
// "hat/a,shirt/b" worn, a RewardId of "shirt/b,hat/a" gives Unequipped.
UnlockedStatus ShopItemPresenter::GetUnlockedStatus() const {
    const std::string& id = model->Reward->GetRewardId();
    auto item = featureInventoryDataControllerData->GetItemData(id, Inventory::Status::Locked);
    if (item->CurrentStatus == Inventory::Status::Locked) return UnlockedStatus::Locked;
    return gameProgressDataController->PlayerCurrentSkin() == id ? UnlockedStatus::Equipped
                                                                 : UnlockedStatus::Unequipped;
}

// The switch settles sprite, text and fade before a widget is touched, so a bad value throws
// without leaving the cell half changed. The fade layer is written for every status, since a
// recycled cell may still show it from a locked skin.
void ShopItemPresenter::SetButtonStatus(UnlockedStatus unlockedStatus) {
    ShopItemView* view = View();
    if (!view) return;
    std::string sprite;
    std::string text;
    bool faded = false;
    switch (unlockedStatus) {
        case UnlockedStatus::Locked:
            sprite = view->yellowStatusBar;
            text = "Unlock";
            faded = true;
            break;
        case UnlockedStatus::Unequipped:
            sprite = view->greenStatusBar;
            text = "Equip";
            break;
        case UnlockedStatus::Equipped:
            sprite = view->greyStatusBar;
            text = "Equipped";
            break;
        default:
            throw Platform::OutOfRangeError("unlockedStatus");
    }
    // A view with no sprite key for this status keeps its old bar image, while the text and the
    // fade still change.
    if (auto* bar = view->statusBar.Get(); bar && !sprite.empty()) bar->SetSpriteKey(sprite);
    if (auto* label = view->statusBarText.Get()) label->SetText(text);
    if (auto* fade = view->fadeLayer.Get()) fade->GetGameObject()->SetActive(faded);
}

void ShopItemPresenter::Select() {
    selected_ = true;
    if (ShopItemView* view = View())
        if (auto* image = view->border.Get(); image && !view->pickedBorder.empty())
            image->SetSpriteKey(view->pickedBorder);
    // The worn skin may have just changed, so the status is worked out again here rather than
    // taken from the signal.
    if (model && model->Reward) SetButtonStatus(GetUnlockedStatus());
}

void ShopItemPresenter::Deselect() {
    selected_ = false;
    if (ShopItemView* view = View())
        if (auto* image = view->border.Get(); image && !view->unpickedBorder.empty())
            image->SetSpriteKey(view->unpickedBorder);
}

// The order matters: this cell hears its own signal and deselects itself, so selecting first would
// be undone. For example, a tap on an "Equip" cell sends Unequipped, the shop stores this RewardId
// as worn, and Select then reads Equipped.
void ShopItemPresenter::OnSelected() {
    if (!model) return;
    auto keep = model;
    SignalBus->Fire(ShopItemInteractSignal{keep, GetUnlockedStatus()});
    Select();
}

// A closing popup may have changed ownership or the worn skin, hence the fresh lookup. The border
// is left alone.
void ShopItemPresenter::Reload() {
    if (model && model->Reward && View()) SetButtonStatus(GetUnlockedStatus());
}

// Registers only the text fields that hold sprite keys; the widget handles are bound by name in
// DeclareFields.
void ShopItemView::Register(Platform::Registry& registry) {
    registry.Add<ShopItemView>("ShopItemView", "Game.Scripts.UI.ShopItemView")
        .Base<Platform::Component>()
        .Field("greenStatusBar", &ShopItemView::greenStatusBar)
        .Field("greyStatusBar", &ShopItemView::greyStatusBar)
        .Field("yellowStatusBar", &ShopItemView::yellowStatusBar)
        .Field("pickedBorder", &ShopItemView::pickedBorder)
        .Field("unpickedBorder", &ShopItemView::unpickedBorder);
}

RP_REGISTER_CLASS(Game, ShopItemView)

void ShopAdapter::Register(Platform::Registry& registry) {
    registry.Add<ShopAdapter>("ShopAdapter", "Game.Scripts.UI.ShopAdapter")
        .Base<Platform::RecyclingGridView>();
    Platform::PrefabReferences::Register<ShopAdapter>("ShopAdapter");
}

RP_REGISTER_CLASS(Game, ShopAdapter)

}  // namespace Game::Scripts::UI

RP_REGISTRATION(Game, ShopItemInteractSignal) {
    namespace UI = Game::Scripts::UI;
    registry
        .Add<UI::ShopItemInteractSignal>("ShopItemInteractSignal",
                                         "Game.Scripts.UI.ShopItemInteractSignal")
        .Meta(Platform::ProjectSignal::Of<UI::ShopItemInteractSignal>());
}
