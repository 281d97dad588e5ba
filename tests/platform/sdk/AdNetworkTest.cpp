/*
 * Drives the simulated ad network through initialization, loading, showing and closing, and checks
 * the events it reports. Requests are made first and answered later: a test moves its clock
 * forward and calls Update, which delivers to the listener what has come due. The fixture records
 * events as "Type:unit" strings, so a whole sequence can be compared at once. Tests that need
 * other options build a network of their own with a local clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace {

using namespace Platform::Sdk;

// A network on a hand-moved real-time clock; each Frame() advances it and runs one Update.
class AdNetworkTest : public ::testing::Test {
protected:
    // The clock callback reads the member at the time of the call, so changing now moves the
    // network's time. That member is declared before the network and is therefore initialized
    // first.
    AdNetworkTest() : network(AdNetworkOptions{}, [this] { return now; }) {
        network.SetListener([this](const AdEvent& e) {
            events.push_back(std::string(ToString(e.type)) + ":" + e.unitId);
        });
    }
    void Frame(double seconds = 0.1) {
        now += seconds;
        network.Update();
    }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    // Brings a unit to the loaded state and drops the events so far, so a test sees just what
    // follows. Its 6 frames make 0.6 s, past the half-second load. The assertion inside leaves
    // this helper, not the calling test.
    void Ready(const std::string& unit, AdFormat format) {
        network.Initialize();
        Frames(2);
        network.Load(format, unit);
        Frames(6);
        ASSERT_TRUE(network.IsReady(unit));
        events.clear();
    }

    double now = 0;
    AdNetwork network;
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, AnswersComeOnALaterFrameAfterTheirLatency) {
    network.Initialize();
    EXPECT_TRUE(events.empty());
    network.Update();  // same frame as the call, no time passed
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"Initialized:"});
    network.Load(AdFormat::Interstitial, "i");
    // 0.4 s is too short for the load; the two further frames below bring it to 0.6 s.
    Frames(4);
    EXPECT_FALSE(network.IsReady("i")) << "the load takes half a second";
    Frames(2);
    EXPECT_TRUE(network.IsReady("i"));
}

TEST_F(AdNetworkTest, ScriptedLoadsAndSeededFillRates) {
    network.Initialize();
    Frames(2);
    // The script is used up one step per load: the first request finds no fill and the second is
    // filled.
    network.Unit("i").loads = {LoadStep::NoFill, LoadStep::Fill};
    network.Load(AdFormat::Interstitial, "i");
    Frames(6);
    network.Load(AdFormat::Interstitial, "i");
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"Initialized:", "LoadFailed:i", "Loaded:i"}));

    // Plays 20 load attempts on a separate network and returns one character for each, F for a
    // fill and - for none. The clock is local, so runs with one seed can be compared.
    auto fills = [](std::uint32_t seed) {
        double clock = 0;
        AdNetworkOptions options;
        options.seed = seed;
        AdNetwork n(options, [&] { return clock; });
        n.Initialize();
        clock += 1;
        n.Update();
        n.Unit("u").fillRate = 0.5;
        std::string answers;
        for (int i = 0; i < 20; ++i) {
            n.Load(AdFormat::Rewarded, "u");
            clock += 1;
            n.Update();
            answers += n.IsReady("u") ? 'F' : '-';
            if (n.IsReady("u")) {
                // A filled ad has to be shown and closed before the next round. Left loaded, it
                // would keep IsReady true and hide the next answer. The 10 s cover the whole
                // viewing time.
                n.Show("u");
                clock += 1;
                n.Update();
                n.Update();
                clock += 10;
                n.Update();
                n.Update();
            }
        }
        return answers;
    };
    EXPECT_EQ(fills(7), fills(7)) << "one seed, one sequence";
    // Both answers must occur, or the equality above would also hold for a network that ignores
    // the fill rate.
    EXPECT_NE(fills(7).find('F'), std::string::npos);
    EXPECT_NE(fills(7).find('-'), std::string::npos);
}

TEST_F(AdNetworkTest, ARewardedAdWatchedPaysRewardsAndCloses) {
    Ready("r", AdFormat::Rewarded);
    network.Unit("r").revenue = 0.25;
    double paid = 0;
    std::string currency;
    // This replaces the fixture's listener, so it has to record the events itself as well as pick
    // up the payment.
    network.SetListener([&](const AdEvent& e) {
        events.push_back(std::string(ToString(e.type)) + ":" + e.unitId);
        if (e.type == AdEventType::Paid) {
            paid = e.revenue;
            currency = e.currency;
        }
    });
    network.Show("r");
    // The full-screen state changes within Show, while the Displayed event waits for the next
    // Update.
    EXPECT_TRUE(network.IsFullScreenUp());
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"Displayed:r", "Paid:r"}));
    EXPECT_EQ(paid, 0.25);
    EXPECT_EQ(currency, "USD");
    EXPECT_FALSE(network.IsReady("r")) << "a shown ad is used up";
    // With the frame above this makes 4.8 s since Show, just short of five. The next 5 frames
    // reach 5.3 s, and the ad closes.
    Frames(47);
    EXPECT_TRUE(network.IsFullScreenUp()) << "the viewer watches for five seconds";
    Frames(5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Displayed:r", "Paid:r", "Rewarded:r", "Closed:r"}));
    EXPECT_FALSE(network.IsFullScreenUp());
}

TEST_F(AdNetworkTest, SkipsDisplayFailuresAndOneFullScreenAtATime) {
    Ready("r", AdFormat::Rewarded);
    network.Load(AdFormat::Interstitial, "i");
    Frames(6);
    events.clear();
    // A skipped ad is still paid for but gives no reward, and it closes within the 3 s run below.
    // The second Show is refused because r is on screen.
    network.Unit("r").shows = {ShowStep::Skip};
    network.Show("r");
    network.Show("i");
    Frames(30);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Displayed:r", "Paid:r", "DisplayFailed:i", "Closed:r"}));
    EXPECT_TRUE(network.IsReady("i")) << "the refused ad stays loaded";

    events.clear();
    network.Unit("i").displayFails = true;
    network.Show("i");
    // A unit that was never loaded reports the same failure as one whose display fails.
    network.Show("nothing-loaded");
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"DisplayFailed:i", "DisplayFailed:nothing-loaded"}));
    EXPECT_FALSE(network.IsFullScreenUp());
}

TEST_F(AdNetworkTest, WithoutTheScriptedViewerTheCloseButtonWaitsForTheCountdown) {
    double clock = 0;
    AdNetworkOptions options;
    options.scriptedViewer = false;
    AdNetwork windowed(options, [&] { return clock; });
    windowed.Initialize();
    clock += 1;
    windowed.Update();
    windowed.Load(AdFormat::Interstitial, "i");
    clock += 1;
    windowed.Update();
    windowed.Show("i");
    clock += 0.1;
    windowed.Update();
    // The countdown starts at Show, not at the following Update: 0.1 s later, 4.9 of the 5 seconds
    // remain.
    EXPECT_NEAR(windowed.CountdownRemaining(), 4.9, 1e-9);
    clock += 10;
    windowed.Update();
    EXPECT_TRUE(windowed.IsFullScreenUp()) << "nobody pressed close";
    // Close takes effect at once, with no Update in between.
    EXPECT_TRUE(windowed.Close());
    EXPECT_FALSE(windowed.IsFullScreenUp());
}

TEST_F(AdNetworkTest, BannersKeepTheirPositionAndVisibility) {
    network.Initialize();
    // The banner is requested without a Load call. Its entry exists immediately and becomes loaded
    // on a later frame.
    network.ShowBanner("b", BannerPosition::Top, 320, 50);
    EXPECT_FALSE(network.Banners().at("b").loaded);
    Frames(6);
    EXPECT_TRUE(network.Banners().at("b").loaded);
    EXPECT_TRUE(network.Banners().at("b").visible);
    // Hiding keeps the entry and clears its visible flag; destroying removes the entry.
    network.HideBanner("b");
    EXPECT_FALSE(network.Banners().at("b").visible);
    network.DestroyBanner("b");
    EXPECT_TRUE(network.Banners().empty());
}

}  // namespace
