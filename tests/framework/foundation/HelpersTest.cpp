/*
 * Feeds fixed inputs to the text, hash, date, scene and frame-rate helpers and compares exact
 * results. The hash test relies on the captured console, since a failed read shows up there as
 * well as in the returned string. The clock tests swap the process-wide device clock for a fake
 * one, which makes "now" and the time zone constant. The scene and frame-rate tests create an
 * Application first, and their objects live inside it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"
#include "framework/Scripts/Utilities/Helpers/ExtensionMethod.h"
#include "framework/Scripts/Utilities/Helpers/Fps.h"
#include "framework/Scripts/Utilities/Helpers/MD5Utils.h"
#include "framework/Scripts/Utilities/Helpers/ReactiveTextExtension.h"
#include "framework/Scripts/Utilities/Helpers/StringExtension.h"
#include "framework/Scripts/Utilities/Helpers/TimeUtils.h"
#include "platform/device/DeviceClock.h"
#include "platform/engine/Application.h"
#include "tests/framework/foundation/FoundationFixture.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Utilities::Extension::StringExtension;

namespace {

// An underscore goes before each capital except a leading one, and the capital is lowered, so a
// run of capitals is split letter by letter: "UserID" gives "user_i_d". Letters outside ASCII
// follow the same rule, which means the text is read as UTF-8 characters and not as single bytes.
TEST(StringExtensionTest, ToSnakeCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"HelloWorld", "hello_world"},
        {"ABC", "a_b_c"},
        {"already_snake_case", "already_snake_case"},
        {"", ""},
        {"level2Count", "level2_count"},
        {"UserID", "user_i_d"},
        {"Index", "index"},  // never a dotless i, whatever the device's language
        {"ÄpfelÖlStraße", "äpfel_öl_straße"},
        {"ΑλφαΒήτα", "αλφα_βήτα"},
        {"bad\xC3", "bad\xC3"},  // a cut-off sequence passes unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::ToSnakeCase(c.in), c.out) << c.in;
}

class Md5Test : public FoundationTest::FoundationFixture {};

TEST_F(Md5Test, FileDigestsAndFailures) {
    const auto dir = std::filesystem::temp_directory_path() / "foundation_md5_test";
    std::filesystem::create_directories(dir);
    const auto empty = dir / "empty.bin", abc = dir / "abc.txt";
    // Closing the stream leaves an empty file on disk. The temporary stream on the next line
    // closes at the end of its statement, so the three bytes are written before the file is
    // hashed.
    std::ofstream(empty).close();
    std::ofstream(abc) << "abc";
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(empty.string()), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(abc.string()), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_TRUE(Lines().empty());
    // A file that can't be opened gives an empty string and one exception line instead of a throw,
    // so callers must test for the empty result.
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile((dir / "missing.zip").string()), "");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The rest
    // of the message is left open.
    EXPECT_EQ(lines[0].rfind("X:", 0), 0u);
    std::filesystem::remove_all(dir);
}

// Installs a fake clock for each test and takes it away afterwards, so no other test runs on the
// frozen time.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        using namespace std::chrono;
        // 2021-07-15 22:13:27.250 UTC, the device two hours ahead.
        clock = std::make_shared<Platform::FakeDeviceClock>(
            Platform::UtcTime(seconds(1626387207) + milliseconds(250)), hours(2));
        Platform::DeviceClock::Set(clock);
    }
    ~ClockTest() override { Platform::DeviceClock::Set(nullptr); }
    std::shared_ptr<Platform::FakeDeviceClock> clock;
};

TEST_F(ClockTest, TimestampsFollowTheDateKindAndTheDeviceClock) {
    const auto utc = DateTime::FromCivil(2021, 7, 15, 22, 13, 27, DateTimeKind::Utc);
    const auto local = DateTime::FromCivil(2021, 7, 15, 22, 13, 27, DateTimeKind::Local);
    const auto unspecified = DateTime::FromCivil(2021, 7, 15, 22, 13, 27);
    EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(utc), 1626387207);
    // The same wall time read as local lies two hours, or 7200 seconds, earlier in UTC because the
    // device is ahead. A date without a kind is treated as local too.
    EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(local), 1626387207 - 7200);
    EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(unspecified), 1626387207 - 7200);
    EXPECT_EQ(DateTimeExtensions::GetTimestamp(utc).offset.count(), 0);
    EXPECT_EQ(DateTimeExtensions::ToDateTime(1626387207), utc);
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInSecond(), 1626387207);
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInMilliSecond(), 1626387207250);
    // The value carries the fraction of .25 but no two-hour shift: it is the same count of seconds
    // as the UTC timestamp.
    EXPECT_DOUBLE_EQ(::Utilities::Utils::TimeUtils::LocalSeconds(), 1626387207.25);
    // 22:13 UTC plus two hours is 00:13 on the 16th.
    EXPECT_EQ(DateTime::Now().Day(), 16u) << "local time is already the next day";
}

TEST(DateTimeExtensionsTest, CalendarArithmetic) {
    EXPECT_EQ(DateTimeExtensions::ToFormatDateTime(DateTime::FromCivil(2021, 3, 5, 13)),
              "05/03/2021");
    // The index counts whole weeks since 1 January of year 1. Day 7 at 23:00 is still 6 full days
    // in and gives 0; day 8 is 7 full days in and gives 1.
    EXPECT_EQ(DateTimeExtensions::GetWeekIndexFromStart(DateTime::FromCivil(1, 1, 1)), 0);
    EXPECT_EQ(DateTimeExtensions::GetWeekIndexFromStart(DateTime::FromCivil(1, 1, 7, 23)), 0);
    EXPECT_EQ(DateTimeExtensions::GetWeekIndexFromStart(DateTime::FromCivil(1, 1, 8)), 1);
    // 2021-01-01 is a Friday: the first Sunday opens week 2.
    struct Week {
        unsigned month, day;
        int week;
    };
    // Weeks start on Sunday and the partial first week counts as 1. Week 2 starts on 3 January,
    // and 51 weeks later week 53 starts on 26 December, so the 31st falls in it.
    for (const Week& w : {Week{1, 1, 1}, Week{1, 2, 1}, Week{1, 3, 2}, Week{12, 31, 53}}) {
        EXPECT_EQ(DateTimeExtensions::GetWeekIndexOfYear(DateTime::FromCivil(2021, w.month, w.day)),
                  w.week)
            << w.month << "/" << w.day;
    }
    EXPECT_EQ(DateTimeExtensions::GetTotalWeeksOfMonth(2015, 2), 4);  // Sunday 1st, 28 days
    // January 2021 has 2 days before its first Sunday, then 4 full weeks, then Sunday the 31st
    // alone: 1 + 4 + 1 = 6.
    EXPECT_EQ(DateTimeExtensions::GetTotalWeeksOfMonth(2021, 1), 6);
    EXPECT_THROW(DateTime::FromCivil(2021, 2, 29), Platform::OutOfRangeError);
}

// A minimal label that keeps the last text it was given, so the binding can be tested without a
// real text component.
struct FakeLabel : Platform::Component {
    std::string text;
    void SetText(std::string t) { text = std::move(t); }
};

TEST(SceneHelpersTest, PathsComponentsTextAndColours) {
    Platform::Application app;
    auto* a = Platform::GameObject::Create("A");
    auto* b = Platform::GameObject::Create("B", a->GetTransform());
    auto* c = Platform::GameObject::Create("C", b->GetTransform());
    EXPECT_EQ(ExtensionMethod::GetPath(c->GetTransform()), "A/B/C");
    EXPECT_EQ(ExtensionMethod::Path(a), "A");

    // The first call finds no label and adds one. The second starts from the GameObject instead of
    // its transform and must return that same label, not a duplicate.
    auto* label = ComponentExtension::GetOrAddComponent<FakeLabel>(c->GetTransform());
    EXPECT_EQ(ComponentExtension::GetOrAddComponent<FakeLabel>(c), label);
    EXPECT_EQ(ExtensionMethod::Path(label), "A/B/C");

    Platform::ReactiveProperty<float> value(0.5f);
    auto subscription = ReactiveTextExtension::SubscribeToText(value, label);
    // Subscribing writes the current value at once, without waiting for a change. Whole numbers
    // are shown without decimals, so 2.0 becomes "2".
    EXPECT_EQ(label->text, "0.5");
    value.SetValue(2.0f);
    EXPECT_EQ(label->text, "2");
    // From here on c and label point to destroyed objects and must not be used, while the
    // subscription itself is still alive.
    Platform::Object::DestroyImmediate(c);
    value.SetValue(3.0f);  // the label is gone: nothing is written, nothing crashes
    subscription->Dispose();

    const Platform::Color source(0.2f, 0.4f, 0.6f, 1);
    const Platform::Color faded = ComponentExtension::CloneAndSetAlpha(source, 0.25f);
    EXPECT_EQ(faded, Platform::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(source.a, 1);

    // The conversions read members named X, Y and Z from whatever type they get, so a plain local
    // struct will do. The two-component form drops Z.
    struct Numeric {
        float X, Y, Z;
    };
    EXPECT_EQ(ExtensionMethod::AsEngineVector3(Numeric{1, 2, 3}), Platform::Vector3(1, 2, 3));
    EXPECT_EQ(ExtensionMethod::AsEngineVector2(Numeric{1, 2, 3}), Platform::Vector2(1, 2));
}

TEST(FpsTest, HidesAtStartAveragesAndSizesItsLabel) {
    Platform::Application app;
    auto* holder = Platform::GameObject::Create("Fps");
    auto* fps = holder->AddComponent<Fps>();
    app.RunFrame();
    EXPECT_FALSE(holder->ActiveSelf()) << "hidden until some code shows it";

    Fps average;
    // A new sample counts for a tenth, as the 0.1 to 0.01 check below shows, so many samples are
    // needed before the average settles at 1/60 s, which prints as 16.7 ms and 60 fps.
    for (int i = 0; i < 200; ++i) average.Accumulate(1.0f / 60.0f);
    const FpsLabel label = average.Label(1080, 1920);
    // The font size follows the screen height: 1920 / 50 is 38.4, cut to 38, and the label's
    // rectangle has the same height.
    EXPECT_EQ(label.fontSize, 38);
    EXPECT_EQ(label.rect, Platform::Rect(0, 0, 1080, 38));
    EXPECT_EQ(label.text, "16.7 ms (60 fps)");
    EXPECT_EQ(label.color, Platform::Color(1, 0, 0, 1));

    Fps first;
    first.Accumulate(0.1f);
    EXPECT_FLOAT_EQ(first.deltaTime, 0.01f);
    (void)fps;
}

}  // namespace
