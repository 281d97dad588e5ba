/*
 * Runs the skin shop screen: it builds the list of cells, previews the tapped skin, and changes
 * the worn skin or opens the confirm popup. BindData leads to BindShop, which fills the grid, then
 * subscribes to cell taps, wires the home button and shows the worn skin. From then on
 * ShopItemInteractSignal drives OnItemInteract, which checks the tapped model against the list
 * BindShop built. ShopGameplayPresenter shares all of this, but stops time before binding and
 * reloads the scene on home instead of closing the view.
 */
#include "game/Scripts/UI/Shop/ShopPresenter.h"

#include <exception>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/Skin/SkinPaths.h"
#include "game/Scripts/MVP/ButtonWiring.h"
#include "game/Scripts/UI/Shop/ShopConfirmPopup.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::Rewards::RewardRecord;

ShopPresenter::ShopPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                             std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue,
                             std::shared_ptr<ILogService> logger,
                             std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                             std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                             std::shared_ptr<Shop::ShopBlueprint> shop,
                             std::shared_ptr<Shop::FeatureTransactionService> transactions,
                             Platform::DiContainer& container,
                             std::shared_ptr<UserData::GameProgressDataController> progress,
                             std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
                             std::shared_ptr<Inventory> inventory)
    : BaseScreenPresenterTemplate(std::move(signalBus), std::move(queue), std::move(logger),
                                  std::move(screenManager), std::move(sceneDirector)),
      shopBlueprint(std::move(shop)),
      featureTransactionService(std::move(transactions)),
      diContainer(&container),
      gameProgressDataController(std::move(progress)),
      skeletonSkinService(std::move(skinService)),
      featureInventoryDataControllerData(std::move(inventory)) {}

// The flag drops so that a BindShop still waiting for the grid can see, when it resumes, that the
// presenter is gone.
ShopPresenter::~ShopPresenter() {
    *alive_ = false;
    Unsubscribe();
}

// interact_ holds a token only after BindShop has subscribed, which subscribed_ records; repeated
// calls do nothing.
void ShopPresenter::Unsubscribe() {
    if (subscribed_) SignalBus()->TryUnsubscribe(interact_);
    subscribed_ = false;
}

Platform::Task<> ShopPresenter::BindData() {
    return BindShop();
}

Platform::Task<> ShopPresenter::BindShop() {
    // A local copy, because after the wait below the members may no longer exist and the flag has
    // to be read without going through this.
    auto alive = alive_;
    // The list is rebuilt from nothing, so binding again does not double the cells.
    models.clear();
    for (const auto& [id, row] : *shopBlueprint) {
        auto deliverables = row->GetDeliverables();
        if (deliverables.empty()) {
            if (Logger) Logger->Warning("[Shop] row " + id + " delivers nothing");
            continue;
        }
        // The cell stands for the row's first deliverable only. OnItemInteract relies on the same
        // choice when it looks for the row again.
        models.push_back(std::make_shared<ShopItemModel>(ShopItemModel{deliverables.front()}));
    }
    // Owned items of these two categories get cells as well, with no shop row behind them. The
    // item's Id serves as RewardId, which is the key the cell later uses to look up its status and
    // compare the worn skin.
    for (const char* category : {"DailyReward", "UnlockLevel"})
        for (const auto& item : featureInventoryDataControllerData->GetAllItems(
                 std::string(category), Inventory::UnlockType::All, {}, {Inventory::Status::Owned}))
            models.push_back(std::make_shared<ShopItemModel>(
                ShopItemModel{std::make_shared<RewardRecord>(item->Id, "add_item", 1)}));

    ShopView* view = View();
    if (!view) co_return;
    if (ShopAdapter* adapter = view->shopAdapter.Get()) {
        // The handle lets the code notice after the wait that the grid has gone, which the raw
        // adapter pointer could not tell.
        Platform::Handle<ShopAdapter> grid(adapter);
        auto fill = adapter->InitItemAdapter(models, *diContainer);
        co_await fill;
        // The flag comes first: if the presenter is gone, nothing after this point may touch a
        // member.
        if (!*alive || !grid.Get()) co_return;
    }
    // Binding again would otherwise leave two subscriptions, and each tap would be handled twice.
    Unsubscribe();
    interact_ = SignalBus()->Subscribe<ShopItemInteractSignal>(
        [this](const ShopItemInteractSignal& signal) { OnItemInteract(signal); });
    subscribed_ = true;
    // Fetched again, as the view read before the wait may have gone meanwhile.
    if ((view = View())) {
        MVP::WireButton(view->buttonHome.Get(), view->GetGameObject()->Name(), ButtonStatus::On,
                        view->GetGameObject()->Name(), Self(), [this] { OnButtonHomeClick(); });
    }
    RefreshGrid();
    skins = Gameplay::Skin::SplitSkinPaths(gameProgressDataController->PlayerCurrentSkin());
    skins.push_back("face/face1");
    ShowPreview();
}

