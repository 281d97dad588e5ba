// The reward, settings, rate and connection-lost popups in the program, over the home screen.
#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/UI/ConnectionLostPopup.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UI/RatePopupPresenter.h"
#include "game/Scripts/UI/SettingPopupPresenter.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/device/UrlOpener.h"

namespace ShellTest {
namespace {

using Game::Scripts::UI::ConnectionLostPopupPresenter;
using Game::Scripts::UI::MainScreenPresenter;
using Game::Scripts::UI::RatePopupPresenter;
using Game::Scripts::UI::SettingPopupPresenter;
using Platform::NetworkReachability;
using Vesperin::Scripts::Rewards::RewardRecord;
using Status = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

// Shared ground for the popup tests: it brings up the home screen, opens a popup over it and taps
// by path. The settings and connection tests build on it.
class ShellPopupsTest : public ShellFixture {
protected:
    // Reachability is a static setting of the device and outlives the host, so a test that ended
    // offline would hand its lost network to the next test in the process.
    void TearDown() override {
        Platform::Device::SetInternetReachability(
            NetworkReachability::ReachableViaLocalAreaNetwork);
        ShellFixture::TearDown();
    }
    // The scene load can complete before the home screen is on top with its view, so there are two
    // waits. A failed ASSERT in here returns from this helper only; the test itself goes on.
    void Home() {
        auto load = Get<SceneDirector>()->LoadSingleSceneAsync("1.MainScene");
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        load.GetResult();
        ASSERT_TRUE(RunUntil([&] {
            auto* home = Top<MainScreenPresenter>();
            return home && home->ScreenView();
        }));
        Frames(20);  // the home screen's opening animation
    }
    // For popups that take a model. The model arrives by value and is moved on, so a caller's own
    // copy stays usable, and what its callbacks capture must outlive the popup.
    template <class P, class M>
    std::shared_ptr<P> Open(M model) {
        auto open = Screens()->OpenScreen<P, M>(std::move(model));
        EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }));
        auto presenter = open.GetResult();
        Frames(20);  // the popup's opening animation
        return presenter;
    }
    // The same for a popup without a model, with the same wait for its opening animation.
    template <class P>
    std::shared_ptr<P> Open() {
        auto open = Screens()->OpenScreen<P>();
        EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }));
        auto presenter = open.GetResult();
        Frames(20);
        return presenter;
    }
    // Taps the centre of the object at a slash-separated path below `root`. The press goes through
    // screen coordinates, so the button has to be laid out and within reach of the pointer.
    void TapOn(Platform::GameObject* root, const std::string& path) { Tap(CenterOf(root, path)); }
    std::shared_ptr<Game::Scripts::UserData::GameProgressDataController> Progress() {
        return Get<Game::Scripts::UserData::GameProgressDataController>();
    }
    // The id is a comma-separated list of skin paths, as in "body/normal,head_ice2". No claim
    // callback is set here; a test that needs one adds OnClaim or OnClaimAsync.
    static GUI::ClaimRewardPopupModel Reward(const std::string& id) {
        GUI::ClaimRewardPopupModel model;
        model.rewards = std::make_shared<RewardRecord>(id, "add_item", 1);
        return model;
    }
    // Compares each channel by itself and ignores alpha. With the default tolerance a wanted 123
    // accepts 113 to 133.
    static bool Near(Platform::SpriteData::Rgba p, int r, int g, int b, int tolerance = 10) {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
               std::abs(p.b - b) <= tolerance;
    }
};

