/*
 * Runs the consent flow and the tracking request against a simulated consent SDK on a hand-stepped
 * loop. Each loop step updates the ad network, which is what lets delayed answers arrive, so
 * nothing happens until a test steps. A table of scenarios covers failed updates, failed forms and
 * both user answers. Other tests hold the form open until it is answered, and check that the
 * tracking delay runs on unscaled time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/ManualLoop.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentInformation.h"
#include "services/ServiceImplementation/AdsServices/Consent/ConsentInformation.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace ServiceImplementation::AdsServices::Consent;
namespace Sdk = Platform::Sdk;

class ConsentTest : public ::testing::Test {
protected:
    ConsentTest() {
        loop.onUpdate = [this] { network->Update(); };
    }
    // Joins kind and text with one space. A message that itself begins with a space therefore
    // shows two, as in the expected line for the failed update.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : log->lines) out.push_back(l.kind + " " + l.text);
        return out;
    }

    Platform::ManualLoop loop{0.1};
    // The network reads its time from the loop, so the loop is declared first and has to outlive
    // it.
    std::shared_ptr<Sdk::AdNetwork> network = std::make_shared<Sdk::AdNetwork>(
        Sdk::AdNetworkOptions{}, [this] { return loop.GetClocks().UnscaledTime(); });
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
};

TEST_F(ConsentTest, EachScenarioLogsItsOutcome) {
    struct Case {
        const char* name;
        // Going by the cases below, the values are an update error, whether a form is required, a
        // form error, and whether the user agrees.
        Sdk::Consent::ConsentScenario scenario;
        std::vector<std::string> lines;
        // Both failures leave the outcome "unknown", and neither counts a form as shown.
        const char* outcome;
        int forms;
    };
    const std::vector<Case> cases = {
        {"the update fails",
         {"offline", true, "", true},
         {"error  OnConsentInfoUpdated Error offline"},
         "unknown",
         0},
        {"no form needed",
         {"", false, "", true},
         {"log LoadAndShowConsentFormIfRequired Success"},
         "not_required",
         0},
        {"the form fails to load",
         {"", true, "no form", true},
         {"error LoadAndShowConsentFormIfRequired Error no form"},
         "unknown",
         0},
        {"the user consents",
         {"", true, "", true},
         {"log LoadAndShowConsentFormIfRequired Success"},
         "granted",
         1},
        {"the user declines",
         {"", true, "", false},
         {"log LoadAndShowConsentFormIfRequired Success"},
         "denied",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the cases, while the SDK and the consent object are new each time,
        // so only the log needs clearing.
        log->lines.clear();
        auto sdk = std::make_shared<Sdk::Consent::ConsentInformation>(network, c.scenario);
        UmpConsentInformation consent(log, sdk);
        consent.Initialize();
        EXPECT_TRUE(log->lines.empty()) << "nothing answers inside the call";
        loop.Step(4);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_STREQ(Sdk::Consent::ToString(sdk->Outcome()), c.outcome);
        EXPECT_EQ(sdk->FormsShown(), c.forms);
        // Checked before it is dereferenced, and it holds for the failing scenarios as well: the
        // parameters are handed over before any answer is known.
        ASSERT_TRUE(sdk->LastParameters());
        EXPECT_FALSE(sdk->LastParameters()->TagForUnderAgeOfConsent);
    }
}

TEST_F(ConsentTest, InAWindowTheFormWaitsForItsButtonAndLaterRequestsCarryTheAnswer) {
    // With scripted answers off, the form stays up until Answer is called, however many steps run.
    auto sdk = std::make_shared<Sdk::Consent::ConsentInformation>(
        network, Sdk::Consent::ConsentScenario{}, /*scriptedAnswer=*/false);
    UmpConsentInformation consent(log, sdk);
    consent.Initialize();
    network->Initialize();
    loop.Step(10);
    EXPECT_TRUE(sdk->IsFormShowing());
    EXPECT_TRUE(log->lines.empty());
    // Both loads finish in the steps after the answer, yet the first still reports "unknown": a
    // request keeps the consent that held when it was made, not when it was filled.
    network->Load(Sdk::AdFormat::Interstitial, "before");
    EXPECT_TRUE(sdk->Answer(false));
    EXPECT_FALSE(sdk->IsFormShowing());
    EXPECT_FALSE(sdk->Answer(true)) << "one answer per form";
    // The success line is written within the Answer call, as no step has run since.
    EXPECT_EQ(Lines(), std::vector<std::string>{"log LoadAndShowConsentFormIfRequired Success"});
    network->Load(Sdk::AdFormat::Interstitial, "after");
    loop.Step(10);
    std::vector<std::string> consents;
    for (const auto& e : network->History())
        if (e.type == Sdk::AdEventType::Loaded) consents.push_back(e.unitId + " " + e.consent);
    EXPECT_EQ(consents, (std::vector<std::string>{"before unknown", "after denied"}));
}

TEST_F(ConsentTest, TrackingWaitsItsDelayAndAsksOnlyWhenTheSettingsSaySo) {
    for (bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "asked" : "not asked");
        auto settings = std::make_shared<ServiceImplementation::Configs::Ads::ThirdPartiesConfig>();
        settings->mAdvertisingSettings.autoRequestATT = ask;
        AppTrackingServices tracking(settings);
        EXPECT_EQ(tracking.DelayRequestTrackingMillisecond(), 100);
        // A scale of zero freezes scaled time, so a delay counted on it would never end.
        loop.SetTimeScale(0);  // unscaled time
        loop.SetDelta(0.05);
        tracking.Initialize();
        // One step makes 50 ms, short of the 100 ms delay. Two more make 150 ms, which passes it
        // with a step to spare.
        loop.Step(1);
        EXPECT_FALSE(tracking.Finished());
        loop.Step(2);
        EXPECT_TRUE(tracking.Finished());
        // The service finishes in both cases; the setting decides only whether the user is asked.
        EXPECT_EQ(tracking.TrackingRequests(), ask ? 1 : 0);
    }
}

}  // namespace