// Shows skins as it stands, so callers fill that list first.
void ShopPresenter::ShowPreview() {
    if (ShopView* view = View())
        if (auto* skeleton = view->skeletonGraphic.Get())
            skeletonSkinService->SetupSkins(skeleton, skins);
}

void ShopPresenter::RefreshGrid() {
    if (ShopView* view = View())
        if (ShopAdapter* adapter = view->shopAdapter.Get()) adapter->ForceUpdateFullVisibleItems();
}

void ShopPresenter::Dispose() {
    Unsubscribe();
    BaseScreenPresenterTemplate::Dispose();
}

void ShopPresenter::OnButtonHomeClick() {
    CloseView();
}

// The signal is project-wide, so it can also come from a cell this shop did not create. The
// preview follows any signal with a reward, but only a model from this shop's list can change the
// worn skin or open the popup.
void ShopPresenter::OnItemInteract(const ShopItemInteractSignal& signal) {
    if (!signal.Model || !signal.Model->Reward) return;
    const std::string id = signal.Model->Reward->GetRewardId();
    skins = {"face/face1"};
    for (auto& path : Gameplay::Skin::SplitSkinPaths(id)) skins.push_back(std::move(path));
    ShowPreview();
    bool ours = false;
    // Compares pointers, not RewardIds, so an equal skin listed elsewhere does not count as this
    // shop's cell.
    for (const auto& model : models)
        if (model == signal.Model) {
            ours = true;
            break;
        }
    if (ours) {
        // The status is the one from the moment of the tap. A tap on the worn skin takes it off,
        // back to the default; a tap on an owned one wears it.
        switch (signal.UnlockedStatus) {
            case UnlockedStatus::Equipped:
                gameProgressDataController->SetPlayerCurrentSkin(Gameplay::Skin::kDefaultSkin);
                break;
            case UnlockedStatus::Unequipped:
                gameProgressDataController->SetPlayerCurrentSkin(id);
                break;
            case UnlockedStatus::Locked: {
                // The model keeps no link to its row, so the row is found by its first
                // deliverable's RewardId. If several rows sell the same skin, the first one met is
                // used.
                std::shared_ptr<Shop::ShopRecord> record;
                for (const auto& [rowId, row] : *shopBlueprint) {
                    auto deliverables = row->GetDeliverables();
                    if (!deliverables.empty() && deliverables.front()->GetRewardId() == id) {
                        record = row;
                        break;
                    }
                }
                // A cell built from the inventory may match no row; if it reads Locked, the tap
                // ends in the warning.
                if (record)
                    OpenScreen<ShopConfirmPopupPresenter>(ShopConfirmPopupModel{record}).Forget();
                else if (Logger)
                    Logger->Warning("[Shop] no shop row sells " + id);
                break;
            }
        }
    }
    // For a locked skin this runs without waiting for the player's answer in the popup. The cells
    // pick up the outcome later, through their own Reload when a screen closes.
    RefreshGrid();
}

Platform::Task<> ShopGameplayPresenter::BindData() {
    // Set before BindShop, so whatever runs on scaled time also stands still while the grid is
    // filling.
    Platform::Time::SetTimeScale(0);
    return BindShop();
}

void ShopGameplayPresenter::OnButtonHomeClick() {
    ReloadCurrentScene().Forget();
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, ShopView) {
    auto view = registry.Add<UI::ShopView>("ShopView", "Game.Scripts.UI.ShopView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, ShopPresenter) {
    registry.Add<UI::ShopPresenter>("ShopPresenter", "Game.Scripts.UI.ShopPresenter")
        .Meta(P::ScreenInfoAttribute("ShopView"));
}

// Uses the same "ShopView" as ShopPresenter, so a change to that view affects both screens.
RP_REGISTRATION(Game, ShopGameplayPresenter) {
    registry
        .Add<UI::ShopGameplayPresenter>("ShopGameplayPresenter",
                                        "Game.Scripts.UI.ShopGameplayPresenter")
        .Base<UI::ShopPresenter>()
        .Meta(P::ScreenInfoAttribute("ShopView"));
}
