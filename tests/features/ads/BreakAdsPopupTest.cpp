// The break-ads popup on the framework host with the off-screen renderer and the real content:
// the policy opens it before an interstitial, the ad is handed over half a second of unscaled
// time after it is open, and it closes itself at the ad's display or after 2 s of game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/BreakAds/FeatureBreakAdsPopupPresenter.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/host/EngineHost.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"
#include "tests/features/ads/AdTestServices.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace {

using namespace Core::AdsServices;
using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::FireBaseRemoteConfig;
namespace Managers = Tovarin::Scripts::UIModule::ScreenFlow::Managers;
using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using Vesperin::Scripts::Services::FeatureAdsServices;
using Vesperin::Scripts::Services::BreakAds::FeatureBreakAdsPopupPresenter;
using Vesperin::Scripts::Services::BreakAds::FeatureBreakAdsViewHelper;

// Runs a whole engine host for each test: SetUp installs the policy with break ads on, loads the
// user data and the UIFlowTest scene by running frames, and only then hands the bus, the policy
// and the screen manager to the test. The ad service only records shows, so the tests play the
// network's part by firing its signals on the bus. Two clocks matter throughout: the hand-over of
// the ad runs on unscaled time, the popup's own closing on game time, and SetTimeScale(0) holds
// the second still while the first goes on.
class BreakAdsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.offscreen = true;
        options.classLists.push_back(Vesperin::Scripts::RegisterFeatureClasses);
        // This lambda and the subscriptions below capture the fixture, so the host must not
        // outlive it.
        options.installers.push_back([this](Platform::DiContainer& c) {
            Vesperin::Scripts::Installers::FeatureSignalInstaller::Install(c);
            Vesperin::Scripts::LocalData::FeatureLocalDataInstaller::Install(c);
            AdSignalInstaller::Install(c);
            ServiceImplementation::IAPServices::IapInstaller::Install(c);
            Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(c);
            auto setting = std::make_shared<RemoteConfigSetting>();
            setting->OnEnable();
            c.Bind<RemoteConfigSetting>().FromInstance(setting);
            c.Bind<IRemoteConfig, DummyRemoteConfig>().AsCached();
            c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
            // The fixture keeps the same settings object that the container hands out, with break
            // ads switched on before the policy can read it. With the flag off the policy would
            // hand the ad over inside ShowInterstitialAd and no popup would open.
            settings = std::make_shared<ThirdPartiesConfig>();
            settings->mAdvertisingSettings.enableBreakAds = true;
            c.Bind<ThirdPartiesConfig>().FromInstance(settings);
            c.Bind<IAdServices, FeatureAdsTest::ScriptedAdService>().FromInstance(ads);
            c.Bind<FeatureBreakAdsViewHelper>().AsTransient();
            c.BindInterfacesAndSelfTo<FeatureAdsServices>().AsCached();
        });
        host = std::make_unique<Platform::EngineHost>(
            Tovarin::Scripts::FrameworkHostOptions(std::move(options)));
        // Registered before LoadSingleSceneAsync asks for the scene by this name; the screen flow
        // needs the canvas found among that scene's root objects.
        host->Project().RegisterSceneInstaller(
            "UIFlowTest", [](Platform::DiContainer& c, Platform::Scene& scene) {
                Managers::RootUICanvas* canvas = nullptr;
                // The first root object with a RootUICanvas is used; the pointer stays null when
                // no root has one.
                for (auto* root : scene.GetRootGameObjects())
                    if (!canvas) canvas = root->GetComponent<Managers::RootUICanvas>();
                Managers::BaseSceneInstaller(canvas).InstallBindings(c);
            });
        host->Start();
        Platform::PrefabLibrary::Default().SetCatalog(host->Catalog());
        auto& c = host->Container();
        // The level table is filled by hand from the test data before the user data starts
        // loading.
        c.Resolve<Vesperin::Scripts::Blueprints::FeatureLevelBlueprint>()->Deserialize(
            FeatureDataTest::Tables().level);
        auto data =
            c.Resolve<Vesperin::Scripts::LocalData::FeatureUserDataManager>()->LoadUserData();
        // The load finishes across frames, so the fixture has to run them while it waits. ASSERT
        // stops SetUp here on a timeout, since the steps below build on loaded data.
        ASSERT_TRUE(RunUntil([&] { return data.IsCompleted(); }));
        auto load = c.Resolve<Managers::SceneDirector>()->LoadSingleSceneAsync("UIFlowTest");
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        // Completed only means finished, and a load that threw is finished too; this separate
        // check reports its exception.
        ASSERT_TRUE(load.IsCompletedSuccessfully())
            << Platform::Detail::DescribeException(load.Exception());
        bus = c.Resolve<Platform::SignalBus>();
        policy = c.Resolve<FeatureAdsServices>();
        screens = c.Resolve<Managers::IScreenManager>();
        bus->Subscribe<InterstitialAdCalledSignal>([this] { ++called; });
        bus->Subscribe<Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenCloseSignal>(
            [this] { ++closes; });
    }
    // Ends the host while the counters, the settings and the ad service that its lambdas refer to
    // are still alive.
    void TearDown() override { host.reset(); }

    // Screens load on the content worker, which a loaded machine can hold off for many frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the loop, so the effect of the last frame is not missed.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host->Run(1);
            std::this_thread::yield();
        }
        return done();
    }
    // Frames of `seconds` each on the unscaled clock.
    void Frames(int n, double seconds) {
        // The given length moves the unscaled clock; how far game time follows depends on the time
        // scale, and at scale 0 it does not move.
        for (int i = 0; i < n; ++i) host->App().RunFrame(seconds);
    }
    // Null when no screen is active or the active one is of another type, so callers have to test
    // the pointer before using it.
    std::shared_ptr<FeatureBreakAdsPopupPresenter> Popup() {
        auto current = screens->CurrentActiveScreen().Value();
        return std::dynamic_pointer_cast<FeatureBreakAdsPopupPresenter>(current);
    }
    bool PopupOpen() {
        auto popup = Popup();
        return popup && popup->ScreenStatus() == ScreenStatus::Opened;
    }
    // Frames of 0.05 s until the game clock reaches `time`.
    void RunGameTimeTo(double time) {
        while (host->App().TimeSinceStart() < time - 1e-9) Frames(1, 0.05);
    }
    // The close ends with the view's fade-out (unscaled); a popup opened again meanwhile would be
    // disposed by the end of that close.
    void FinishClosing() {
        // The count is taken first and the wait is for one more close signal. Call this right
        // after the status has turned to Closed: if the signal had already been fired, the wait
        // would run through its 200 frames and fail.
        const int before = closes;
        EXPECT_TRUE(RunUntil([&] { return closes > before; }, 200));
    }
    // Opens the popup through the screen manager and not through the policy, so no ad is pending
    // and only the popup's own rules are at work. Returns null when opening failed, after
    // recording the failure.
    std::shared_ptr<FeatureBreakAdsPopupPresenter> OpenDirectly() {
        auto open = screens->OpenScreen<FeatureBreakAdsPopupPresenter>();
        EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }));
        EXPECT_TRUE(open.IsCompletedSuccessfully())
            << Platform::Detail::DescribeException(open.Exception());
        return open.IsCompletedSuccessfully() ? open.GetResult() : nullptr;
    }

    // Collects the console output of the run, which the auto-close test searches for lines at
    // error level.
    Platform::ConsoleCapture console;
    std::unique_ptr<Platform::EngineHost> host;
    std::shared_ptr<ThirdPartiesConfig> settings;
    std::shared_ptr<FeatureAdsTest::ScriptedAdService> ads =
        std::make_shared<FeatureAdsTest::ScriptedAdService>();
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<FeatureAdsServices> policy;
    std::shared_ptr<Managers::IScreenManager> screens;
    // Counts ads handed to the network, seen as called signals; it stays 0 while the policy is
    // still waiting on the popup.
    int called = 0;
    // Counts finished closes, for FinishClosing to compare against.
    int closes = 0;
};

