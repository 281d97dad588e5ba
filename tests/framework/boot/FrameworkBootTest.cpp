// The framework booted by its root installer on the platform host, off-screen: a small scene
// with a root canvas hands its roots to the screen manager, the notice popup opens through the
// manager from its view prefab, and the frame drawn shows it over the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/IGameConfig.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/host/EngineHost.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Tovarin::Scripts::UIModule;

// The shipped configuration asset also holds the service layer's analytics entry, which a boot
// of the framework alone reads as an empty entry.
class ServiceLayerAnalyticEntry : public Models::IGameConfig {};
using ScreenFlow::Managers::IScreenManager;
using ScreenFlow::Managers::SceneDirector;

class FrameworkBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-boot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(dir);
    }
    // The host resets the platform's and the framework's globals when it ends.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The scene and the popup load on the content worker, which a loaded machine can keep off
    // the processor for many frames: frames are run, yielding between them, until the task ends.
    template <class T>
    static void RunUntilCompleted(Platform::EngineHost& host, const Platform::Task<T>& task) {
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            host.Run(1);
            std::this_thread::yield();
        }
    }
    std::filesystem::path dir;
};

TEST_F(FrameworkBootTest, RootInstallerBootsAndTheNoticePopupDrawsOverATestScene) {
    Platform::ConsoleCapture console;
    Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
    options.dataDir = dir.string();
    options.offscreen = true;
    // What the feature layer's data installer binds.
    options.installers.push_back([](Platform::DiContainer& c) {
        c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
    });
    options.classLists.push_back([](Platform::Registry& registry) {
        registry.Add<ServiceLayerAnalyticEntry>("AnalyticConfig", "Core.Analytics.AnalyticConfig")
            .Interface<Models::IGameConfig>();
    });
    Platform::EngineHost host(Tovarin::Scripts::FrameworkHostOptions(options));
    host.Project().RegisterSceneInstaller(
        "UIFlowTest", [](Platform::DiContainer& c, Platform::Scene& scene) {
            ScreenFlow::Managers::RootUICanvas* canvas = nullptr;
            for (auto* root : scene.GetRootGameObjects())
                if (!canvas) canvas = root->GetComponent<ScreenFlow::Managers::RootUICanvas>();
            ScreenFlow::Managers::BaseSceneInstaller(canvas).InstallBindings(c);
        });
    host.Start();
    ASSERT_NE(host.Sdl(), nullptr);
    auto& c = host.Project().Container();
    EXPECT_TRUE(console.Contains("--Init Log service!--"));
    EXPECT_EQ(c.Resolve<Tovarin::Scripts::Utilities::IAudioService>().get(),
              static_cast<Tovarin::Scripts::Utilities::IAudioService*>(
                  Tovarin::Scripts::Utilities::AudioService::Instance()));

    auto director = c.Resolve<SceneDirector>();
    auto load = director->LoadSingleSceneAsync("UIFlowTest");
    RunUntilCompleted(host, load);
    ASSERT_TRUE(load.IsCompletedSuccessfully())
        << Platform::Detail::DescribeException(load.Exception());
    auto manager = c.Resolve<IScreenManager>();
    ASSERT_NE(manager->CurrentOverlayRoot(), nullptr);
    EXPECT_EQ(manager->CurrentOverlayRoot()->Name(), "Overlay");

    CommonScreen::NotificationPopupModel model;
    model.Title = "Quit the game?";
    model.Content = "Your progress is saved.";
    model.Type = CommonScreen::NotificationType::Option;
    auto open = manager->OpenScreen<CommonScreen::NotificationPopupPresenter,
                                    CommonScreen::NotificationPopupModel>(model);
    RunUntilCompleted(host, open);
    ASSERT_TRUE(open.IsCompletedSuccessfully())
        << Platform::Detail::DescribeException(open.Exception());
    auto popup = open.GetResult();
    EXPECT_EQ(manager->CurrentActiveScreen().Value(), popup);
    EXPECT_EQ(popup->ScreenId(), "UIFlowTest/NotificationPopupUIView");
    host.Run(2);

    auto image = host.Sdl()->ReadPixels();
    ASSERT_TRUE(image);
    std::filesystem::path out =
        std::filesystem::path(RP_SOURCE_DIR) / "build" / "ui-flow-notice.png";
    std::filesystem::create_directories(out.parent_path());
    image->SavePng(out);
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);
    auto near = [](Platform::SpriteData::Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    };
    // The scene's green backdrop, darkened to 40 % by the popup's dim.
    auto corner = image->GetPixel(10, 10);
    EXPECT_TRUE(near(corner, 36, 64, 36))
        << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
    // The panel (860 x 640 canvas units, half that in pixels) centred: its header at the top,
    // its body below, the confirming and cancel buttons at the bottom.
    auto header = image->GetPixel(270 - 200, 480 - 160 + 8);
    EXPECT_TRUE(near(header, 52, 120, 200))
        << int(header.r) << "," << int(header.g) << "," << int(header.b);
    auto body = image->GetPixel(270 - 200, 480 + 30);
    EXPECT_TRUE(near(body, 245, 240, 225))
        << int(body.r) << "," << int(body.g) << "," << int(body.b);
    auto yes = image->GetPixel(270 - 100 - 80, 480 + 160 - 50 - 28);
    EXPECT_TRUE(near(yes, 60, 170, 80)) << int(yes.r) << "," << int(yes.g) << "," << int(yes.b);
    auto no = image->GetPixel(270 + 100 + 80, 480 + 160 - 50 - 28);
    EXPECT_TRUE(near(no, 200, 70, 60)) << int(no.r) << "," << int(no.g) << "," << int(no.b);
    int white = 0;
    for (int y = 480 - 160; y < 480 - 160 + 75; ++y)
        for (int x = 270 - 215; x < 270 + 215; ++x) {
            auto p = image->GetPixel(x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 100) << "the title's glyphs";
}

}  // namespace
