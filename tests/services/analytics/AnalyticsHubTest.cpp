// The analytics hub with a recording tracker: events held until the start, the changed user
// properties on the first event after a change, delegates that bypass the customisation, the
// corrected names of classes and members, a failing event that stays with one tracker; user
// properties; sessions on the fake device clock; and the first-launch flag.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/device/DeviceClock.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/host/EngineHost.h"
#include "platform/storage/KeyValueStore.h"
#include "services/Core/Analytics/AnalyticServices.h"
#include "services/Core/Analytics/BaseTracker.h"
#include "services/Core/Analytics/SessionController.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceClasses.h"

namespace {

using namespace Core::Analytics;

// The run of capitals in the name exercises the name correction, and the class also serves as the
// base for the inheritance and exact-type checks.
class PreLoadAOA : public IEvent {
public:
    int Level = 3;
};
// Adds one member to an inherited one, so a test can see the order in which the two are sent and
// whether rules set for the base type reach a derived type.
class PreLoadAOAChild : public PreLoadAOA {
public:
    std::string AdUnit = "unit";
};
// "UserId" and "user_id" have one corrected name.
class ClashingMembers : public IEvent {
public:
    std::string UserId = "a";
    std::string user_id = "b";
};

// C++ has no reflection, so the class and member names that appear in sent events come from these
// entries. A member that is not listed here could not show up among an event's keys.
void RegisterTestEvents(Platform::Registry& registry) {
    registry.Add<PreLoadAOA>("PreLoadAOA", "Test.PreLoadAOA")
        .Interface<IEvent>()
        .Field("Level", &PreLoadAOA::Level);
    // The Base link is what brings the inherited Level into the child's event, since only AdUnit
    // is listed for the child itself.
    registry.Add<PreLoadAOAChild>("PreLoadAOAChild", "Test.PreLoadAOAChild")
        .Base<PreLoadAOA>()
        .Field("AdUnit", &PreLoadAOAChild::AdUnit);
    // The two registered names are distinct, so registration succeeds. They collide only later,
    // when both are corrected to user_id.
    registry.Add<ClashingMembers>("ClashingMembers", "Test.ClashingMembers")
        .Interface<IEvent>()
        .Field("UserId", &ClashingMembers::UserId)
        .Field("user_id", &ClashingMembers::user_id);
}

// One delivered event as the tracker saw it. withProps tells whether a batch of changed user
// properties arrived before the event, and props holds the keys of that batch.
struct Sent {
    std::string name;
    std::vector<std::string> keys;
    bool withProps = false;
    std::vector<std::string> props;
};

// Stands in for a real analytics backend by storing what the base class hands to its hooks. The
// configuration getters return pointers into the shared custom_ object, so a test can edit that
// object after the tracker has been created.
class RecordingTracker : public BaseTracker {
public:
    RecordingTracker(std::shared_ptr<Platform::SignalBus> bus,
                     std::shared_ptr<AnalyticsEventCustomizationConfig> custom, bool fail = false)
        : BaseTracker(std::move(bus), std::make_shared<AnalyticConfig>()),
          custom_(std::move(custom)),
          fail_(fail) {
        // Called from the constructor body, when custom_ and fail_ are already set. Virtual calls
        // made while the base constructor runs would not reach the overrides below.
        Begin();
    }
    const std::unordered_set<std::type_index>* IgnoreEvents() const override {
        return &custom_->IgnoreEvents;
    }
    const std::unordered_set<std::string>* IncludeEvents() const override {
        return &custom_->IncludeEvents;
    }
    const Platform::OrderedMap<std::string, std::string>* CustomEventKeys() const override {
        return &custom_->CustomEventKeys;
    }
    std::optional<EventDelegates> CustomEventDelegates() override {
        // The map is built anew on each call from the present delegateFor, and no value means that
        // no event is delegated. The delegate captures this, so it must not be called after the
        // tracker is gone.
        if (!delegateFor) return std::nullopt;
        EventDelegates d;
        d[*delegateFor] = [this](const std::shared_ptr<IEvent>& e,
                                 const std::optional<EventProperties>&) {
            // Dereferencing first gives the dynamic type, so the stored name is that of the
            // concrete event and not of IEvent.
            delegated.push_back(std::string(typeid(*e).name()));
        };
        return d;
    }