TEST_F(BreakAdsPopupTest, ThePopupOpensAndTheAdFollowsHalfASecondOfUnscaledTimeAfter) {
    double shownAt = -1;
    // Subscribed before the show is requested so that the signal cannot be missed. The time stamp
    // starts at -1, which stands for not shown yet, because 0 is a possible time.
    bus->Subscribe<Tovarin::Scripts::UIModule::ScreenFlow::Signals::PopupShowedSignal>(
        [&] { shownAt = host->App().UnscaledTime(); });
    // Well above the default interval of 15, so the interval does not refuse the show.
    policy->totalNoAdsPlayingTime = 100;
    std::vector<bool> results;
    ASSERT_TRUE(policy->ShowInterstitialAd("btn_next_level", [&](bool r) { results.push_back(r); }))
        << "true before the popup is even open";
    EXPECT_EQ(called, 0);
    // Also stops when an ad is called too early, so that the next check reports it at once instead
    // of the loop running out of frames.
    ASSERT_TRUE(RunUntil([&] { return shownAt >= 0 || called > 0; }));
    EXPECT_EQ(called, 0) << "the ad waits for the popup";

    // Game time stands still; the wait is unscaled. The popup counts as open once its fade-in
    // (0.2 s) has run.
    host->App().SetTimeScale(0);
    while (called == 0 && host->App().UnscaledTime() < shownAt + 2) Frames(1, 0.05);
    // The stamp is taken at the showed signal, when the fade-in may still have to run. The longest
    // expected wait is 0.5 + 0.2 = 0.7 s, and 0.15 s more allows for three frames of 0.05 s, which
    // makes 0.85 s.
    const double waited = host->App().UnscaledTime() - shownAt;
    EXPECT_GE(waited, 0.5);
    EXPECT_LE(waited, 0.5 + 0.2 + 0.15);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ads->interstitialShows, std::vector<std::string>{"btn_next_level"});
    EXPECT_TRUE(PopupOpen()) << "still up until the ad is displayed";

    bus->Fire(InterstitialAdDisplayedSignal("btn_next_level", {}));
    // Either outcome counts as closed: another screen or none is active, or the popup is still the
    // active one but no longer Opened.
    auto popup = Popup();
    EXPECT_FALSE(popup && popup->ScreenStatus() == ScreenStatus::Opened)
        << "closed at the display, before the ad closes";
    // The display closes the popup but does not answer the caller; the callback waits for the
    // closed signal.
    EXPECT_TRUE(results.empty());
    bus->Fire(InterstitialAdClosedSignal("btn_next_level", {}));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(BreakAdsPopupTest, TheAutoCloseWaitsTwoSecondsOfGameTimeAndRestartsOnEachOpening) {
    auto popup = OpenDirectly();
    ASSERT_TRUE(popup);
    host->App().SetTimeScale(0);
    Frames(30, 0.1);
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Opened) << "3 s unscaled, no game time";
    bus->Fire(InterstitialAdDisplayedFailedSignal("btn_next_level"));
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Closed) << "a failed display closes it";
    FinishClosing();

    host->App().SetTimeScale(1);
    // Read before the opening, so the popup's wait cannot begin earlier than this and cannot end
    // before start + 2. The check at 1.9 s is therefore early enough, and the one at 2.05 s leaves
    // one 0.05 s frame for a later beginning.
    double start = host->App().TimeSinceStart();
    ASSERT_EQ(OpenDirectly(), popup) << "the manager keeps one presenter";
    RunGameTimeTo(start + 1.9);
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Opened);
    RunGameTimeTo(start + 2.05);
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Closed) << "2 s of game time";
    FinishClosing();

    // Closed by the ad, its old wait does not close the next opening early.
    OpenDirectly();
    // One second into the wait the ad closes the popup. Were that wait left running, its remaining
    // second would end inside the next opening, before the check at 1.5 s.
    Frames(10, 0.1);
    bus->Fire(InterstitialAdClosedSignal("btn_next_level", {}));
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Closed);
    FinishClosing();
    start = host->App().TimeSinceStart();
    OpenDirectly();
    RunGameTimeTo(start + 1.5);
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Opened) << "1.5 s into the new wait";
    bus->Fire(InterstitialAdDisplayedSignal("btn_next_level", {}));
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Closed);
    for (const auto& line : console.Lines())
        EXPECT_NE(line.level, Platform::ConsoleLevel::Error) << line.text;
}

