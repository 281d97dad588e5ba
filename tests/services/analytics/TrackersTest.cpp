// The two trackers over their stand-in sinks (in memory): the analytics tracker's name and value
// rules and its parameter typing, its wait for the remote fetch; the attribution tracker's text
// values, its setup failures and its ad revenue record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "platform/core/Console.h"
#include "platform/device/Device.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/host/EngineHost.h"
#include "services/Core/Analytics/AnalyticServices.h"
#include "services/ServiceClasses.h"
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace Core::Analytics;
using namespace ServiceImplementation::Analytics;
using Platform::Json;

// Fetched once told so; the waiting steps run at RunWaitingReads, as the frame check does.
class SwitchedRemoteConfig : public ServiceImplementation::FireBaseRemoteConfig::DummyRemoteConfig {
public:
    // The trackers' held steps depend on this answer, so a test opens the gate by setting the flag
    // and then running the waiting reads.
    bool IsConfigFetchedSucceed() const override { return fetched; }
    bool fetched = false;
};

// Joins the hub and both trackers through one signal bus, with a recording sink behind each
// tracker. Tests send events into the hub and read what arrived in the sinks; the trackers are not
// built by the constructor, so a test can change the config first.
class TrackersTest : public ::testing::Test {
protected:
    TrackersTest() {
        auto options = Platform::EngineHost::ForTests();
        // What the feature layer's data installer binds.
        options.installers.push_back([](Platform::DiContainer& c) {
            c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        });
        // The framework adds its own set-up to the options passed in, so the installer above must
        // already be in the list. The service classes are then added to the returned options.
        options = Tovarin::Scripts::FrameworkHostOptions(options);
        options.classLists.push_back(ServiceImplementation::RegisterServiceClasses);
        host = std::make_unique<Platform::EngineHost>(options);
        host->Start();
        bus = host->Container().Resolve<Platform::SignalBus>();
        // Both signals are declared before the hub and the trackers are built on this bus.
        bus->DeclareSignal<EventTrackedSignal>();
        bus->DeclareSignal<SetUserIdSignal>();
        // A key that is not empty lets the attribution tracker set itself up; the failure test
        // blanks it.
        config->appsflyerDevKeyAndroid = "secret-dev-key";
        hub = std::make_shared<AnalyticServices>(std::make_shared<DeviceInfo>(), bus);
    }
    ~TrackersTest() override {
        // Trackers go before the hub, and the hub before the host, so nothing built on the bus is
        // still at work when the container that supplied it is torn down.
        firebase.reset();
        appsflyer.reset();
        hub.reset();
        host.reset();
    }
    // Brings both trackers to a ready state with empty sinks. They are built before the hub starts
    // so that they receive its start-up calls, which are then let through and cleared; a test's
    // records hold only what it caused itself.
    void MakeTrackers() {
        firebase = std::make_unique<FirebaseAnalyticTracker>(bus, remote, log, config, custom,
                                                             analyticsSink);
        appsflyer = std::make_unique<AppsflyerTracker>(log, bus, config, custom, attributionSink);
        hub->Start();
        // The flag has to be set before the waiting reads run. With it still false they would stay
        // held, and the start-up calls would turn up later among a test's own records.
        remote->fetched = true;
        remote->RunWaitingReads();
        analyticsSink->ClearRecords();
        attributionSink->ClearRecords();
    }
    // Tracking alone may leave the analytics tracker's work waiting on the remote config. Running
    // the waiting reads gives it its turn before the test looks at the sink.
    void TrackAndDrain(std::shared_ptr<IEvent> e) {
        hub->Track(std::move(e));
        remote->RunWaitingReads();
    }
    // Keeps the log_event records in their order and leaves out the others, such as user
    // properties, so a count of events is not disturbed by them.
    std::vector<Json> Events() const {
        std::vector<Json> out;
        for (const auto& r : analyticsSink->Records())
            if (r.at("call") == "log_event") out.push_back(r);
        return out;
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& t : log->Texts())
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Platform::EngineHost> host;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::shared_ptr<SwitchedRemoteConfig> remote = std::make_shared<SwitchedRemoteConfig>();
    std::shared_ptr<AnalyticConfig> config = std::make_shared<AnalyticConfig>();
    std::shared_ptr<AnalyticsEventCustomizationConfig> custom =
        std::make_shared<AnalyticsEventCustomizationConfig>();
    std::shared_ptr<Platform::Sdk::AnalyticsSink> analyticsSink =
        std::make_shared<Platform::Sdk::AnalyticsSink>();
    std::shared_ptr<Platform::Sdk::AttributionSink> attributionSink =
        std::make_shared<Platform::Sdk::AttributionSink>();
    std::shared_ptr<AnalyticServices> hub;
    std::unique_ptr<FirebaseAnalyticTracker> firebase;
    std::unique_ptr<AppsflyerTracker> appsflyer;
};