    std::vector<Sent> sent;
    std::vector<std::string> delegated;
    std::vector<std::string> userIds;
    std::optional<std::type_index> delegateFor;
    // Holds a property batch between OnChangedProps and the next OnEvent. It is empty whenever no
    // batch is waiting.
    std::optional<EventProperties> lastProps;

protected:
    // Nothing is written to sent yet; the batch is credited to whichever event follows. The
    // recording is therefore right only if the base class reports changes before it delivers the
    // event.
    void OnChangedProps(const EventProperties& changed) override { lastProps = changed; }
    void OnEvent(const std::string& name, const std::optional<EventProperties>& data) override {
        Sent s{name, {}, lastProps.has_value(), {}};
        if (data)
            for (auto& [k, v] : *data) s.keys.push_back(k);
        if (lastProps)
            for (auto& [k, v] : *lastProps) s.props.push_back(k);
        // Without this reset, every later event would also appear to carry the batch, and the
        // checks that only one event does would fail.
        lastProps.reset();
        sent.push_back(std::move(s));
    }
    void TrackerSetup() override {
        // Simulates a backend that cannot start. The base class is expected to turn the exception
        // into the Failed state and not let it escape from the hub's start.
        if (fail_) throw std::runtime_error("setup failed");
        // Reports ready within the call, so the tests need not wait before they look at sent
        // events.
        SetReady(true);
    }
    void SetUserId(const std::string& id) override { userIds.push_back(id); }

private:
    std::shared_ptr<AnalyticsEventCustomizationConfig> custom_;
    bool fail_;
};

// Builds a full test host around the hub, but leaves the hub unstarted. Each test adds its
// trackers and stored data first and then calls Start itself, because the order of these steps is
// often the thing under test.
class AnalyticsHubTest : public ::testing::Test {
protected:
    AnalyticsHubTest() {
        // A fixed moment 20000 days after the zero of UtcTime. It makes the dates repeatable and
        // leaves room to step backwards, as the install-age and session tests do.
        clock = std::make_shared<Platform::FakeDeviceClock>(Platform::UtcTime{} +
                                                            std::chrono::hours(24 * 20000));
        // Set before the host is built, so that whatever reads the time during startup already
        // gets the fake clock.
        Platform::DeviceClock::Set(clock);
        auto options = Platform::EngineHost::ForTests();
        // What the feature layer's data installer binds.
        options.installers.push_back([](Platform::DiContainer& c) {
            c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        });
        options = Tovarin::Scripts::FrameworkHostOptions(options);
        // The project's own classes and the test events are appended after FrameworkHostOptions
        // has returned its options, and before the host is constructed from them.
        options.classLists.push_back(ServiceImplementation::RegisterServiceClasses);
        options.classLists.push_back(RegisterTestEvents);
        host = std::make_unique<Platform::EngineHost>(options);
        host->Start();
        bus = host->Container().Resolve<Platform::SignalBus>();
        // Both signals are declared before the hub and the trackers receive the bus.
        bus->DeclareSignal<EventTrackedSignal>();
        bus->DeclareSignal<SetUserIdSignal>();
        device = std::make_shared<DeviceInfo>();
        hub = std::make_shared<AnalyticServices>(device, bus);
    }
    ~AnalyticsHubTest() override {
        // Users of the bus go before the host that supplied it: first the trackers, then the hub,
        // then the host. The clock is replaced last, so that code running during teardown still
        // sees the fake one.
        trackers.clear();
        hub.reset();
        host.reset();
        Platform::DeviceClock::Set(nullptr);
    }
    // The returned reference stays valid when more trackers are added, because the vector owns
    // them through pointers: growing it moves the pointers and not the trackers. Clearing the
    // vector ends that validity.
    RecordingTracker& AddTracker(std::shared_ptr<AnalyticsEventCustomizationConfig> custom = {},
                                 bool fail = false) {
        if (!custom) custom = std::make_shared<AnalyticsEventCustomizationConfig>();
        trackers.push_back(std::make_unique<RecordingTracker>(bus, custom, fail));
        return *trackers.back();
    }
    static std::vector<std::string> Names(const RecordingTracker& t) {
        std::vector<std::string> out;
        for (auto& s : t.sent) out.push_back(s.name);
        return out;
    }