TEST_F(BreakAdsPopupTest, ThePopupDrawsItsNoticeOverTheDimmedScene) {
    ASSERT_TRUE(OpenDirectly());
    // Holds back the auto-close, which counts game time, while the picture is taken.
    host->App().SetTimeScale(0);
    Frames(3, 0.1);  // past the fade-in, which runs on unscaled time
    auto image = host->Sdl()->ReadPixels();
    ASSERT_TRUE(image);
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    const auto out = std::filesystem::path(RP_BUILD_DIR) / "shots" / "break-ads-popup.png";
    std::filesystem::create_directories(out.parent_path());
    image->SavePng(out);
    // The coordinates below are fixed for this size, with the centre at (270, 480) and the panel
    // 410 x 310 pixels, so its top edge is at 480 - 155 = 325.
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);
    // Allows 6 steps of difference in each channel, enough for small rounding or blending
    // differences but not for another colour.
    auto near = [](Platform::SpriteData::Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 6 && std::abs(p.g - g) <= 6 && std::abs(p.b - b) <= 6;
    };
    auto describe = [](Platform::SpriteData::Rgba p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    };
    // The panel (820 x 620 canvas units, half that in pixels) centred: its orange header band,
    // the white face with the blue ad screen in the middle, dimmed scene around it.
    const auto corner = image->GetPixel(10, 10);
    // The three channels together stay under 330, an average below 110, which is how the dimming
    // is recognised.
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 110) << describe(corner);
    // The point (120, 345), 20 pixels below the panel's top edge.
    const auto header = image->GetPixel(270 - 150, 480 - 155 + 20);
    EXPECT_TRUE(near(header, 255, 159, 46)) << describe(header);
    const auto face = image->GetPixel(270 - 170, 480 + 30);
    EXPECT_TRUE(near(face, 255, 255, 255)) << describe(face);
    const auto screen = image->GetPixel(270 - 40, 480 - 10);
    EXPECT_TRUE(near(screen, 52, 120, 200)) << describe(screen);
    // Counts dark pixels in a strip 340 wide and 65 high below the ad screen. The white face fails
    // on red, and the ad screen's blue (52, 120, 200) would fail on its blue value, so what counts
    // is text.
    int ink = 0;
    for (int y = 480 + 50; y < 480 + 115; ++y)
        for (int x = 270 - 170; x < 270 + 170; ++x) {
            auto p = image->GetPixel(x, y);
            ink += p.r < 120 && p.b < 160;
        }
    EXPECT_GT(ink, 100) << "the notice's glyphs";
}

}  // namespace
