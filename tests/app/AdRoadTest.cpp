// The ad side in the program: the win popup's next button serves an interstitial through the
// mediation adapter over the stand-in network, and the second launch opens with the network's
// app-open ad.
#include <filesystem>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "game/Scripts/Gameplay/UI/WinPopup.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "platform/sdk/AdNetwork.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"

namespace ShellTest {
namespace {

using namespace Core::AdsServices;
using Game::Scripts::Signal::RagdollKilledSignal;
using ServiceImplementation::AdsServices::AppLovin::AppLovinAdsWrapper;

class AdRoadTest : public ShellFixture {};

TEST_F(AdRoadTest, NextOnTheWinPopupServesAnInterstitialThroughTheMediationAdapter) {
    auto mediation = Get<AppLovinAdsWrapper>();
    // The interstitial must be loaded for this placement before the level is won, otherwise the
    // button would have nothing to show.
    ASSERT_TRUE(RunUntil([&] { return mediation->IsInterstitialAdReady("btn_next_level"); }));
    // The handlers hold these vectors by shared pointer, so a subscription that is still on the
    // bus after the test body ends does not refer to a dead local.
    auto displayed = std::make_shared<std::vector<std::string>>();
    Get<Platform::SignalBus>()->Subscribe<InterstitialAdDisplayedSignal>(
        [displayed](const InterstitialAdDisplayedSignal& s) {
            // Platform and unit are joined into one text, so a single comparison below checks
            // both, and the vector's size shows that just one ad was displayed.
            displayed->push_back(s.AdInfo.AdPlatform + " " + s.AdInfo.AdUnitId);
        });
    auto closed = std::make_shared<std::vector<std::string>>();
    Get<Platform::SignalBus>()->Subscribe<InterstitialAdClosedSignal>(
        [closed](const InterstitialAdClosedSignal& s) { closed->push_back(s.Placement); });

    // Added before level 1 is played, since the last check expects the game to move on to level 2.
    AddSecondLevel();
    PlayLevel("1");
    Get<Vesperin::Scripts::Services::FeatureAdsServices>()->totalNoAdsPlayingTime = 100;
    // The win is brought about by the signal on the scene's bus, not by playing the level; the ad
    // signals above are heard on the bus from Get.
    SceneBus().Fire(RagdollKilledSignal{});
    ASSERT_TRUE(RunUntil([&] { return Top<GUI::WinPopupPresenter>() != nullptr; }));
    Top<GUI::WinPopupPresenter>()->NextLevelOnClick();
    auto network = Get<Platform::Sdk::AdNetwork>();
    ASSERT_TRUE(RunUntil([&] { return !displayed->empty(); }));
    EXPECT_EQ(*displayed, std::vector<std::string>{"applovin_max_sdk standin-max-interstitial"});
    // Checked between the displayed and the closed signal, while the ad still covers the screen.
    // Nothing here dismisses it: the next wait only runs frames until it closes.
    EXPECT_TRUE(network->IsFullScreenUp());
    ASSERT_TRUE(RunUntil([&] { return !closed->empty(); }));
    EXPECT_EQ(*closed, std::vector<std::string>{"btn_next_level"});
    ASSERT_TRUE(RunUntil([&] {
        return Get<Game::Scripts::UserData::GameDataState>()->CurrentLevel == "2";
    })) << "the game goes on after the ad";
}

// Two starts of the program as main() makes it, on one data folder.
class AppOpenRoadTest : public ::testing::Test {
protected:
    // Only prepares an empty folder. The program is not started here because the test itself
    // starts it twice on the same data.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-aoa-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The folder name can repeat from one run to the next, and a save left by an earlier run
        // could make the first launch count as a later one.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // The host goes first, so that nothing is still using the folder when it is deleted.
        host.reset();
        std::filesystem::remove_all(dir);
    }
    // Boots a new host on the shared folder. The caller must reset the previous host first: the
    // assignment below constructs the new one before it would destroy the old one, and two
    // programs would then share one data folder.
    void Start() {
        GameHostOptions options;
        options.headless = true;
        options.offscreen = true;
        options.nullAudio = true;
        options.dataDir = dir.string();
        host = std::make_unique<GameHost>(options);
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartProgram(*host);
    }
    // Tests the condition before each frame, so a condition that already holds runs no frame, and
    // once more after the last frame, so that frame's effect counts too. False means the frame
    // limit ran out.
    bool RunUntil(const std::function<bool()>& done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host->RunFrames(1);
            std::this_thread::yield();
        }
        return done();
    }
    bool AtHome() {
        auto screens = host->Container().Resolve<IScreenManager>();
        // With no active screen the cast yields null, which reads as not at home.
        return std::dynamic_pointer_cast<Game::Scripts::UI::MainScreenPresenter>(
                   screens->CurrentActiveScreen().Value()) != nullptr;
    }
    int AppOpenShows() {
        int n = 0;
        // Each comparison adds 0 or 1: only a Displayed event of the AppOpen format counts, not
        // loads, closes or other formats.
        for (const auto& e : host->Container().Resolve<Platform::Sdk::AdNetwork>()->History())
            n += e.type == Platform::Sdk::AdEventType::Displayed &&
                 e.format == Platform::Sdk::AdFormat::AppOpen;
        return n;
    }
    // Resolved anew on each call, so the answer comes from the running host and no pointer from
    // the first launch is carried into the second.
    std::shared_ptr<Vesperin::Scripts::Models::FeatureGameSessionControllerData> Session() {
        return host->Container()
            .Resolve<Vesperin::Scripts::Models::FeatureGameSessionControllerData>();
    }
    std::filesystem::path dir;
    std::unique_ptr<GameHost> host;
};

TEST_F(AppOpenRoadTest, TheSecondLaunchOpensWithTheNetworksAppOpenAd) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return AtHome(); }, 3000));
    host->RunFrames(360);  // past the first-open threshold
    EXPECT_EQ(AppOpenShows(), 0) << "the first launch shows none";
    EXPECT_EQ(Session()->OpenTime(), 1);
    // What the game does when it goes to the background or quits.
    auto save = host->Container()
                    .Resolve<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>()
                    ->SaveAll();
    // The save finishes over several frames. The host may be destroyed only after that, because
    // the second launch learns from the folder alone that it is the second: the open count goes
    // from 1 here to 2 below.
    ASSERT_TRUE(RunUntil([&] { return save.IsCompleted(); }, 600));
    host.reset();

    Start();
    ASSERT_TRUE(RunUntil([&] { return AppOpenShows() == 1; }, 3000));
    EXPECT_EQ(Session()->OpenTime(), 2);
    auto network = host->Container().Resolve<Platform::Sdk::AdNetwork>();
    // Read while the ad is still up, before the wait that lets the loading screen reach home.
    EXPECT_EQ(network->FullScreenUnit(), "standin-admob-app-open");
    ASSERT_TRUE(RunUntil([&] { return AtHome(); }, 3000))
        << "the loading screen goes on after the ad";
    EXPECT_TRUE(host->Container()
                    .Resolve<Vesperin::Scripts::Services::FeatureAdsServices>()
                    ->IsOpenedAOAFirstOpen());
}

}  // namespace
}  // namespace ShellTest