TEST_F(ShellPopupsTest, TheRewardPopupClaimsAsItOpensShowsTheHeadAndEquipWearsTheReward) {
    Home();
    int claimed = 0;
    auto model = Reward("body/normal,head_ice2");
    model.OnClaim = [&] { ++claimed; };
    auto popup = Open<GUI::ClaimRewardPopupPresenter>(model);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(claimed, 1) << "granted as the popup opens";
    auto* view = popup->View();
    auto skins = Get<Game::Scripts::Gameplay::Skin::SkeletonSkinService>()->GetCurrentSkins(
        view->skeletonGraphic.Get());
    std::vector<std::string> paths;
    for (const auto& [prefix, path] : skins) paths.push_back(path);
    // The reward names a body and a head, yet the preview wears the head and a face that the
    // reward does not name. The comparison also fixes the order in which the service lists them.
    EXPECT_EQ(paths, (std::vector<std::string>{"head_ice2", "face/face10"})) << "no body";

    auto image = Screenshot("reward-popup.png");
    // The violet header band, the white panel and the ice head's blue in the preview.
    auto header = image->GetPixel(270, 262);
    EXPECT_TRUE(Near(header, 123, 92, 255))
        << int(header.r) << "," << int(header.g) << "," << int(header.b);
    // Bounds instead of one exact colour, so the shade of the art may vary. The white panel would
    // fail on its red of 255, so a missing head is noticed.
    auto head = image->GetPixel(270, 440);
    EXPECT_TRUE(head.b > 200 && head.r < 170)
        << int(head.r) << "," << int(head.g) << "," << int(head.b);

    TapOn(view->GetGameObject(), "Panel/equipButtonHolder/equipButton");
    // Equip stores the reward's whole id, including the body that the preview leaves out.
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), "body/normal,head_ice2");
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
}

TEST_F(ShellPopupsTest, CloseLeavesTheWornSkin) {
    Home();
    // Taken before the popup opens, so the test holds for whatever skin a new player starts with.
    const std::string worn = Progress()->PlayerCurrentSkin();
    auto popup = Open<GUI::ClaimRewardPopupPresenter>(Reward("body/normal,head/head2"));
    ASSERT_NE(popup, nullptr);
    TapOn(popup->View()->GetGameObject(), "Panel/closeButtonHolder/closeButton");
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), worn);
}

// A claim that may be refused (a purchase): equip waits for its answer; a refusal closes the
// popup and nothing is worn; a grant lets equip wear it.
TEST_F(ShellPopupsTest, EquipWaitsForARefusableClaimAndARefusalClosesThePopup) {
    Home();
    const std::string worn = Progress()->PlayerCurrentSkin();
    const std::string equip = "Panel/equipButtonHolder/equipButton";
    // The refusal has to come first. It leaves the worn skin as it was, so `worn` still holds in
    // the second round; after a grant it would be out of date.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "granted" : "refused");
        // The test completes this task itself, so the claim stays pending for as long as it likes.
        // The callback captures the pointer by value and so keeps the source alive.
        auto source = std::make_shared<Platform::TaskCompletionSource<bool>>();
        auto model = Reward("body/normal,head/head2");
        model.OnClaimAsync = [source] { return source->GetTask(); };
        auto popup = Open<GUI::ClaimRewardPopupPresenter>(model);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->View(), nullptr);
        EXPECT_TRUE(popup->ClaimPending());
        TapOn(popup->View()->GetGameObject(), equip);
        EXPECT_EQ(Progress()->PlayerCurrentSkin(), worn) << "nothing worn while pending";
        EXPECT_EQ(popup->ScreenStatus(), Status::Opened);

        source->SetResult(answer);
        // Lets the popup take up the answer before its state is read.
        Frames(2);
        EXPECT_FALSE(popup->ClaimPending());
        if (!answer) {
            EXPECT_EQ(popup->ScreenStatus(), Status::Closed) << "a refusal closes it";
            EXPECT_EQ(Progress()->PlayerCurrentSkin(), worn);
            Frames(30);  // the closing animation
            continue;
        }
        // The tap made while the claim was pending is not remembered: the grant leaves the popup
        // open, and it takes a second tap to wear the reward.
        EXPECT_EQ(popup->ScreenStatus(), Status::Opened);
        ASSERT_NE(popup->View(), nullptr);
        TapOn(popup->View()->GetGameObject(), equip);
        EXPECT_EQ(Progress()->PlayerCurrentSkin(), "body/normal,head/head2");
        EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
    }
}

