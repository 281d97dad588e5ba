// The loading screen of the real program, headless: the start-up road from "0.LoadingScene" to
// "1.MainScene" behind a bar that never goes back, a failing start-up task shown on the screen,
// and the screen drawn off-screen at portrait sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Scene/LoadingScreenPresenter.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace {

using Game::Scripts::Scene::LoadingScreenPresenter;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;

class RecordingAnalytics : public Core::Analytics::NoAnalyticServices {
public:
    void Start() override {}
    void Track(std::shared_ptr<Core::Analytics::IEvent> e) override {
        // The loading screen's own timings; screens shown are reported as "Enter_" events.
        if (auto custom = std::dynamic_pointer_cast<Core::Analytics::CustomEvent>(e);
            custom && custom->EventName.rfind("Enter_", 0) != 0)
            events.push_back(*custom);
    }
    std::vector<Core::Analytics::CustomEvent> events;
};

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-loading-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    GameHostOptions Options() {
        GameHostOptions options = Platform::EngineHost::ForTests();
        options.dataDir = (dir / "data").string();
        return options;
    }
    static std::string ActiveScene(GameHost& host) {
        auto* scene = host.App().Scenes().GetActiveScene();
        return scene ? scene->Name() : "";
    }
    static std::shared_ptr<LoadingScreenPresenter> Presenter(GameHost& host) {
        auto* scene = host.App().Scenes().GetActiveScene();
        auto* c = scene ? host.Project().SceneContainer(*scene) : nullptr;
        return c ? c->TryResolve<LoadingScreenPresenter>() : nullptr;
    }
    // Frames until the loading screen's view is up (it opens itself, its view loaded on the
    // content worker, which a loaded machine can keep off the processor for many frames).
    static LoadingScreenPresenter* WaitForView(GameHost& host,
                                               std::shared_ptr<LoadingScreenPresenter>& keep) {
        for (int i = 0; i < 20000 && !(keep && keep->View()); ++i) {
            host.RunFrames(1);
            std::this_thread::yield();
            keep = Presenter(host);
        }
        return keep && keep->View() ? keep.get() : nullptr;
    }
    static bool Near(Platform::SpriteData::Rgba p, int r, int g, int b, int tolerance = 12) {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
               std::abs(p.b - b) <= tolerance;
    }
    std::filesystem::path dir;
};

TEST_F(LoadingScreenTest, AHeadlessStartGoesToTheMainSceneBehindABarThatNeverGoesBack) {
    GameHost host(Options());
    RagdollPuzzle::InstallProgram(host);
    auto analytics = std::make_shared<RecordingAnalytics>();
    host.Project().AddInstaller([analytics](Platform::DiContainer& c) {
        c.Rebind<Core::Analytics::IAnalyticServices, RecordingAnalytics>().FromInstance(analytics);
    });
    RagdollPuzzle::StartProgram(host);
    EXPECT_EQ(ActiveScene(host), "0.LoadingScene");
    std::shared_ptr<LoadingScreenPresenter> presenter;
    ASSERT_NE(WaitForView(host, presenter), nullptr);
    Platform::Handle<Platform::Slider> slider = presenter->View()->LoadingSlider;
    Platform::Handle<Platform::Text> label = presenter->View()->loadingProgressTxt;
    ASSERT_TRUE(slider.Get());

    std::vector<float> bar;
    std::string lastLabel;
    int frames = 0;
    for (; frames < 20000 && ActiveScene(host) != "1.MainScene"; ++frames) {
        if (auto* s = slider.Get()) bar.push_back(s->Value());
        if (auto* t = label.Get()) lastLabel = t->GetText();
        host.RunFrames(1);
        std::this_thread::yield();
    }
    ASSERT_EQ(ActiveScene(host), "1.MainScene") << "after " << frames << " frames";
    EXPECT_EQ(SceneDirector::CurrentSceneName, "1.MainScene");
    ASSERT_GT(bar.size(), 100u);
    EXPECT_LT(bar.front(), 0.1f);
    for (size_t i = 1; i < bar.size(); ++i)
        ASSERT_GE(bar[i], bar[i - 1]) << "the bar went back at frame " << i;
    EXPECT_FLOAT_EQ(bar.back(), 1.0f) << "full before the main scene shows";
    EXPECT_EQ(lastLabel, "Loading 100%");
    // No app-open ad opens, so the wait for one lasts the threshold (5 s of virtual time).
    EXPECT_GT(host.App().UnscaledTime(), 5.0);
    EXPECT_LT(host.App().UnscaledTime(), 7.0);

    auto state = host.Container().Resolve<Vesperin::Scripts::Services::FeatureDataState>();
    EXPECT_TRUE(state->IsBlueprintAndLocalDataLoaded());
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].EventName, "GameLoadingTime");
    EXPECT_GE(std::get<std::int64_t>(analytics->events[0].EventProperties.at("timeMilis")), 5000);
    EXPECT_EQ(analytics->events[1].EventName, "LoadingMainSceneTime");
    EXPECT_TRUE(presenter->Failure().empty());
}