    std::shared_ptr<Platform::FakeDeviceClock> clock;
    std::unique_ptr<Platform::EngineHost> host;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<AnalyticServices> hub;
    std::vector<std::unique_ptr<RecordingTracker>> trackers;
};

TEST_F(AnalyticsHubTest, EventsWaitForTheStartAndOnlyTheFirstCarriesTheChangedProperties) {
    auto& tracker = AddTracker();
    hub->Track(std::make_shared<CustomEvent>("A"));
    // Nothing has been delivered yet: the hub holds events until it is started, even though the
    // tracker already exists.
    EXPECT_TRUE(tracker.sent.empty());
    hub->Start();
    hub->Track(std::make_shared<CustomEvent>("B"));

    // The held event comes out first, ahead of the game_launched event that the start itself
    // raises.
    ASSERT_EQ(Names(tracker), (std::vector<std::string>{"A", "game_launched", "B"}));
    // "A" was tracked before the start filled in the properties, yet it carries them, because the
    // batch is attached on delivery and not at the time of tracking.
    EXPECT_TRUE(tracker.sent[0].withProps);
    EXPECT_FALSE(tracker.sent[1].withProps);
    EXPECT_FALSE(tracker.sent[2].withProps);
    // Filled at the start from the device and install data.
    auto& props = tracker.sent[0].props;
    EXPECT_NE(std::find(props.begin(), props.end(), "platform_name"), props.end());
    EXPECT_NE(std::find(props.begin(), props.end(), "install_id"), props.end());
    EXPECT_NE(std::find(props.begin(), props.end(), "install_date"), props.end());
    EXPECT_EQ(tracker.sent[1].keys, (std::vector<std::string>{"install_id", "first_launch"}));

    // A change goes out with the next event only.
    hub->UserProperties().Set("LevelMax", EventValue(4));
    hub->Track(std::make_shared<CustomEvent>("C"));
    hub->Track(std::make_shared<CustomEvent>("D"));
    // Indices 0 to 2 are A, game_launched and B, so index 3 is C. The property was set as LevelMax
    // and is reported under its corrected name.
    EXPECT_EQ(tracker.sent[3].props, (std::vector<std::string>{"level_max"}));
    EXPECT_FALSE(tracker.sent[4].withProps);
}

TEST_F(AnalyticsHubTest, NamesAndMembersAreCorrectedAndCustomEventsKeepTheirOwnName) {
    auto custom = std::make_shared<AnalyticsEventCustomizationConfig>();
    // This mapping must have no effect: the name of a CustomEvent is chosen by the caller and is
    // sent as it stands, so "A" stays "A" below.
    custom->CustomEventKeys["A"] = "mapped";
    // The map is keyed by the member's name as registered, before correction, and the mapped name
    // is sent in place of the corrected one.
    custom->CustomEventKeys["AdUnit"] = "ad_unit_name";
    auto& tracker = AddTracker(custom);
    hub->Start();
    // Drops the game_launched event from the start, so that the indices below begin with the
    // events tracked here.
    tracker.sent.clear();
    hub->Track(std::make_shared<PreLoadAOA>());
    hub->Track(std::make_shared<PreLoadAOAChild>());
    hub->Track(std::make_shared<CustomEvent>("A"));
    // Each capital letter starts a new word, so the run AOA becomes a_o_a and not aoa.
    ASSERT_EQ(Names(tracker),
              (std::vector<std::string>{"pre_load_a_o_a", "pre_load_a_o_a_child", "A"}));
    EXPECT_EQ(tracker.sent[0].keys, (std::vector<std::string>{"level"}));
    // Own members before inherited ones, each under its corrected name.
    EXPECT_EQ(tracker.sent[1].keys, (std::vector<std::string>{"ad_unit_name", "level"}));
}

TEST_F(AnalyticsHubTest, DelegatesBypassTheIgnoreSetTheNameMapAndTheIncludeSet) {
    auto custom = std::make_shared<AnalyticsEventCustomizationConfig>();
    // All three obstacles are set for the same type: it is ignored, renamed, and absent from the
    // include set. That it still reaches the delegate shows that delegates are looked up first.
    custom->Ignore<PreLoadAOA>();
    custom->CustomEventKeys["PreLoadAOA"] = "renamed";
    custom->IncludeEvents.insert("only_this");
    auto& tracker = AddTracker(custom);
    tracker.delegateFor = std::type_index(typeid(PreLoadAOA));
    hub->Start();
    hub->Track(std::make_shared<PreLoadAOA>());
    hub->Track(std::make_shared<PreLoadAOAChild>());  // another exact type: not delegated
    EXPECT_EQ(tracker.delegated.size(), 1u);
    EXPECT_TRUE(tracker.sent.empty());  // game_launched and the child are outside the include set

    tracker.delegateFor.reset();
    hub->Track(std::make_shared<PreLoadAOA>());  // ignored by exact type
    // The tracker reads this same object, so clearing the set lifts the restriction for the next
    // event. The ignore rule for the base type stays in force.
    custom->IncludeEvents.clear();
    hub->Track(std::make_shared<PreLoadAOAChild>());  // the ignore set matches exact types only
    EXPECT_EQ(Names(tracker), (std::vector<std::string>{"pre_load_a_o_a_child"}));
}

TEST_F(AnalyticsHubTest, ClashingMemberNamesDropTheEventForThatTrackerOnly) {
    auto renaming = std::make_shared<AnalyticsEventCustomizationConfig>();
    // With this entry user_id becomes other_id, while UserId is corrected to user_id, and the
    // clash is gone. It works because the map is matched against the original name: a second look
    // at the corrected UserId would map it to other_id as well and restore the clash.
    renaming->CustomEventKeys["user_id"] = "other_id";
    auto& plain = AddTracker();
    auto& mapped = AddTracker(renaming);
    auto& failed = AddTracker({}, true);
    hub->Start();
    // Created after the start, so the text found below comes from tracking the events and not from
    // the tracker whose setup failed.
    Platform::ConsoleCapture console;
    hub->Track(std::make_shared<ClashingMembers>());
    hub->Track(std::make_shared<CustomEvent>("after"));

    // The clash costs this tracker one event and nothing more: the next event arrives, and the
    // tracker with the mapping receives all three.
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"game_launched", "after"}));
    EXPECT_EQ(Names(mapped),
              (std::vector<std::string>{"game_launched", "clashing_members", "after"}));
    EXPECT_TRUE(failed.sent.empty());
    EXPECT_EQ(failed.TrackerReady(), TrackerReadyState::Failed);
    EXPECT_TRUE(console.Contains("same key"));
}