// Opens the settings popup by its real button and checks each switch in several places: the stored
// setting, the popup's button record and, for some, the label, the pixels or the haptic calls.
class SettingsTest : public ShellPopupsTest {
protected:
    // Gives null when the home screen is not up, so the caller's ASSERT reports it. Top yields a
    // plain pointer, so the presenter is fetched again through GetScreen to share ownership of it.
    std::shared_ptr<SettingPopupPresenter> OpenFromHome() {
        Home();
        auto* home = Top<MainScreenPresenter>();
        if (!home) return nullptr;
        Tap(CenterOf(home->View()->GetGameObject(), "Content/Buttons/settingHolder/setting"));
        EXPECT_TRUE(RunUntil([&] { return Top<SettingPopupPresenter>() != nullptr; }));
        Frames(40);  // the pop-in
        auto popup = Screens()->GetScreen<SettingPopupPresenter>();
        RunUntil([&] { return popup.IsCompleted(); });
        return popup.GetResult();
    }
    // Row "Music" with button "btnOnOffMusic" gives
    // "Panel/content/Music/btnOnOffMusicHolder/btnOnOffMusic". The two names are passed apart
    // because one cannot be derived from the other: the "Vibration" row holds
    // "btnOnOffVibrations".
    void Toggle(SettingPopupPresenter& popup, const std::string& row, const std::string& button) {
        TapOn(popup.View()->GetGameObject(),
              "Panel/content/" + row + "/" + button + "Holder/" + button);
    }
    std::shared_ptr<Vesperin::Scripts::Models::FeatureUserSettingDataControllerData> Settings() {
        return Get<Vesperin::Scripts::Models::FeatureUserSettingDataControllerData>();
    }
    // Requires the host to have registered the haptics service, as the result is dereferenced
    // directly.
    Platform::Haptics& Haptics() { return *host->App().Services().TryGet<Platform::Haptics>(); }
};

TEST_F(SettingsTest, TheHomeScreensSettingButtonOpensThePopupShowingEachSetting) {
    // Set before the popup opens, so the "off" label has to come from the stored value and not
    // from a tap. Sound keeps its default, which is on.
    Settings()->SetMusicValue(0);
    auto popup = OpenFromHome();
    ASSERT_NE(popup, nullptr);
    // The popup holds its button records weakly, so each read locks one. The record and the text
    // drawn in the view are checked separately.
    EXPECT_EQ(popup->btnMusic.lock()->ButtonName, "off");
    EXPECT_EQ(popup->btnMusic.lock()->ButtonStatus, Vesperin::Scripts::MVP::ButtonStatus::Off);
    EXPECT_EQ(popup->btnSound.lock()->ButtonName, "on");
    EXPECT_EQ(popup->View()->btnOnOffMusic->txtButtonName->GetText(), "off");
    auto image = Screenshot("settings-popup.png");
    // The blue header, the green "on" switch of the sound row, the grey "off" one of music.
    auto header = image->GetPixel(100, 255);
    EXPECT_TRUE(Near(header, 59, 130, 214))
        << int(header.r) << "," << int(header.g) << "," << int(header.b);
    // The two switches share x 335, with the music row at y 375 and the sound row 90 pixels lower.
    // A change to the popup's layout has to move these points too.
    auto sound = image->GetPixel(335, 465);
    EXPECT_TRUE(Near(sound, 76, 197, 82))
        << int(sound.r) << "," << int(sound.g) << "," << int(sound.b);
    auto music = image->GetPixel(335, 375);
    EXPECT_TRUE(Near(music, 169, 180, 192))
        << int(music.r) << "," << int(music.g) << "," << int(music.b);
}

