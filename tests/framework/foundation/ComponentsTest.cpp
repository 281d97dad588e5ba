/*
 * Drives scene components and the sound manager through simulated frames and compares the log, the
 * events or the playback state they leave behind. Each test builds its GameObjects, changes one
 * outside condition (screen size, pointer, loaded scene) and then runs frames, because the
 * components react only while the application runs. Screen size, DPI and the swipe listeners are
 * reached through static calls, so the tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"
#include "framework/Scripts/Utilities/Components/GameInfoMono.h"
#include "framework/Scripts/Utilities/Components/SwipeManager.h"
#include "platform/device/Screen.h"
#include "platform/input/PointerInput.h"
#include "tests/framework/foundation/AudioFixture.h"

namespace FoundationTest {
namespace {

using Platform::GameObject;
using Tovarin::Scripts::Utilities::SoundManager;
using namespace Tovarin::Scripts::Utilities::Extension;

using ComponentsTest = AudioFixture;

TEST_F(ComponentsTest, GameInfoShowsTheBuildTextAndHidesItself) {
    GameObject* label = GameObject::Create("Info");
    auto* text = label->AddComponent<Platform::Text>();
    label->AddComponent("GameInfoMono");  // registered for scenes
    // The text and the inactive state come from the component's own run, so neither can be checked
    // before a frame has passed.
    app->RunFrame();
    EXPECT_EQ(text->GetText(), "v0.6.1 - Build: 1 - 07/15/2021 22:13:27");
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(ComponentsTest, OrientationLineOnlyWhenTheOrientationChanges) {
    // Portrait is set before the watcher exists, so the later switch to 960 x 540 is a real change
    // and not the starting state.
    Platform::Screen::SetSize(540, 960);
    GameObject* watcher = GameObject::Create("Orientation");
    watcher->AddComponent<Tovarin::Scripts::Utilities::DetectRotateOrientation>();
    RunFor(1.0);
    Platform::Screen::SetSize(960, 540);
    RunFor(1.0);
    // The watcher goes before the size returns to portrait. A watcher still running would see a
    // second change, and the count of 1 below would fail.
    Platform::Object::DestroyImmediate(watcher);
    Platform::Screen::SetSize(540, 960);
    RunFor(0.5);
    Platform::Screen::Reset();
    EXPECT_EQ(Count(Platform::ConsoleLevel::Log, "Start Detect Orientation"), 1u);
    EXPECT_EQ(Count(Platform::ConsoleLevel::Log, "Change Device Orientation"), 1u);
    EXPECT_EQ(Count(Platform::ConsoleLevel::Log,
                    "Change Device Orientation = LandscapeLeft Screen Orientation = LandscapeLeft"),
              1u);
}

TEST_F(ComponentsTest, SwipesNeedHalfACentimetreAndSnapToTheirDirections) {
    struct Case {
        Platform::Vector2 drag;
        bool eight;
        Swipe expected;
    };
    // Drags here are in centimetres with y pointing up. With four directions (1, 1) gives Up,
    // since up is tested before right; with eight, both axes count and it gives UpRight. In {1,
    // 0.2} the y part is too small to turn Right into a diagonal.
    for (const Case& c :
         {Case{{0, 1}, false, Swipe::Up}, Case{{1, -0.2f}, false, Swipe::Right},
          Case{{1, 1}, false, Swipe::Up},  // first over 0.5 wins
          Case{{1, 1}, true, Swipe::UpRight}, Case{{-1, -1.1f}, true, Swipe::DownLeft},
          Case{{1, 0.2f}, true, Swipe::Right}, Case{{0, 0}, false, Swipe::None}}) {
        EXPECT_EQ(SwipeManager::DirectionOf(c.drag, c.eight), c.expected)
            << c.drag.x << "," << c.drag.y << " eight=" << c.eight;
    }

    Platform::PointerInput& input = Platform::PointerInput::Install(*app);
    Platform::Screen::SetDpi(254);  // 100 px a centimetre
    GameObject::Create("Swipes")->AddComponent<SwipeManager>();
    std::vector<Swipe> seen;
    const int id =
        SwipeManager::OnSwipeDetected().Add([&](Swipe s, Platform::Vector2) { seen.push_back(s); });
    // Press and release fall in separate frames, so the manager first sees where the drag starts
    // and then where it ends. Feeding both before one frame would leave it no separate start.
    auto drag = [&](Platform::Vector2 from, Platform::Vector2 to) {
        input.FeedMouseButton(true, from);
        app->RunFrame();
        input.FeedMouseMove(to);
        input.FeedMouseButton(false, to);
        app->RunFrame();
    };
    drag({100, 500}, {100, 400});  // 1 cm up the screen (y grows downwards)
    EXPECT_TRUE(SwipeManager::IsSwipingUp());
    app->RunFrame();
    EXPECT_FALSE(SwipeManager::IsSwipingUp()) << "only in the frame of the swipe";
    drag({100, 500}, {140, 500});  // 0.4 cm: too short
    // 100 px to the left is 1 cm and counts. As the final list holds just Up and Left, it also
    // proves that the 40 px drag raised no event.
    drag({100, 500}, {0, 500});
    // The listener holds a reference to the local vector and the event is static, so it has to be
    // removed before the test returns or a later swipe would write to a dead object.
    SwipeManager::OnSwipeDetected().Remove(id);
    Platform::Screen::Reset();
    EXPECT_EQ(seen, (std::vector<Swipe>{Swipe::Up, Swipe::Left}));
}

TEST_F(ComponentsTest, SoundManagerAveragesOneShotsAndDropsNonPersistentMusicOnALoad) {
    SoundManager& manager = audio->GetSoundManager();
    auto clip = assets->ForceLoadAsset<Platform::AudioClip>("Sounds/Click");
    ASSERT_NE(clip, nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Platform::AudioSource>();
    // The last argument turns on volume sharing. The first start plays at 1, the second finds two
    // of the clip and gets 1 / 2 = 0.5, and the third passes false and keeps its full 1.
    manager.PlayOneShot(a, clip, 1.0f, true);
    manager.PlayOneShot(a, clip, 1.0f, true);
    manager.PlayOneShot(a, clip, 1.0f, false);
    const auto& log = Backend().Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FLOAT_EQ(log[0].start.volume, 1.0f);
    EXPECT_FLOAT_EQ(log[1].start.volume, 0.5f) << "two of one clip share the scale";
    EXPECT_FLOAT_EQ(log[2].start.volume, 1.0f);
    // Stopping the one-shots brings the active count to 0, so they cannot blur the music checks
    // that follow.
    manager.StopAllOneShotSounds();
    EXPECT_EQ(system->ActiveCount(), 0);

    auto theme = assets->ForceLoadAsset<Platform::AudioClip>("Music/Theme");
    GameObject* keep = GameObject::Create("Keep");
    GameObject* drop = GameObject::Create("Drop");
    // Both holders survive the scene load. The second source therefore stops because its music was
    // started as non-persistent, not because its object was destroyed.
    Platform::Object::DontDestroyOnLoad(keep);
    Platform::Object::DontDestroyOnLoad(drop);
    auto* kept = keep->AddComponent<Platform::AudioSource>();
    auto* dropped = drop->AddComponent<Platform::AudioSource>();
    kept->SetClip(theme);
    dropped->SetClip(theme);
    manager.PlayLoopingMusic(kept, 1.0f, 0.0f, true);
    manager.PlayLoopingMusic(dropped, 1.0f, 0.0f, false);
    app->Scenes().LoadScene("Next");
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_FALSE(dropped->IsPlaying());
    EXPECT_EQ(manager.ActiveCount(), 1);
}

}  // namespace
}  // namespace FoundationTest