TEST_F(AnalyticsHubTest, UserPropertiesRecordRealChangesAndTheUserIdReachesEveryTracker) {
    auto& tracker = AddTracker();
    hub->Start();
    auto& p = hub->UserProperties();
    // The start has already recorded changes. Clearing them lets the size check below count only
    // what this test sets.
    p.ChangedProps().clear();
    EXPECT_TRUE(p.SetUserTotalSpend(5));
    EXPECT_FALSE(p.SetUserTotalSpend(5));
    EXPECT_TRUE(p.SetUserTotalSpend(6));
    // Two accepted changes to one property leave a single entry that holds the latest value, 6.
    EXPECT_EQ(p.ChangedProps().size(), 1u);
    EXPECT_EQ(std::get<int>(p.ChangedProps().at("user_total_spend")), 6);

    EXPECT_TRUE(p.SetUserId(std::string("u1")));
    EXPECT_FALSE(p.SetUserId(std::string("u1")));
    // A missing id is refused like a repeated one, so the trackers hear of the user once and the
    // stored id is not cleared.
    EXPECT_FALSE(p.SetUserId(std::nullopt));
    EXPECT_EQ(tracker.userIds, (std::vector<std::string>{"u1"}));

    p.Set("LevelMax", EventValue(1));
    // Both spellings are corrected to the same key, so the second write replaces the first and
    // does not create another property.
    p.Set("level_max", EventValue(2));
    EXPECT_EQ(std::get<int>(p.Store().at("level_max")), 2);

    Platform::ConsoleCapture console;
    EXPECT_EQ(p.UserTotalSpend(), 6);
    EXPECT_FALSE(p.ConsentAds());  // absent: the default, no complaint
    // Stores a string under a property that is read as a bool. The getter returns its default as
    // if the value were absent, but this time it writes a complaint.
    p.Set("ConsentAds", EventValue(std::string("yes")));
    EXPECT_FALSE(p.ConsentAds());
    EXPECT_TRUE(console.Contains("attempted to get consent_ads by wrong type bool"));

    tracker.sent.clear();
    p.SetLocation(std::string("home"));
    // Setting the same location again raises no event and leaves the previous location alone.
    // Three calls therefore give two events, and the previous location is still "home" after the
    // move to "shop".
    p.SetLocation(std::string("home"));
    p.SetLocation(std::string("shop"));
    EXPECT_EQ(Names(tracker), (std::vector<std::string>{"location_change", "location_change"}));
    EXPECT_EQ(p.LocationPrev(), "home");
}