TEST_F(SettingsTest, VibrationOnGivesOneLightHapticAndOffGivesNone) {
    auto popup = OpenFromHome();
    ASSERT_NE(popup, nullptr);
    // The test relies on vibration being on at first; otherwise the first tap would turn it on and
    // the order of the checks would be reversed.
    ASSERT_TRUE(Settings()->IsVibrationOn());
    // Drops whatever was recorded while the popup was being opened, so the single call counted
    // below belongs to the switch.
    Haptics().ClearCalls();
    Toggle(*popup, "Vibration", "btnOnOffVibrations");
    EXPECT_FALSE(Settings()->IsVibrationOn());
    EXPECT_TRUE(Haptics().Calls().empty()) << "turning it off is silent";
    EXPECT_EQ(popup->btnVibrations.lock()->ButtonName, "off");
    Toggle(*popup, "Vibration", "btnOnOffVibrations");
    EXPECT_TRUE(Settings()->IsVibrationOn());
    ASSERT_EQ(Haptics().Calls().size(), 1u);
    EXPECT_EQ(
        Haptics().Calls()[0].preset,
        static_cast<int>(Vesperin::Scripts::Services::IFeatureVibrationPresetType::LightImpact));
    EXPECT_EQ(popup->btnVibrations.lock()->ButtonName, "on");
}

TEST_F(SettingsTest, TogglingMusicOrSoundTwiceRestoresTheSettingAndItsLabel) {
    auto popup = OpenFromHome();
    ASSERT_NE(popup, nullptr);
    auto settings = Settings();
    // Both tuples must have the same type to form one list, hence the explicit strings and
    // std::function: two bare lambdas would differ in type. The lambdas read the setting live, and
    // `record` is the popup's own record, updated in place.
    for (auto [row, button, on, record] :
         {std::tuple{std::string("Music"), std::string("btnOnOffMusic"),
                     std::function<bool()>([&] { return settings->IsMusicOn(); }),
                     popup->btnMusic.lock()},
          std::tuple{std::string("Sound"), std::string("btnOnOffSound"),
                     std::function<bool()>([&] { return settings->IsSoundOn(); }),
                     popup->btnSound.lock()}}) {
        SCOPED_TRACE(row);
        // Each check compares with the starting state, so the test holds whether the setting
        // begins on or off.
        const bool before = on();
        const std::string label = record->ButtonName;
        Toggle(*popup, row, button);
        EXPECT_NE(on(), before);
        EXPECT_NE(record->ButtonName, label);
        Toggle(*popup, row, button);
        EXPECT_EQ(on(), before);
        EXPECT_EQ(record->ButtonName, label);
        EXPECT_EQ(record->ButtonStatus, before ? Vesperin::Scripts::MVP::ButtonStatus::On
                                               : Vesperin::Scripts::MVP::ButtonStatus::Off);
    }
}

TEST_F(SettingsTest, CloseAsksForTheInterstitialThenClosesAtOnce) {
    auto popup = OpenFromHome();
    ASSERT_NE(popup, nullptr);
    TapOn(popup->View()->GetGameObject(), "Panel/content/btnCloseSettingHolder/btnCloseSetting");
    // No ad network here: the ad step ends at once and the popup closes in the same frame.
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
    // Closing the popup must bring the home screen back to the top, which may take a few more
    // frames.
    EXPECT_TRUE(RunUntil([&] { return Top<MainScreenPresenter>() != nullptr; }));
}

TEST_F(ShellPopupsTest, RateOpensTheStorePageAndNeverAsksAgainWhileLaterOnlyCloses) {
    Home();
    auto popup = Open<RatePopupPresenter>();
    ASSERT_NE(popup, nullptr);
    Screenshot("rate-popup.png");
    auto* opener = host->App().Services().TryGet<Platform::UrlOpener>();
    ASSERT_NE(opener, nullptr);
    // Later is tried first, while the player's data is untouched. Once the rate button has set the
    // flag, a wrong write by Later could no longer be seen.
    TapOn(popup->View()->GetGameObject(), "Panel/rateTable/btnLater");
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
    EXPECT_TRUE(opener->Opened().empty());
    EXPECT_FALSE(Progress()->Data->IsNeverRatePopup);
    Frames(30);

    popup = Open<RatePopupPresenter>();
    TapOn(popup->View()->GetGameObject(), "Panel/rateTable/btnRateHolder/btnRate");
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed);
    // The opener keeps a list of the pages it was asked for, so this also proves that one tap asks
    // for the store page exactly once.
    EXPECT_EQ(opener->Opened(),
              (std::vector<std::string>{Game::Scripts::Gameplay::GameConstants::GGStoreURL}));
    EXPECT_TRUE(Progress()->Data->IsNeverRatePopup) << "recorded although no page could open";
}

