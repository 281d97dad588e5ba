// The skin shop in the program: from the home screen and over a running level, its cells' states,
// equipping, and buying through the confirm and reward popups.
#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UI/Shop/ShopConfirmPopup.h"
#include "game/Scripts/UI/Shop/ShopPresenter.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"

namespace ShellTest {
namespace {

using Game::Scripts::UI::MainScreenPresenter;
using Game::Scripts::UI::ShopConfirmPopupPresenter;
using Game::Scripts::UI::ShopGameplayPresenter;
using Game::Scripts::UI::ShopItemPresenter;
using Game::Scripts::UI::ShopPresenter;
using Game::Scripts::UI::UnlockedStatus;
using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
using Status = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

// Drives the shop by taps and checks three places that have to agree: the inventory, which knows
// what is owned and how many coins there are, the progress data, which holds the text of the worn
// skin, and the labels on the cells. A skin's id is its part paths joined by commas, and the same
// text serves as reward id and as worn skin. Tests that need an owned or worn skin set it before
// the shop opens. A purchase goes from the cell to the confirm popup and on to the reward popup,
// where it is pending until paid or refused.
const std::string kClassic = "body/normal,head/head";
const std::string kFrost = "body/normal,head_ice2";
const std::string kBlaze = "body/normal,head_burning";
const std::string kIcicle = "body/normal,head_ice";
const std::string kInferno = "body/normal,head_burning2";

class SkinShopTest : public ShellFixture {
protected:
    void Home() {
        auto load = Get<SceneDirector>()->LoadSingleSceneAsync("1.MainScene");
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        load.GetResult();
        ASSERT_TRUE(RunUntil([&] {
            auto* home = Top<MainScreenPresenter>();
            return home && home->ScreenView();
        }));
        Frames(20);
    }
    // Waits for a real first cell and not just the shop, since the tests go on to read and tap
    // cells. P is the kind of shop the tap should open; the wait is the same for the one at home
    // and the one over a level.
    template <class P>
    P* OpenShop(const std::function<void()>& tap) {
        tap();
        EXPECT_TRUE(RunUntil([&] {
            auto* shop = Top<P>();
            return shop && shop->ScreenView() && !Cells().empty() && Cells()[0];
        }));
        Frames(20);
        return Top<P>();
    }
    ShopPresenter* ShopFromHome() {
        Home();
        return OpenShop<ShopPresenter>([&] {
            Tap(CenterOf(Top<MainScreenPresenter>()->View()->GetGameObject(),
                         "Content/Buttons/shopHolder/shop"));
        });
    }
    ShopPresenter* Shop() { return Top<ShopPresenter>(); }
    std::vector<std::shared_ptr<ShopItemPresenter>> Cells() {
        // Finds the shop over a level too, as OpenShop relies on this for both kinds. With a popup
        // on top there is no shop here and the list is empty.
        auto* shop = Top<ShopPresenter>();
        if (!shop || !shop->View() || !shop->View()->shopAdapter) return {};
        return shop->View()->shopAdapter->GetPresenters();
    }
    std::shared_ptr<ShopItemPresenter> Cell(const std::string& id) {
        // An entry can be null while its cell isn't made yet, so it is passed over. Ids are
        // matched as whole text: kIcicle is the beginning of kFrost, and a search for a part would
        // mix them up.
        for (auto& cell : Cells())
            if (cell && cell->Model()->Reward->GetRewardId() == id) return cell;
        // A missing cell is reported here. The null that follows gives Label an empty text and
        // ends TapCell.
        ADD_FAILURE() << "no cell for " << id;
        return nullptr;
    }
    std::string Label(const std::string& id) {
        auto cell = Cell(id);
        return cell ? cell->View()->statusBarText->GetText() : "";
    }
    void TapCell(const std::string& id) {
        auto cell = Cell(id);
        ASSERT_NE(cell, nullptr);
        Tap(CenterOf(cell->View()->GetGameObject(), "Offset/featureButtonView"));
    }
    std::shared_ptr<Inventory> Items() { return Get<Inventory>(); }
    std::shared_ptr<Game::Scripts::UserData::GameProgressDataController> Progress() {
        return Get<Game::Scripts::UserData::GameProgressDataController>();
    }
    void Own(const std::string& id) { Items()->UpdateStatusItemData(id, Inventory::Status::Owned); }
    bool Owned(const std::string& id) {
        return Items()->GetItemData(id, Inventory::Status::Locked)->CurrentStatus !=
               Inventory::Status::Locked;
    }
    // Adds to the balance rather than setting it. The tests compare exact totals, so they count on
    // starting at 0 coins.
    void Coins(int n) {
        auto add = Items()->AddCurrency(n, "Coin");
        ASSERT_TRUE(RunUntil([&] { return add.IsCompleted(); }));
    }
    // Confirm on the confirm popup of a locked cell: the reward popup opens with the purchase.
    void Buy(const std::string& id) {
        TapCell(id);
        ASSERT_TRUE(RunUntil([&] { return Top<ShopConfirmPopupPresenter>() != nullptr; }));
        Frames(20);
        auto* confirm = Top<ShopConfirmPopupPresenter>();
        // The method ends with this tap, because a coin purchase and an ad purchase take different
        // times to settle; the caller waits for the outcome it expects.
        Tap(CenterOf(confirm->View()->GetGameObject(), "Panel/confirmButtonHolder/confirmButton"));
    }
};

TEST_F(SkinShopTest, TheShopListsTheTableRowsThenTheOwnedRewardSkinsWithTheirStates) {
    Own(kFrost);
    auto* shop = ShopFromHome();
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> ids;
    for (const auto& model : shop->models) ids.push_back(model->Reward->GetRewardId());
    // Three ids are the table's rows in its order; the last two are owned skins. The classic one
    // is there without a call to Own, as it is owned from the start.
    EXPECT_EQ(ids, (std::vector<std::string>{kBlaze, kIcicle, kInferno, kFrost, kClassic}));
    EXPECT_EQ(Label(kBlaze), "Unlock");
    EXPECT_EQ(Label(kFrost), "Equip");
    EXPECT_EQ(Label(kClassic), "Equipped");
    EXPECT_TRUE(Cell(kBlaze)->View()->fadeLayer->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Cell(kFrost)->View()->fadeLayer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Cell(kClassic)->Selected()) << "the worn skin's cell is picked";

    auto image = Screenshot("shop.png");
    // Offsets are in pixels from the middle of the cell's button, with y growing downward: for a
    // button centred at (100, 300), dx -58 and dy 64 read the pixel (42, 364).
    auto pixel = [&](const std::string& id, float dx, float dy) {
        auto at = CenterOf(Cell(id)->View()->GetGameObject(), "Offset/featureButtonView");
        return image->GetPixel(int(at.x + dx), int(at.y + dy));
    };
    // The status bars (yellow, green, grey) left of their labels, the blue header.
    auto locked = pixel(kBlaze, -58, 64);
    EXPECT_TRUE(locked.r > 230 && locked.g > 170 && locked.b < 90)
        << int(locked.r) << "," << int(locked.g) << "," << int(locked.b);
    auto owned = pixel(kFrost, -58, 64);
    EXPECT_TRUE(owned.g > 170 && owned.r < 110) << int(owned.r) << "," << int(owned.g);
    auto worn = pixel(kClassic, -58, 64);
    // Red from 112 to 134 lies between the green bar's limit of below 110 and the yellow bar's of
    // above 230, so the three states can't be confused.
    EXPECT_TRUE(std::abs(worn.r - 123) < 12 && std::abs(worn.b - 151) < 12)
        << int(worn.r) << "," << int(worn.g) << "," << int(worn.b);
    auto header = image->GetPixel(400, 20);
    EXPECT_TRUE(std::abs(header.r - 59) < 10 && std::abs(header.b - 214) < 10);
}

TEST_F(SkinShopTest, TappingTheEquippedCellPutsTheDefaultBackAndAnOwnedOneWearsIt) {
    Own(kFrost);
    Progress()->SetPlayerCurrentSkin(kFrost);
    ASSERT_NE(ShopFromHome(), nullptr);
    EXPECT_EQ(Label(kFrost), "Equipped");
    TapCell(kFrost);
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), "body/normal,head/head");
    EXPECT_EQ(Label(kFrost), "Equip");
    EXPECT_EQ(Label(kClassic), "Equipped");
    EXPECT_TRUE(Cell(kFrost)->Selected()) << "the tapped cell is picked";
    EXPECT_TRUE(Cell(kClassic)->Selected()) << "and the refresh picks the worn one";
    EXPECT_FALSE(Cell(kBlaze)->Selected());
    // The id is cut at its comma into body/normal and head_ice2, and a face comes before them. The
    // preview follows the tap, although the classic skin is the one worn at this point.
    EXPECT_EQ(Shop()->skins, (std::vector<std::string>{"face/face1", "body/normal", "head_ice2"}))
        << "the preview shows the tapped skin";