TEST_F(AnalyticsHubTest, AnInstallDateThatDoesNotParseLeavesTheInstallPropertiesUnset) {
    // Both values are stored before the start, which reads them. Only the date is unusable, so the
    // id must still be among the properties.
    Platform::KeyValueStore::Current().SetString(DeviceInfo::InstallIdKey, "id");
    Platform::KeyValueStore::Current().SetString(DeviceInfo::InstallDateKey, "28/12/2026");
    auto& tracker = AddTracker();
    Platform::ConsoleCapture console;
    hub->Start();
    // No other event was tracked, so the first one delivered is game_launched, and it carries the
    // batch filled at the start.
    auto& props = tracker.sent.at(0).props;
    EXPECT_EQ(std::find(props.begin(), props.end(), "install_date"), props.end());
    EXPECT_EQ(std::find(props.begin(), props.end(), "install_age"), props.end());
    EXPECT_NE(std::find(props.begin(), props.end(), "install_id"), props.end());
    EXPECT_TRUE(console.Contains("does not parse"));
}

TEST_F(AnalyticsHubTest, AStoredInstallDateGivesDateTimestampAndAge) {
    auto& store = Platform::KeyValueStore::Current();
    store.SetString(DeviceInfo::InstallIdKey, "id");
    // Three days and five hours ago. The age counts whole days, so the spare hours are dropped and
    // the result is 3.
    auto installed = clock->UtcNow() - std::chrono::hours(24 * 3 + 5);
    // Goes through the formatter of DeviceInfo, so the stored text has the form that the start is
    // able to parse.
    store.SetString(DeviceInfo::InstallDateKey, DeviceInfo::FormatInstallDate(installed));
    AddTracker();
    hub->Start();
    auto& p = hub->UserProperties();
    EXPECT_EQ(p.InstallAge(), 3);
    EXPECT_EQ(p.InstallDate()->size(), 8u);
    EXPECT_GT(p.InstallTimestamp(), 0.0);
}

