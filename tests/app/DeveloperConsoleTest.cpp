// The game's developer console, off-screen: the program places it, the console key (the
// gesture's stand-in on a desktop) opens it over a scene with a button, and the frame shows the
// console's window above the game while the game stays visible below it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "platform/core/Console.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/KeyInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace {

class DeveloperConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("rp-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

bool Near(Platform::SpriteData::Rgba p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

TEST_F(DeveloperConsoleTest, TheConsoleKeyOpensTheConsoleOverTheGame) {
    GameHostOptions options;
    options.dataDir = dir.string();
    options.offscreen = true;
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    host.Start();
    RagdollPuzzle::PlaceDeveloperConsole();

    host.App().Scenes().LoadScene("UIFlowTest");
    host.Run(1);
    Platform::GameObject* show = nullptr;
    for (auto* root : host.App().Scenes().GetActiveScene()->GetRootGameObjects())
        if (auto* t = root->GetTransform()->Find("Show")) show = t->GetGameObject();
    ASSERT_NE(show, nullptr);
    auto* button = Platform::PrefabLibrary::Default().Instantiate("Views/Widgets/FeatureButton");
    ASSERT_NE(button, nullptr);
    button->GetTransform()->SetParent(show->GetTransform(), false);

    Platform::GameObject* placed = Platform::GameObject::Find("DeveloperConsole");
    ASSERT_NE(placed, nullptr) << "the program placed the console";
    auto* console = placed->GetComponent<Platform::DevConsole>();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->IsReadOnly()) << "this device is not listed";
    EXPECT_FALSE(console->IsActive());
    Platform::Console::Warning("a warning for the console");

    Platform::KeyInput::Current()->PressConsoleKey();
    host.Run(30);
    ASSERT_TRUE(console->IsActive());
    EXPECT_NEAR(console->FrameTime(), 1.0f / 60, 0.002f) << "the frame-time overlay is fed";

    auto image = host.Sdl()->ReadPixels();
    ASSERT_TRUE(image);
    std::filesystem::path out =
        std::filesystem::path(RP_SOURCE_DIR) / "build" / "developer-console.png";
    std::filesystem::create_directories(out.parent_path());
    image->SavePng(out);
    // The console's title bar at the top, its dark body (the green backdrop shows faintly
    // through), and below the window the game as it was: backdrop and the button's green face.
    auto title = image->GetPixel(300, 14);
    EXPECT_TRUE(Near(title, 52, 120, 200))
        << int(title.r) << "," << int(title.g) << "," << int(title.b);
    auto body = image->GetPixel(500, 300);
    EXPECT_TRUE(Near(body, 31, 42, 44, 8))
        << int(body.r) << "," << int(body.g) << "," << int(body.b);
    auto backdrop = image->GetPixel(20, 900);
    EXPECT_TRUE(Near(backdrop, 90, 160, 90))
        << int(backdrop.r) << "," << int(backdrop.g) << "," << int(backdrop.b);
    auto face = image->GetPixel(270 - 60, 480);
    EXPECT_TRUE(Near(face, 60, 170, 80, 10))
        << int(face.r) << "," << int(face.g) << "," << int(face.b);

    Platform::KeyInput::Current()->PressConsoleKey();
    host.Run(1);
    EXPECT_FALSE(console->IsActive());
}

}  // namespace