TEST(FirebaseNameRules, FirstBrokenRuleWins) {
    // One letter and 39 more make 40 characters, the longest name accepted; the second case adds
    // one and fails at 41.
    const std::string forty = "a" + std::string(39, 'b');
    struct Case {
        // Optional, because an absent name and an empty one get different answers: the first is
        // null, the second lacks a leading letter.
        std::optional<std::string> name;
        const char* result;
    } cases[] = {
        {forty, "Valid"},
        {forty + "c", "Name is too long"},
        {std::nullopt, "Name is null"},
        {"", "Name does not start with letter"},
        {"7up", "Name does not start with letter"},
        {"_level", "Name does not start with letter"},
        {"level-7", "Name contains special characters"},
        {"level 7", "Name contains special characters"},
        {"firebase_event", "Name is reserved from google"},
        {"google_event", "Name is reserved from google"},
        {"ga_event", "Name is reserved from google"},
        {"Level_7_win", "Valid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirebaseExtension::IsNameValid(c.name), c.result) << c.name.value_or("<null>");
    // A text value may have 100 characters and fails at 101, while a value that holds nothing
    // passes.
    EXPECT_EQ(FirebaseExtension::IsParameterValueValid(EventValue(std::string(100, 'x'))), "Valid");
    EXPECT_EQ(FirebaseExtension::IsParameterValueValid(EventValue(std::string(101, 'x'))),
              "Parameter too long");
    EXPECT_EQ(FirebaseExtension::IsParameterValueValid(EventValue{}), "Valid");
}

TEST_F(TrackersTest, BadNamesOrValuesDropTheWholeEventWithAnError) {
    MakeTrackers();
    TrackAndDrain(std::make_shared<CustomEvent>("bad-name"));
    EXPECT_TRUE(Logged("Firebase: Event name error: bad-name Name contains special characters"));
    // The parameter "ok" is fine by itself, but the 101 characters of "text" drop the event with
    // both of its parameters.
    TrackAndDrain(std::make_shared<CustomEvent>(
        "long_value", EventProperties{{"ok", 1}, {"text", std::string(101, 'x')}}));
    EXPECT_TRUE(Logged("Parameter value error: "));
    // Parameter names obey the same reserved prefixes as event names. The message shows the
    // offending pair as key and value.
    TrackAndDrain(std::make_shared<CustomEvent>("bad_param", EventProperties{{"ga_x", 1}}));
    EXPECT_TRUE(Logged("Parameter name error: [ga_x, 1] Name is reserved from google"));
    TrackAndDrain(
        std::make_shared<CustomEvent>("fits", EventProperties{{"text", std::string(100, 'x')}}));
    // Of the four events tracked so far only "fits" may arrive, which also shows that a rejected
    // event does not stop the next one.
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("name"), "fits");
    // The attribution service has no such rules.
    EXPECT_EQ(attributionSink->Records().size(), 4u);
}

TEST_F(TrackersTest, ParametersAndPropertiesAreTypedByTheExactValueType) {
    MakeTrackers();
    // Holds one value of each kind the tracker tells apart. 1 << 40 is 1099511627776, too large
    // for 32 bits, and must still go out as an integer; 0.5f is exact in binary, so it equals the
    // double 0.5.
    TrackAndDrain(
        std::make_shared<CustomEvent>("typed", EventProperties{{"count", 5},
                                                               {"big", std::int64_t(1) << 40},
                                                               {"flag", true},
                                                               {"ratio", 0.5f},
                                                               {"name", std::string("abc")},
                                                               {"nothing", EventValue{}}}));
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    // A bool has no type of its own and travels as the text "true". An absent value is sent as the
    // text "null" rather than being left out, and parameters keep the order they were given in.
    EXPECT_EQ(events[0].at("parameters"), Json::parse(R"([
        {"name":"count","type":"integer","value":5},
        {"name":"big","type":"integer","value":1099511627776},
        {"name":"flag","type":"string","value":"true"},
        {"name":"ratio","type":"double","value":0.5},
        {"name":"name","type":"string","value":"abc"},
        {"name":"nothing","type":"string","value":"null"}])"));

    // Setting a property is not checked by itself here; the two are looked for after the next
    // event has been tracked and drained.
    hub->UserProperties().Set("score", EventValue(12));
    hub->UserProperties().Set("nick", EventValue(std::string("abc")));
    TrackAndDrain(std::make_shared<CustomEvent>("after_props"));
    std::vector<Json> props;
    for (const auto& r : analyticsSink->Records())
        if (r.at("call") == "set_user_property") props.push_back(r);
    ASSERT_EQ(props.size(), 2u);
    // Property values are written as JSON text, so the number stays 12 while the string keeps its
    // quotes, unlike the same string sent as an event parameter.
    EXPECT_EQ(props[0].at("value"), "12");
    EXPECT_EQ(props[1].at("value"), "\"abc\"");
    // The attribution service gets text values: one text form per kind, absent stays null.
    const Json& sent = attributionSink->Records().front();
    EXPECT_EQ(sent.at("values"), Json::parse(R"({"count":"5","big":"1099511627776",
        "flag":"true","ratio":"0.5","name":"abc","nothing":null})"));
}

TEST_F(TrackersTest, HeldCallsWaitForTheFetchAndGoOutInTheirOrder) {
    // Built by hand with the analytics tracker alone, because MakeTrackers would complete the
    // fetch and clear the very records this test is about.
    firebase =
        std::make_unique<FirebaseAnalyticTracker>(bus, remote, log, config, custom, analyticsSink);
    hub->Start();
    hub->UserProperties().SetUserId(std::string("player"));
    hub->Track(std::make_shared<CustomEvent>("one"));
    hub->Track(std::make_shared<CustomEvent>("two"));
    // A check made before the fetch must let nothing through. The same call after the flag is set
    // releases everything held.
    remote->RunWaitingReads();
    EXPECT_TRUE(analyticsSink->Records().empty());
    remote->fetched = true;
    remote->RunWaitingReads();
    std::vector<std::string> calls;
    // Folds each record into "call:subject", where the subject is the name, or the user id if
    // there is no name, or else nothing. Setting the user id becomes "set_user_id:player".
    for (const auto& r : analyticsSink->Records())
        calls.push_back(r.at("call").get<std::string>() + ":" +
                        r.value("name", r.value("user_id", "")));
    // Gives the position of a call, or the length of the list when it is absent.
    auto at = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    EXPECT_LT(at("log_event:game_launched"), at("set_user_id:player"));
    EXPECT_LT(at("set_user_id:player"), at("log_event:one"));
    EXPECT_LT(at("log_event:one"), at("log_event:two"));
    // The last call must have a real position. As each earlier one was found before its successor,
    // this also proves that all four are present.
    EXPECT_LT(at("log_event:two"), static_cast<long>(calls.size()));
}

TEST_F(TrackersTest, TheAttributionTrackerFailsForTheRunWithoutItsKeyOrAppIdAndTheOtherGoesOn) {
    // The first round has an app id but no key, the second a key but no app id, so each failure is
    // reached by itself.
    for (bool noKey : {true, false}) {
        config->appsflyerDevKeyAndroid = noKey ? "" : "secret-dev-key";
        // The identifier is set on the device layer and not on this fixture, so it outlasts the
        // tracker and is put back after the loop.
        Platform::Device::SetBundleIdentifier(noKey ? "com.ragdollpuzzle.game" : "");
        auto sink = std::make_shared<Platform::Sdk::AttributionSink>();
        // Capturing starts before the tracker is built, so a complaint made during construction is
        // caught too.
        Platform::ConsoleCapture console;
        AppsflyerTracker tracker(log, bus, config, custom, sink);
        EXPECT_EQ(tracker.TrackerReady(), TrackerReadyState::Failed);
        EXPECT_TRUE(
            console.Contains(noKey ? "Appsflyer DevKey not found" : "Appsflyer AppId not found"));
        EXPECT_TRUE(sink->Records().empty());
    }
    Platform::Device::SetBundleIdentifier(Platform::Device::kDefaultBundleIdentifier);
    // With the app id restored, the blank key alone makes the attribution tracker fail; the event
    // must still reach the analytics sink.
    config->appsflyerDevKeyAndroid = "";
    MakeTrackers();
    TrackAndDrain(std::make_shared<CustomEvent>("still_sent"));
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_TRUE(attributionSink->Records().empty());
}

TEST_F(TrackersTest, AdRevenueIsLoggedWithTheMediationNetworksCode) {
    MakeTrackers();
    // The customization config is used as constructed, with nothing filled in. That leaves this
    // notice in the log and does not keep the tracker from sending.
    EXPECT_TRUE(Logged("CustomEventKeys is empty, please Init in your ProjectInstaller"));
    // Pairs each source id with the number expected in the record. The ids are matched as whole
    // texts: "max" gives 13, while "applovin_max_sdk" gives 3.
    for (auto [source, code] : {std::pair{"applovin_max_sdk", 3},
                                {"admob_sdk", 1},
                                {"ironsource_sdk", 2},
                                {"yandex_sdk", 9},
                                {"max", 13}}) {
        auto revenue = std::make_shared<AdsRevenueEvent>();
        revenue->AdsRevenueSourceId = source;
        revenue->AdNetwork = "net";
        revenue->AdUnit = "unit";
        revenue->AdFormat = "BANNER";
        revenue->Placement = "home";
        revenue->Currency = "USD";
        revenue->Revenue = 0.01;
        custom->Ignore<AdsRevenueEvent>();  // the delegate takes it over regardless
        // Clearing first ties the single record to this round. The count of one also shows that
        // the event is not sent a second time as an ordinary event.
        attributionSink->ClearRecords();
        TrackAndDrain(revenue);
        ASSERT_EQ(attributionSink->Records().size(), 1u);
        const Json& r = attributionSink->Records()[0];
        EXPECT_EQ(r.at("call"), "log_ad_revenue");
        EXPECT_EQ(r.at("mediation_network"), code) << source;
        // The unit, format and placement become text parameters, and the tracker adds the quantity
        // "1" itself. Network, currency and amount do not appear among these parameters.
        EXPECT_EQ(r.at("parameters"), Json::parse(R"({"ad_unit":"unit","ad_type":"BANNER",
            "placement":"home","af_quantity":"1"})"));
    }
}

}  // namespace