TEST_F(AnalyticsHubTest, OnAFirstRunExactlyOneFirstLaunchFlagIsTrue) {
    auto& store = Platform::KeyValueStore::Current();
    EXPECT_FALSE(store.HasKey(DeviceInfo::InstallIdKey));
    // The first request creates the id and stores it along with the install date. The second
    // returns the stored id, which must not change between calls.
    std::string id = device->InstallId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(device->InstallId(), id);
    EXPECT_TRUE(DeviceInfo::ParseInstallDate(store.GetString(DeviceInfo::InstallDateKey)));

    // Elements of a braced list are evaluated from left to right, so the first flag is the first
    // query. That query uses up the first launch, and the following ones return false.
    std::vector<bool> flags{device->IsFirstLaunch(), device->IsFirstLaunch(),
                            device->IsFirstLaunch()};
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
}

class SessionTest : public AnalyticsHubTest {
protected:
    SessionTest() {
        auto* holder = Platform::GameObject::Create("Sessions");
        session = holder->AddComponent<SessionController>();
        // Has to come before the frames run below, since the component starts its session on its
        // first frame and needs the hub and device by then.
        session->Init(hub, device);
        hub->Start();
        // Added after the hub's start, so game_launched is not in its list and the recorded events
        // begin with the session.
        tracker = &AddTracker();
        host->RunFrames(2);  // the component's first frame starts a session
    }
    // Plays one absence: focus is lost, the fake clock moves on, focus returns. The controller
    // judges the gap only when focus comes back.
    void Away(std::chrono::minutes minutes) {
        session->OnFocus(false);
        clock->Advance(minutes);
        session->OnFocus(true);
    }
    // Neither pointer owns its target: the component belongs to its game object, and the tracker
    // to the fixture's list.
    SessionController* session = nullptr;
    RecordingTracker* tracker = nullptr;
};

TEST_F(SessionTest, ShortAbsenceIsAFocusInLongOrBackwardsOneIsANewSession) {
    ASSERT_EQ(Names(*tracker), (std::vector<std::string>{"session_started"}));
    std::string first = session->SessionId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The limit lies between the two absences tried here: 9 minutes keep the session and 11
    // minutes replace it.
    Away(std::chrono::minutes(9));
    EXPECT_EQ(session->SessionId(), first);
    Away(std::chrono::minutes(11));
    std::string second = session->SessionId();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 32u);

    session->OnFocus(false);
    // The clock now reads a minute earlier than when focus was lost. A negative absence cannot be
    // measured, so it counts as a new session, although it is far from the limit.
    clock->SetUtc(clock->UtcNow() - std::chrono::minutes(1));
    session->OnFocus(true);
    EXPECT_NE(session->SessionId(), second);

    // The short absence gives focus_out and focus_in. In the other two, session_started takes the
    // place of focus_in, which makes seven events with the opening one.
    EXPECT_EQ(Names(*tracker),
              (std::vector<std::string>{"session_started", "focus_out", "focus_in", "focus_out",
                                        "session_started", "focus_out", "session_started"}));
    session->OnFocus(true);  // regained without a loss: nothing
    EXPECT_EQ(tracker->sent.size(), 7u);
}

TEST(StopWatchTest, TimeInTheBackgroundIsNotCounted) {
    auto clock = std::make_shared<Platform::FakeDeviceClock>();
    // Installed before the manager and its watches exist, so every reading they take comes from
    // this clock.
    Platform::DeviceClock::Set(clock);
    UnScaleInGameStopWatchManager manager;
    auto watch = manager.StartNew();
    clock->Advance(std::chrono::milliseconds(100));
    manager.OnPause(true);
    clock->Advance(std::chrono::seconds(5));
    manager.OnPause(false);
    clock->Advance(std::chrono::milliseconds(150));
    // 100 ms before the pause and 150 ms after it make 250. The 5000 ms in between are left out.
    EXPECT_EQ(manager.Stop(watch), 250);
    // The pooled watch comes back at zero.
    auto again = manager.StartNew();
    // Stopping gave the watch back to the pool, so the next start hands out the same one. A holder
    // of the old handle would then be reading someone else's timing.
    EXPECT_EQ(again, watch);
    EXPECT_EQ(again->GetTime(), 0);
    Platform::DeviceClock::Set(nullptr);
}

}  // namespace