    TapCell(kFrost);
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kFrost);
    EXPECT_EQ(Label(kFrost), "Equipped");
    EXPECT_EQ(Label(kClassic), "Equip");
    // Only an exact text is worn: the same paths in another order are another skin.
    Progress()->SetPlayerCurrentSkin("head_ice2,body/normal");
    Shop()->RefreshGrid();
    EXPECT_EQ(Label(kFrost), "Equip");
}

TEST_F(SkinShopTest, ACoinPurchaseThenEquipIsStillWornAfterARestart) {
    // The flag has to be set before Restart, so that the program comes up with a store that
    // outlives the second restart below.
    memoryStore = false;
    Restart();
    Coins(250);
    ASSERT_NE(ShopFromHome(), nullptr);
    Buy(kBlaze);
    ASSERT_TRUE(RunUntil([&] { return Top<GUI::ClaimRewardPopupPresenter>() != nullptr; }));
    auto* reward = Top<GUI::ClaimRewardPopupPresenter>();
    // Equip does nothing while the claim is pending, so the payment must be through before the tap
    // below.
    ASSERT_TRUE(RunUntil([&] { return !reward->ClaimPending(); }));
    Frames(20);
    EXPECT_TRUE(Owned(kBlaze));
    // 250 coins less the price of 100.
    EXPECT_EQ(Items()->GetCurrencyValue("Coin"), 150);
    Screenshot("shop-reward-after-purchase.png");
    Tap(CenterOf(reward->View()->GetGameObject(), "Panel/equipButtonHolder/equipButton"));
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kBlaze);
    ASSERT_TRUE(RunUntil([&] { return Top<ShopPresenter>() != nullptr; }));
    Frames(20);
    EXPECT_EQ(Label(kBlaze), "Equipped") << "the cells show the purchase once the popups close";

    // Saving may run on over several frames. It has to be complete before the restart, or the
    // checks after it could read an older state.
    auto save = Get<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>()->SaveAll();
    ASSERT_TRUE(RunUntil([&] { return save.IsCompleted(); }));
    save.GetResult();
    // The popup and shop pointers from before belong to the old program and must not be used after
    // this. Progress and Items look their objects up anew.
    Restart();
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kBlaze);
    EXPECT_TRUE(Owned(kBlaze));
    EXPECT_EQ(Items()->GetCurrencyValue("Coin"), 150);
}

