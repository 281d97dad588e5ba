/*
 * Exercises a set of helper functions: logging, weighted picks, text and colour parsing, random
 * points, camera fitting and Euler angles. Where chance is involved, the tests either pass the
 * draw in as a number or choose weights that leave one possible outcome. The timed pick is driven
 * by application frames of fixed length, so its ticks can be compared with exact times. Tests that
 * touch engine objects create an Application first, and the screen size is reset after use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingLog.h"
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "platform/device/Screen.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace {

using ::testing::ElementsAre;
using Vesperin::Scripts::Extension::Bounds;
using Vesperin::Scripts::Extension::FeatureExtension;

TEST(FeatureExtensionLog, WritesThroughTheSceneContainersLogAndANullTextIsEmpty) {
    Platform::Application app;
    Platform::ProjectContext project(app);
    auto log = std::make_shared<FeatureTest::RecordingLog>();
    // LogMessage takes no log as an argument, so it has to find this one through the project's
    // container; it is bound by an installer before Start.
    project.AddInstaller([log](Platform::DiContainer& c) {
        c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService>().FromInstance(log);
    });
    project.Start();
    // The first argument can be any value, here a plain int.
    const int self = 0;
    FeatureExtension::LogMessage(self, "hello");
    // A null text still writes a line, with empty text. The cast selects the overload for C
    // strings.
    FeatureExtension::LogMessage(self, static_cast<const char*>(nullptr));
    FeatureExtension::LogMessage(self, "green", Platform::Color(0, 1, 0, 1));
    ASSERT_EQ(log->lines.size(), 3u);
    EXPECT_EQ(log->lines[0].kind, "log");
    EXPECT_EQ(log->lines[0].text, "hello");
    EXPECT_EQ(log->lines[1].kind, "log");
    EXPECT_EQ(log->lines[1].text, "");
    EXPECT_EQ(log->lines[2].kind, "color");
}

TEST(FeatureExtensionPick, WeightsAreWalkedInOrderAgainstTheDraw) {
    const std::vector<std::string> e{"first", "second", "third"};
    // The weights sum to 4 and the draw is scaled by that sum. 0.25 gives 1.0, which uses up the
    // first weight exactly and so falls to "second"; 0.2499 gives 0.9996 and stays with "first".
    // From 0.5, which gives 2.0, the rest belongs to "third".
    const std::vector<float> w{1, 1, 2};
    struct Case {
        double r;
        const char* expected;
    };
    for (const Case c : {Case{0.0, "first"}, Case{0.2499, "first"}, Case{0.25, "second"},
                         Case{0.4999, "second"}, Case{0.5, "third"}, Case{0.9999, "third"}})
        EXPECT_EQ(FeatureExtension::PickWithWeight(e, w, 0, c.r), c.expected) << c.r;
    // Weights that sum to 0 leave the draw unspent: the default element.
    EXPECT_EQ(FeatureExtension::PickWithWeight(e, {0, 0, 0}, 1, 0.3), "second");
}

TEST(FeatureExtensionPick, BadInputIsRefused) {
    const std::vector<int> e{1, 2};
    // One weight for two elements is refused, and so is an empty list, even though its weights
    // match it in number.
    EXPECT_THROW(FeatureExtension::RandomGachaWithWeight(e, {1.0f}, 0),
                 Platform::ArgumentMissingError);
    EXPECT_THROW(FeatureExtension::RandomGachaWithWeight(std::vector<int>{}, {}, 0),
                 Platform::ArgumentMissingError);
    try {
        // Missing weights count as a mismatch too. The text is read through the base class Error.
        FeatureExtension::RandomGachaWithWeight(e, {}, 0);
    } catch (const Platform::Error& error) {
        EXPECT_STREQ(error.what(), "Invalid input");
    }
}

TEST(FeatureExtensionPick, MapFormsUseTheMapOrderAndWeights) {
    Platform::OrderedMap<std::string, int> ints;
    // An entry with weight 0 must not be drawn, so one positive weight makes the random result
    // certain and no seed is needed. The zero stands first in both maps, so simply taking the
    // first entry would fail.
    ints["never"] = 0;
    ints["always"] = 3;
    ints["nope"] = 0;
    Platform::OrderedMap<std::string, float> floats;
    floats["a"] = 0;
    floats["b"] = 0.5f;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(FeatureExtension::RandomGachaWithWeight(ints, 0), "always");
        EXPECT_EQ(FeatureExtension::RandomGachaWithWeight(floats, 0), "b");
    }
}

// The numbers are a cooldown of 1 s, a tick of 0.25 s and the index of the final item: 2 gives "c"
// instead of a random result.
TEST(FeatureExtensionPick, TimedPickPreviewsEachTickAndCompletesWhenTheCooldownIsSpent) {
    Platform::Application app;
    std::vector<double> previews, completions;
    std::string final;
    auto timer = FeatureExtension::GachaItemWithTimer<std::string>(
        {"a", "b", "c"}, nullptr,
        [&](std::string item) {
            completions.push_back(Platform::Time::TimeSinceStart());
            final = item;
        },
        [&](std::string) { previews.push_back(Platform::Time::TimeSinceStart()); }, 1.0f, 0.25f, 2);
    // 16 frames make 2 s, twice the cooldown, so a preview or completion after 1.0 would show up
    // in the lists.
    for (int i = 0; i < 16; ++i) app.RunFrame(0.125);
    // The first preview comes at once and the last one at 1.0, the same moment as the completion,
    // which gives five previews for four intervals.
    EXPECT_THAT(previews, ElementsAre(0.0, 0.25, 0.5, 0.75, 1.0));
    EXPECT_THAT(completions, ElementsAre(1.0));
    EXPECT_EQ(final, "c");
    ASSERT_NE(timer, nullptr);
}

TEST(FeatureExtensionPick, DisposingTheTimedPickEndsIt) {
    Platform::Application app;
    int previews = 0, completions = 0;
    auto timer = FeatureExtension::GachaItemWithTimer<int>(
        {1, 2}, nullptr, [&](int) { ++completions; }, [&](int) { ++previews; }, 1.0f, 0.25f, -1);
    app.RunFrame(0.125);
    app.RunFrame(0.125);
    // Two frames reach 0.25 s, so the previews at 0 and 0.25 have happened. Neither a further
    // preview nor the completion may follow, although the frames below run well past the cooldown.
    timer->Dispose();
    for (int i = 0; i < 16; ++i) app.RunFrame(0.125);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(completions, 0);
}

TEST(FeatureExtensionText, NullOrEmptyAndColours) {
    EXPECT_TRUE(FeatureExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(FeatureExtension::IsNullOrEmpty(""));
    EXPECT_FALSE(FeatureExtension::IsNullOrEmpty("x"));
    // With eight digits the last pair is the alpha: hex 80 is 128, so 128/255. With six digits the
    // alpha is 1, and text that cannot be parsed gives white.
    EXPECT_EQ(FeatureExtension::TryGetColorFromString("#ff000080"),
              Platform::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(FeatureExtension::TryGetColorFromString("#00ff00"), Platform::Color(0, 1, 0, 1));
    EXPECT_EQ(FeatureExtension::TryGetColorFromString("not a colour"), Platform::Color(1, 1, 1, 1));
    EXPECT_EQ(FeatureExtension::TryGetColorFromString(""), Platform::Color(1, 1, 1, 1));
}

TEST(FeatureExtensionRandom, PointsStayInsideTheBox) {
    // Given as its lowest and highest corner, as the ranges checked below show.
    const Bounds box{{-1, 2, 3}, {1, 4, 5}};
    for (int i = 0; i < 200; ++i) {
        const auto p = FeatureExtension::RandomPointInBounds(box);
        EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 2 && p.y <= 4 && p.z >= 3 && p.z <= 5);
        const auto q = FeatureExtension::Random2DPointInBounds(box);
        EXPECT_TRUE(q.x >= -1 && q.x <= 1 && q.y >= 2 && q.y <= 4);
        // The flat variant does not vary in depth: z is 4 on each draw, halfway between 3 and 5.
        EXPECT_FLOAT_EQ(q.z, 4);
    }
}

TEST(FeatureExtensionGeometry, CameraFitsTheMapWithItsMargin) {
    Platform::Application app;
    Platform::Screen::SetSize(540, 960);  // r = 0.5625
    auto* camera = Platform::GameObject::Create("Cam")->AddComponent<Platform::Camera>();
    // The margin is added to both sides, giving 12 by 22. That is narrower than the screen (0.545
    // against 0.5625), so the height decides, and the size is half of it, 11.
    FeatureExtension::AutoSizeCameraOrthographicSize(*camera, 10, 20, 2);  // 12/22 < r
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 22.0f / 2);
    // Now 22 by 12 is wider than the screen, so the width decides: the height needed to show 22
    // across is 22 / 0.5625, and half of that is about 19.56.
    FeatureExtension::AutoSizeCameraOrthographicSize(*camera, 20, 10, 2);  // 22/12 > r
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 22.0f / 2 / 0.5625f);
    // The screen size is global and would otherwise carry over into later tests.
    Platform::Screen::Reset();
}

TEST(FeatureExtensionGeometry, RotationReadsAsTheEditorShowsIt) {
    Platform::Application app;
    auto* t = Platform::GameObject::Create("T")->GetTransform();
    struct Case {
        Platform::Vector3 euler;
        Platform::Vector3 expected;
    };
    // Angles above 180 are shown as negative turns, less 360: 350 reads as -10, 200 as -160 and
    // 300 as -60.
    for (const Case c : {Case{{0, 0, 350}, {0, 0, -10}}, Case{{0, 200, 0}, {0, -160, 0}},
                         Case{{300, 0, 0}, {-60, 0, 0}}}) {
        t->SetLocalEulerAngles(c.euler);
        const auto r = FeatureExtension::GetRealRotationFromInSpector(*t);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.euler.x;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.z, c.expected.z, 1e-3);
    }
    // Upside down: the up direction points down, so x 0 reads as 180.
    t->SetLocalEulerAngles({0, 0, 180});
    const auto r = FeatureExtension::GetRealRotationFromInSpector(*t);
    EXPECT_NEAR(r.x, 180, 1e-3);
    // Exactly 180 stays positive; it is not turned into -180.
    EXPECT_NEAR(r.z, 180, 1e-3);
}

}  // namespace
