/*
 * Pins down the exact texts and rounding of the time formatting helpers, then the arithmetic of
 * the global countdown. Tables of inputs and expected strings cover the unit boundaries, plurals
 * and negative values. Whatever depends on the current time runs on a fake device clock that the
 * test installs globally, moves by hand and takes out again at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/Scripts/UIModule/Utilities/TimeText/FormatNumberHelper.h"
#include "framework/Scripts/UIModule/Utilities/TimeText/GlobalCountDown.h"
#include "platform/device/DeviceClock.h"
#include "platform/ui/Text.h"

namespace {

using namespace std::chrono;
using UIModule::Utilities::FormatNumberHelper;
using UIModule::Utilities::GlobalCountDown;
using UIModule::Utilities::TimeSpan;

// Both constants are in milliseconds, the unit of the timestamps passed to the SetTimeRemain
// functions.
constexpr std::int64_t kSec = 1000;
constexpr std::int64_t kHour = 3600 * kSec;

TimeSpan Span(int d, int h, int m, int s) {
    return duration_cast<TimeSpan>(days(d) + hours(h) + minutes(m) + seconds(s));
}

// The input is in seconds, and each unit is cut off, not rounded: 7199 / 3600 gives 1 hour. Zero
// seconds reads "0 minutes", but 45 seconds, also zero whole minutes, takes the singular "0
// minute". A negative age reads like zero.
TEST(FormatNumberHelperTest, TimeElapsedPicksTheUnitAndItsPlural) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 minutes ago"},          {45, "0 minute ago"},     {90, "1 minute ago"},
        {120, "2 minutes ago"},        {3599, "59 minutes ago"}, {3600, "1 hour ago"},
        {7199, "1 hour ago"},          {7200, "2 hours ago"},    {5 * 3600, "5 hours ago"},
        {86399, "23 hours ago"},       {30 * 3600, "1 day ago"}, {2 * 86400, "2 days ago"},
        {400 * 86400, "400 days ago"}, {-30, "0 minutes ago"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatNumberHelper::ConvertToTimeElapsed(seconds), text) << seconds;
}

TEST(FormatNumberHelperTest, TimeElapsedOfADateCountsFromTheDeviceClock) {
    auto clock =
        std::make_shared<Platform::FakeDeviceClock>(Platform::UtcTime(seconds(1700000000)));
    // The clock is shared by the whole process, so the test must clear it at the end or later
    // tests would run on this frozen time.
    Platform::DeviceClock::Set(clock);
    // The date lies ahead of the clock, yet the text still says "ago": what counts is the
    // distance. The extra 900 ms are dropped, and after 4 h 30 min have passed, 30 minutes and
    // those 900 ms are left.
    const auto end = clock->UtcNow() + hours(5) + milliseconds(900);
    EXPECT_EQ(FormatNumberHelper::ConvertToTimeElapsed(end), "5 hours ago");
    clock->Advance(hours(4) + minutes(30));
    EXPECT_EQ(FormatNumberHelper::ConvertToTimeElapsed(end), "30 minutes ago");
    Platform::DeviceClock::Set(nullptr);
}

TEST(FormatNumberHelperTest, RemainingTimeLabels) {
    Platform::Text label;
    const std::int64_t t0 = 1'700'000'000'000;
    // 93,784,999 ms, that is 1 day, 2 hours, 3 minutes, 4 seconds and 999 ms. The last part would
    // turn 04 into 05 if a helper rounded up.
    const std::int64_t diff26h = 26 * kHour + 3 * 60 * kSec + 4 * kSec + 999;

    FormatNumberHelper::SetTimeRemain(label, t0, t0 + diff26h);
    EXPECT_EQ(label.GetText(), "02:03:04");  // whole days are not shown
    FormatNumberHelper::SetTimeRemain(label, t0, t0 - 1);
    EXPECT_EQ(label.GetText(), "00:00:00");
    FormatNumberHelper::SetTimeRemain(label, t0, t0);
    EXPECT_EQ(label.GetText(), "00:00:00");

    // Hours are not wrapped at a day here, so the same span that gave 02 above gives 26.
    FormatNumberHelper::SetTimeRemainWithHHMMSS(label, t0, t0 + diff26h);
    EXPECT_EQ(label.GetText(), "26h:03m:04s");
    FormatNumberHelper::SetTimeRemainWithHHMMSS(label, t0, t0 + 5 * kSec);
    EXPECT_EQ(label.GetText(), "00h:00m:05s");
    FormatNumberHelper::SetTimeRemainWithHHMMSS(label, t0, t0 - kSec);
    EXPECT_EQ(label.GetText(), "00h:00m:00s");

    FormatNumberHelper::SetTimeRemainWithDDHHMMSS(label, t0, t0 + diff26h, "Ends in ");
    EXPECT_EQ(label.GetText(), "Ends in 01d:02h:03m:04s");
    // The day field grows beyond two digits when needed, and leaving out the prefix adds no text.
    FormatNumberHelper::SetTimeRemainWithDDHHMMSS(label, t0, t0 + 123 * 24 * kHour);
    EXPECT_EQ(label.GetText(), "123d:00h:00m:00s");
    FormatNumberHelper::SetTimeRemainWithDDHHMMSS(label, t0, t0 - kSec, "Ends in ");
    EXPECT_EQ(label.GetText(), "00d:00h:00m:00s");  // no prefix when run out

    // Takes a number of seconds instead of two timestamps: 93,661 s is 26 h 1 min 1 s, and the
    // hours wrap at 24 to give 02.
    FormatNumberHelper::FormatNumberToMMHHDD(label, 26 * 3600 + 61, "T ");
    EXPECT_EQ(label.GetText(), "T 02:01:01");
    FormatNumberHelper::FormatNumberToMMHHDD(label, -5, "T ");
    EXPECT_EQ(label.GetText(), "T 00:00:00");  // the prefix stays
    FormatNumberHelper::FormatNumberToMMHHDD(label, 7);
    EXPECT_EQ(label.GetText(), "00:00:07");
}

// Hours and minutes appear once the value reaches them: 61 gives two fields, 3600 gives three. The
// separator can be replaced, and 3723 splits into 1 h, 2 min and 3 s.
TEST(FormatNumberHelperTest, ClockTextsDropLeadingZeroUnits) {
    EXPECT_EQ(FormatNumberHelper::ToTimeString(59), "59");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(61), "01:01");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(3600), "01:00:00");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(std::int64_t{3723}, "-"), "01-02-03");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(86400 + 5), "05");  // days dropped
    EXPECT_EQ(FormatNumberHelper::ToTimeString(0), "00");
    // The two flags force units that would be dropped: the last one keeps the minutes, the one
    // before it keeps the hours and with them the minutes.
    EXPECT_EQ(FormatNumberHelper::ToTimeString(5.0f, ":", false, true), "00:05");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(5.0f, ":", true, false), "00:00:05");
    EXPECT_EQ(FormatNumberHelper::ToTimeString(59.7f), "59");  // whole seconds only
    // A negative value keeps its sign here, whereas the remaining-time labels show zero.
    EXPECT_EQ(FormatNumberHelper::ToTimeString(-5.0f), "-05");
}

// Two neighbouring units are shown, starting at the largest that is not zero, and the rest is cut
// off: 23:59:59 gives "23h59m". An empty span falls back to minutes and seconds, and a negative
// one prints without its sign. `semi` swaps the unit letters for a colon, `space` adds a blank
// between the two parts.
TEST(FormatNumberHelperTest, DurationFormatsByLargestUnit) {
    struct Case {
        TimeSpan span;
        bool semi, space;
        const char* text;
    };
    const Case cases[] = {
        {Span(2, 5, 7, 9), false, false, "02d05h"},
        {Span(2, 5, 7, 9), false, true, "02d 05h"},
        {Span(2, 5, 7, 9), true, false, "02:05"},
        {Span(2, 5, 7, 9), true, true, "02: 05"},
        {Span(0, 5, 7, 9), false, false, "05h07m"},
        {Span(0, 5, 7, 9), false, true, "05h 07m"},
        {Span(0, 5, 7, 9), true, false, "05:07"},
        {Span(0, 5, 7, 9), true, true, "05: 07"},
        {Span(0, 0, 7, 9), false, false, "07m09s"},
        {Span(0, 0, 7, 9), false, true, "07m 09s"},
        {Span(0, 0, 7, 9), true, false, "07:09"},
        {Span(0, 0, 7, 9), true, true, "07: 09"},
        {Span(1, 0, 0, 0), false, false, "01d00h"},
        {Span(0, 1, 0, 0), false, false, "01h00m"},
        {Span(0, 23, 59, 59), false, false, "23h59m"},
        {Span(150, 3, 0, 0), false, false, "150d03h"},
        {Span(0, 0, 0, 0), false, false, "00m00s"},
        {-Span(0, 0, 7, 9), false, false, "07m09s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberHelper::ToTimeString(c.span, c.semi, c.space), c.text)
            << c.span.count() << " " << c.semi << c.space;
}

// Smaller units are discarded, so 1 h 59 min is "1 hour". Zero takes the singular "0 second",
// unlike the "0 minutes" of the elapsed text.
TEST(FormatNumberHelperTest, ShortTextNamesTheLargestNonZeroUnit) {
    const std::pair<TimeSpan, const char*> cases[] = {
        {Span(1, 5, 0, 0), "1 day"},     {Span(3, 0, 0, 1), "3 days"},
        {Span(0, 1, 59, 0), "1 hour"},   {Span(0, 2, 0, 0), "2 hours"},
        {Span(0, 0, 1, 30), "1 minute"}, {Span(0, 0, 45, 0), "45 minutes"},
        {Span(0, 0, 0, 1), "1 second"},  {Span(0, 0, 0, 0), "0 second"},
        {Span(0, 0, 0, 2), "2 seconds"},
    };
    for (const auto& [span, text] : cases)
        EXPECT_EQ(FormatNumberHelper::ToShortTimeString(span), text);
}

class GlobalCountDownTest : public ::testing::Test {
protected:
    // The member initializer of `clock` runs before this body, so the fake exists by the time it
    // is installed.
    GlobalCountDownTest() { Platform::DeviceClock::Set(clock); }
    ~GlobalCountDownTest() override { Platform::DeviceClock::Set(nullptr); }
    // The quarter second lets the epoch test tell milliseconds from whole seconds.
    std::shared_ptr<Platform::FakeDeviceClock> clock = std::make_shared<Platform::FakeDeviceClock>(
        Platform::UtcTime(seconds(1626387207) + milliseconds(250)));
};

// The time left follows the clock without any tick in between: 10 s less 3.5 s leaves 6.5 s, and a
// further 6.5 s reaches exactly zero.
TEST_F(GlobalCountDownTest, TimeLeftRunsDownWithTheClockAndStopsAtZero) {
    GlobalCountDown::StartCountDown(duration_cast<TimeSpan>(seconds(10)));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), duration_cast<TimeSpan>(seconds(10)));
    clock->Advance(milliseconds(3500));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), duration_cast<TimeSpan>(milliseconds(6500)));
    clock->Advance(milliseconds(6500));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), TimeSpan{0});
    clock->Advance(hours(1));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), TimeSpan{0});  // never negative

    // A new start replaces the old countdown.
    GlobalCountDown::StartCountDown(duration_cast<TimeSpan>(minutes(2)));
    // One of the two new minutes is used up. Had the old end been kept, the result would still be
    // zero, as that end passed an hour ago.
    clock->Advance(minutes(1));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), duration_cast<TimeSpan>(minutes(1)));
}

TEST_F(GlobalCountDownTest, EpochTimesAreWholeUnitsSince1970) {
    EXPECT_EQ(GlobalCountDown::CurrentTimeMillis(), 1626387207250);
    EXPECT_EQ(GlobalCountDown::CurrentTimeSecond(), 1626387207);
    // 207.250 s plus 1.750 s lands on a full second, so both readings end in 209 with no
    // remainder.
    clock->Advance(milliseconds(1750));
    EXPECT_EQ(GlobalCountDown::CurrentTimeMillis(), 1626387209000);
    EXPECT_EQ(GlobalCountDown::CurrentTimeSecond(), 1626387209);
}

}  // namespace