TEST_F(SkinShopTest, ARefusedPurchaseClosesTheRewardPopupAndWearsAndGrantsNothing) {
    Coins(40);  // the icicle costs 150
    ASSERT_NE(ShopFromHome(), nullptr);
    TapCell(kIcicle);
    ASSERT_TRUE(RunUntil([&] { return Top<ShopConfirmPopupPresenter>() != nullptr; }));
    Frames(20);
    auto picture = Screenshot("shop-confirm-popup.png");
    auto* confirm = Top<ShopConfirmPopupPresenter>();
    {
        // The orange header band over the dimmed shop, and the green confirm button.
        auto band = picture->GetPixel(100, 240);
        EXPECT_TRUE(band.r > 230 && band.g > 130 && band.g < 190 && band.b < 80)
            << int(band.r) << "," << int(band.g) << "," << int(band.b);
        auto at =
            CenterOf(confirm->View()->GetGameObject(), "Panel/confirmButtonHolder/confirmButton");
        auto button = picture->GetPixel(int(at.x) - 100, int(at.y) + 12);
        EXPECT_TRUE(button.g > 170 && button.r < 110 && button.b < 120)
            << int(button.r) << "," << int(button.g) << "," << int(button.b);
        // The same pixel is blue at about 214 in the open shop; below 150 means that the dim lies
        // over it.
        auto dimmed = picture->GetPixel(400, 20);
        EXPECT_LT(dimmed.b, 150) << "the shop's header lies under the popup's dim";
    }
    Tap(CenterOf(confirm->View()->GetGameObject(), "Panel/confirmButtonHolder/confirmButton"));
    // Asked for by type and not through Top, since the refusal can close the popup again before a
    // wait for the top screen would see it.
    auto reward = Screens()->GetScreen<GUI::ClaimRewardPopupPresenter>();
    ASSERT_TRUE(RunUntil([&] { return reward.IsCompleted(); }));
    auto popup = reward.GetResult();
    ASSERT_TRUE(RunUntil([&] { return popup->ScreenStatus() == Status::Closed; }))
        << "the refusal closes the reward popup";
    ASSERT_TRUE(RunUntil([&] { return Top<ShopConfirmPopupPresenter>() != nullptr; }))
        << "the confirm popup stays open under it";
    EXPECT_FALSE(Owned(kIcicle));
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kClassic);
    EXPECT_EQ(Items()->GetCurrencyValue("Coin"), 40);
    // No thanks goes back to the shop, the cell still locked.
    Frames(20);
    Tap(CenterOf(confirm->View()->GetGameObject(), "Panel/noThanksButton"));
    ASSERT_TRUE(RunUntil([&] { return Top<ShopPresenter>() != nullptr; }));
    EXPECT_EQ(Label(kIcicle), "Unlock");
}

