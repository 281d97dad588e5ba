// Time marks on a fake device clock (local time 7 hours ahead of UTC) and the virtual frame
// clock: new days by the local calendar, day differences, and live counters of seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "modules/TimeMarker/TimeMarkData.h"
#include "modules/TimeMarker/TimeMarkService.h"
#include "platform/device/DeviceClock.h"
#include "platform/engine/Application.h"

namespace {

using namespace std::chrono;
using TimeMarker::DateTime;
using TimeMarker::TimeMarkService;
using Tovarin::Scripts::Utilities::Extension::DateTimeKind;

class TimeMarkTest : public ::testing::Test {
protected:
    TimeMarkTest() {
        SetLocal(2026, 3, 10, 0, 1);
        Platform::DeviceClock::Set(clock);
        app.AddStageHandler(Platform::FrameStage::Tick, [this] { service->Tick(); });
    }
    ~TimeMarkTest() override { Platform::DeviceClock::Set(nullptr); }

    // The device's local time becomes this reading.
    void SetLocal(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
        const auto local =
            sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
        clock->SetUtc(Platform::UtcTime(local - hours(7)));
    }
    static DateTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
        return DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Local);
    }

    std::shared_ptr<Platform::FakeDeviceClock> clock =
        std::make_shared<Platform::FakeDeviceClock>(Platform::UtcTime{}, hours(7));
    Platform::Application app;
    std::shared_ptr<TimeMarker::TimeMarkData> data = std::make_shared<TimeMarker::TimeMarkData>();
    std::shared_ptr<TimeMarkService> service = std::make_shared<TimeMarkService>(
        std::make_shared<TimeMarker::TimeMarkDataController>(data));
};

TEST_F(TimeMarkTest, AnUnseenKeyIsANewDayOnceAndIsMarkedNow) {
    EXPECT_TRUE(service->IsNewDay("DailyQuestLogin"));
    ASSERT_EQ(data->TimeMarks.count("DailyQuestLogin"), 1u);
    EXPECT_EQ(data->TimeMarks.at("DailyQuestLogin"), Local(2026, 3, 10, 0, 1));
    SetLocal(2026, 3, 10, 23, 58);
    EXPECT_FALSE(service->IsNewDay("DailyQuestLogin"));
    EXPECT_EQ(service->GetDayDifference("DailyQuestLogin"), 0);
    EXPECT_EQ(service->GetDayDifference("Unseen"), 0) << "a new mark";

    service->ResetTimeMark("DailyQuestLogin");
    EXPECT_TRUE(service->IsNewDay("DailyQuestLogin")) << "made again";
    service->UpdateTimeMark("Nothing", Local(2026, 1, 1, 0, 0));
    EXPECT_EQ(data->TimeMarks.count("Nothing"), 0u);
}

TEST_F(TimeMarkTest, DaysCountByTheLocalCalendar) {
    struct Case {
        DateTime mark;
        bool newDay;
        int days;
    };
    const Case cases[] = {
        {Local(2026, 3, 9, 23, 59), true, 1},   // two minutes ago, yesterday
        {Local(2026, 3, 10, 0, 0), false, 0},   // a minute ago, today
        {Local(2026, 2, 28, 12, 0), true, 10},  // across the end of February
        {Local(2026, 3, 12, 8, 0), false, -2},  // in the future
    };
    for (const auto& c : cases) {
        service->AddTimeMark("mark", c.mark);
        EXPECT_EQ(service->IsNewDay("mark"), c.newDay) << c.days;
        EXPECT_EQ(service->GetDayDifference("mark"), c.days);
    }
    // Now (00:01 local) is still 9 March in UTC: a mark early on 10 March local time is today.
    service->AddTimeMark("mark", Local(2026, 3, 10, 0, 0, 20));
    EXPECT_FALSE(service->IsNewDay("mark"));
    EXPECT_EQ(service->GetDayDifference("mark"), 0);
}

TEST_F(TimeMarkTest, ACounterStartsFromTheMarkAndAdvancesByTheScaledStep) {
    service->AddTimeMark("GameTimer", Local(2026, 3, 9, 23, 59, 30));  // 90 s ago
    auto task = service->GetOrCreateTimeSpan("GameTimer");
    EXPECT_FALSE(task.IsCompleted()) << "it answers after a frame";
    app.RunFrame(1.0 / 60);
    ASSERT_TRUE(task.IsCompleted());
    auto counter = task.GetResult();
    EXPECT_NEAR(counter->Value(), 90.0f, 0.05f);

    int notes = 0;
    auto subscription = counter->Subscribe([&](const float&) { ++notes; });
    notes = 0;  // the subscription's own first call
    const float start = counter->Value();
    app.RunFrame(0.1);
    EXPECT_NEAR(counter->Value(), start + 0.1f, 1e-4f);
    EXPECT_EQ(notes, 2) << "a change, then the forced notification";

    app.SetTimeScale(0);
    app.RunFrame(0.1);  // the new scale applies from this frame on
    notes = 0;
    const float held = counter->Value();
    app.RunFrame(0.1);
    app.RunFrame(0.1);
    EXPECT_FLOAT_EQ(counter->Value(), held);
    EXPECT_EQ(notes, 2) << "one per frame at time scale 0";

    auto again = service->GetOrCreateTimeSpan("GameTimer");
    app.RunFrame(0.1);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.GetResult(), counter) << "the same counter while it stays";

    // A new mark time moves the counter there; a reset drops it.
    app.SetTimeScale(1);
    service->UpdateTimeMark("GameTimer", Local(2026, 3, 10, 0, 0));
    EXPECT_NEAR(counter->Value(), 60.0f, 0.05f);
    service->ResetTimeMark("GameTimer");
    EXPECT_TRUE(service->timeSpanDictionary.empty());
    const float last = counter->Value();
    app.RunFrame(0.1);
    app.RunFrame(0.1);
    EXPECT_FLOAT_EQ(counter->Value(), last) << "a removed counter no longer advances";
    auto fresh = service->GetOrCreateTimeSpan("GameTimer");
    app.RunFrame(0.1);
    ASSERT_TRUE(fresh.IsCompleted());
    EXPECT_NE(fresh.GetResult(), counter);
    EXPECT_NEAR(fresh.GetResult()->Value(), 0.1f, 1e-4f) << "from 0 (its mark was just made)";
}

}  // namespace