// Drives the internet check by faking the device's reachability. `checkOpenConnection` is true
// from the time a loss has opened the popup until a check finds the network again.
class ConnectionTest : public ShellPopupsTest {
protected:
    // On means carrier data here, while TearDown restores a local network; the service has to
    // treat either as connected.
    void Network(bool on) {
        Platform::Device::SetInternetReachability(
            on ? NetworkReachability::ReachableViaCarrierDataNetwork
               : NetworkReachability::NotReachable);
    }
    std::shared_ptr<Game::Scripts::UI::CheckInternetService> Service() {
        return Get<Game::Scripts::UI::CheckInternetService>();
    }
    // The next check, without waiting out the interval.
    void NextCheck() {
        // With the timer already at the full interval, the next frame makes the check. A popup it
        // opens still needs more frames to load, so callers wait for PopupShown after a loss.
        Service()->timer = Game::Scripts::UI::CheckInternetService::CheckInterval;
        Frames(1);
    }
    // The service may have no popup, or may still hold one that has been closed, so both the
    // pointer and the status are looked at.
    bool PopupShown() {
        auto popup = Service()->Popup();
        return popup && popup->ScreenStatus() == Status::Opened;
    }
};

TEST_F(ConnectionTest, ALostNetworkShowsThePopupWithinFiveSecondsAndItClosesWhenItIsBack) {
    Home();
    Network(false);
    // This one time the interval is really waited out, with 0.1 seconds to spare, which covers the
    // timer that NextCheck skips. The wait after it leaves room for the popup to load.
    Seconds(5.1);
    ASSERT_TRUE(RunUntil([&] { return PopupShown(); }));
    EXPECT_NE(Top<ConnectionLostPopupPresenter>(), nullptr);
    EXPECT_EQ(Top<ConnectionLostPopupPresenter>()->View()->Canvas->SortingLayerName(), "UI");
    Frames(20);
    Screenshot("connection-lost-popup.png");
    // Held here so that the status can be read after the close, even if the service lets go of its
    // popup.
    auto popup = Service()->Popup();

    Network(true);
    NextCheck();
    EXPECT_EQ(popup->ScreenStatus(), Status::Closed) << "closed at the next check";
    EXPECT_FALSE(Service()->checkOpenConnection);
    Frames(30);

    // A second loss opens it again; closed by the player, it stays closed while the loss lasts.
    Network(false);
    NextCheck();
    ASSERT_TRUE(RunUntil([&] { return PopupShown(); }));
    Frames(20);
    Service()->Popup()->CloseView();
    // Two checks with the network still down. The frames after them give a popup opened by mistake
    // the time to appear before the test looks for it.
    NextCheck();
    NextCheck();
    Frames(30);
    EXPECT_FALSE(PopupShown());
    // Still set, although the popup is closed: this is what keeps the same loss from opening it
    // again.
    EXPECT_TRUE(Service()->checkOpenConnection);
}

TEST_F(ConnectionTest, APopupThatWentWithItsSceneIsLeftAloneWhenTheNetworkComesBack) {
    Home();
    Network(false);
    NextCheck();
    ASSERT_TRUE(RunUntil([&] { return PopupShown(); }));
    // Weak, so the test does not itself keep the presenter alive past its scene.
    std::weak_ptr<ConnectionLostPopupPresenter> before = Service()->Popup();

    PlayLevel("1");  // the popup's view goes with the main scene
    EXPECT_EQ(Service()->Popup(), nullptr);
    Network(true);
    NextCheck();
    // The flag is cleared even though there was no popup left to close, so a later loss can open a
    // new one.
    EXPECT_FALSE(Service()->checkOpenConnection);
    EXPECT_NE(Top<GUI::GameSceneUIPresenter>(), nullptr);
    // Either outcome is accepted: the presenter is gone, or something still holds it but it no
    // longer counts as opened.
    if (auto popup = before.lock()) {
        EXPECT_NE(popup->ScreenStatus(), Status::Opened);
    }
}

}  // namespace
}  // namespace ShellTest