TEST_F(LoadingScreenTest, TheLoadingTextTruncatesThePercent) {
    using View = Vesperin::Scripts::Loading::FeatureLoadingScreenView;
    EXPECT_EQ(View::FormatLoadingText("Loading {0}%", 0.456f), "Loading 45%");
    EXPECT_EQ(View::FormatLoadingText("Loading {0}%", 0.0f), "Loading 0%");
    EXPECT_EQ(View::FormatLoadingText("Loading {0}%", 1.7f), "Loading 100%");
}

TEST_F(LoadingScreenTest, AFailingStartUpTaskIsLoggedAndShownOnTheLoadingScreen) {
    // Shipped content without the audio source template: the start-up pool cannot be made.
    const auto content = dir / "content";
    std::filesystem::copy(std::filesystem::path(RP_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "AudioSource.json");
    Platform::ConsoleCapture console;
    GameHostOptions options = Options();
    options.contentRoot = content;
    options.offscreen = true;
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartProgram(host);
    std::shared_ptr<LoadingScreenPresenter> presenter;
    ASSERT_NE(WaitForView(host, presenter), nullptr);
    for (int i = 0; i < 20000 && presenter->Failure().empty(); ++i) {
        host.RunFrames(1);
        std::this_thread::yield();
    }
    ASSERT_FALSE(presenter->Failure().empty());
    EXPECT_NE(presenter->Failure().find("AudioSource"), std::string::npos) << presenter->Failure();
    EXPECT_TRUE(console.Contains("[Loading] A start-up task failed"));
    EXPECT_LT(host.App().UnscaledTime(), 1.0) << "shown at once, not after the app-open wait";
    host.RunFrames(360);
    EXPECT_EQ(ActiveScene(host), "0.LoadingScene") << "the road stops where it failed";
    auto* view = presenter->View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->failurePanel.Get());
    EXPECT_TRUE(view->failurePanel.Get()->ActiveSelf());
    EXPECT_NE(view->txtFailure.Get()->GetText().find("Could not start the game"),
              std::string::npos);

    auto image = host.Sdl()->ReadPixels();
    ASSERT_TRUE(image);
    image->SavePng(std::filesystem::path(RP_BUILD_DIR) / "loading-failure.png");
    // The card's red header over the bar's place, its light body below.
    // (The card spans 210..590 canvas units above the bottom, half that in pixels.)
    auto header = image->GetPixel(270, 959 - 280);
    EXPECT_TRUE(Near(header, 219, 77, 66))
        << int(header.r) << "," << int(header.g) << "," << int(header.b);
    auto card = image->GetPixel(120, 959 - 150);
    EXPECT_TRUE(Near(card, 250, 245, 235))
        << int(card.r) << "," << int(card.g) << "," << int(card.b);
}

// The loading screen drawn at portrait sizes: the backdrop's dark top, the white title, the
// bar's track and its yellow fill once some steps are done, each where the layout puts it.
TEST_F(LoadingScreenTest, TheLoadingScreenDrawsAtPortraitSizes) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{540, 1170}, Size{600, 800}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GameHostOptions options = Options();
        options.offscreen = true;
        options.width = size.w;
        options.height = size.h;
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartProgram(host);
        host.RunFrames(60);
        ASSERT_EQ(ActiveScene(host), "0.LoadingScene");
        auto image = host.Sdl()->ReadPixels();
        ASSERT_TRUE(image);
        image->SavePng(
            std::filesystem::path(RP_BUILD_DIR) /
            ("loading-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"));
        const float scale = size.w / 1080.0f;  // the canvas matches the width
        auto at = [&](float x, float yFromBottom) {
            return image->GetPixel(static_cast<int>(x * scale),
                                   size.h - 1 - static_cast<int>(yFromBottom * scale));
        };
        EXPECT_TRUE(Near(image->GetPixel(2, 2), 24, 32, 74, 16)) << "the backdrop's top";
        int white = 0;  // the title's glyphs, 230..430 canvas units below the top
        for (int y = static_cast<int>(260 * scale); y < static_cast<int>(420 * scale); ++y)
            for (int x = static_cast<int>(140 * scale); x < static_cast<int>(940 * scale); ++x) {
                auto p = image->GetPixel(x, y);
                white += p.r > 235 && p.g > 235 && p.b > 235;
            }
        EXPECT_GT(white, 1500 * scale * scale);
        // The bar: its centre line 360 units above the bottom; filled at its left end.
        auto fill = at(540 - 380, 360 - 10);
        EXPECT_TRUE(Near(fill, 255, 194, 61, 30))
            << int(fill.r) << "," << int(fill.g) << "," << int(fill.b);
    }
}

}  // namespace