TEST_F(SkinShopTest, EquipDoesNothingWhileAnAdPurchaseIsPending) {
    auto mediation = Get<ServiceImplementation::AdsServices::AppLovin::AppLovinAdsWrapper>();
    // An ad takes time to load. Without one ready the purchase could be refused, and the pending
    // state would not be reached.
    ASSERT_TRUE(RunUntil([&] { return mediation->IsRewardedAdReady("UnlockSkin"); }));
    ASSERT_NE(ShopFromHome(), nullptr);
    Buy(kInferno);  // paid with a rewarded ad, which plays for a few seconds
    ASSERT_TRUE(RunUntil([&] { return Top<GUI::ClaimRewardPopupPresenter>() != nullptr; }));
    auto* reward = Top<GUI::ClaimRewardPopupPresenter>();
    Frames(20);
    // Makes sure that the tap below falls into the waiting time; after a paid claim it would equip
    // the skin.
    ASSERT_TRUE(reward->ClaimPending());
    Tap(CenterOf(reward->View()->GetGameObject(), "Panel/equipButtonHolder/equipButton"));
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kClassic) << "nothing is worn before it is paid";
    EXPECT_EQ(reward->ScreenStatus(), Status::Opened);
    EXPECT_FALSE(Owned(kInferno));

    ASSERT_TRUE(RunUntil([&] { return !reward->ClaimPending(); }));
    EXPECT_TRUE(Owned(kInferno)) << "the ad was watched";
    Frames(20);
    Tap(CenterOf(reward->View()->GetGameObject(), "Panel/equipButtonHolder/equipButton"));
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), kInferno);
}

TEST_F(SkinShopTest, TheInGameShopStopsTimeAndLeavingItRestartsTheLevel) {
    PlayLevel("1");
    auto machine = Machine().get();
    auto* hud = Top<GUI::GameSceneUIPresenter>();
    ASSERT_NE(hud, nullptr);
    auto* shop = OpenShop<ShopGameplayPresenter>(
        [&] { Tap(CenterOf(hud->View()->GetGameObject(), "BottomBar/shopButton")); });
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Platform::Time::TimeScale(), 0);
    auto picture = Screenshot("shop-in-game.png");
    auto header = picture->GetPixel(400, 20);
    EXPECT_TRUE(std::abs(header.r - 59) < 10 && std::abs(header.b - 214) < 10)
        << "the shop covers the level";
    auto at = CenterOf(Cell(kBlaze)->View()->GetGameObject(), "Offset/featureButtonView");
    auto bar = picture->GetPixel(int(at.x) - 58, int(at.y) + 64);
    EXPECT_TRUE(bar.r > 230 && bar.g > 170 && bar.b < 90)
        << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
    // The path says home, but over a level this button leads back to the level.
    Tap(CenterOf(shop->View()->GetGameObject(), "Content/Header/buttonHomeHolder/buttonHome"));
    // Polls through the active scene's container because the old scene goes away during the
    // reload. A missing scene, container or machine just means not yet.
    ASSERT_TRUE(RunUntil([&] {
        auto* scene = host->App().Scenes().GetActiveScene();
        auto* c = scene && scene->Name() == "2.Gameplay" ? host->Project().SceneContainer(*scene)
                                                         : nullptr;
        auto m = c ? c->TryResolve<GS::GameStateMachine>() : nullptr;
        return m && m.get() != machine &&
               dynamic_cast<GS::PlayingState*>(m->CurrentFeatureGameState().get());
    })) << "the level plays again";
    EXPECT_EQ(Platform::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace ShellTest
