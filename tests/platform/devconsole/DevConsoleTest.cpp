/*
 * Drives the developer console inside a real Application, without a visible window. The fixture
 * installs an in-memory key-value store and pointer input, Make adds the console component, and
 * the tests log lines, switch the console on or off and run frames. Drawing and pointer claims are
 * checked only after RunFrame, since that is where they take effect. The renderer installed by a
 * test decides which drawing backend the console ends up with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Console.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/devconsole/ImGuiRenderBackend.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/input/PointerInput.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace {

using namespace Platform;

class DevConsoleTest : public ::testing::Test {
protected:
    DevConsoleTest() {
        KeyValueStore::SetCurrent(std::make_shared<MemoryKeyValueStore>());
        PointerInput::Install(app);
    }
    // Runs before the member app is destroyed, so the application outlives the store set in the
    // constructor.
    ~DevConsoleTest() override { KeyValueStore::SetCurrent(nullptr); }
    DevConsole* Make() {
        return GameObject::Create("DeveloperConsole")->AddComponent<DevConsole>();
    }
    Application app;
};

TEST_F(DevConsoleTest, KeepsTheNewestEngineLinesWithoutMarkup) {
    auto* console = Make();
    // Set before anything is logged. Of the three lines below the oldest goes, and the rest stay
    // in the order they came.
    console->maxLines = 2;
    Console::Log("<color=green>first</color>");
    Console::Warning("second");
    Console::Error("third");
    ASSERT_EQ(console->Lines().size(), 2u);
    EXPECT_EQ(console->Lines()[0].text, "second");
    EXPECT_EQ(console->Lines()[0].level, ConsoleLevel::Warning);
    EXPECT_EQ(console->Lines()[1].text, "third");
}

TEST_F(DevConsoleTest, DrawsHeadlessThroughTheNullBackendOnlyWhileActive) {
    RenderSystem::Install(app, std::make_shared<NullRenderer>(540, 960));
    auto* console = Make();
    app.RunFrame(1.0 / 60);
    // The backend is made by the first frame that draws, so a closed console has none.
    EXPECT_EQ(console->Backend(), nullptr) << "nothing drawn while closed";
    console->SetActive(true);
    Console::Log("a line");
    app.RunFrame(1.0 / 60);
    auto* null = dynamic_cast<ImGuiNullRenderBackend*>(console->Backend());
    ASSERT_NE(null, nullptr);
    // One and not two: the frame run while closed was not counted.
    EXPECT_EQ(null->Frames(), 1u);
    EXPECT_GT(null->LastCommandCount(), 0u);
    EXPECT_GT(null->LastVertexCount(), 0u);
    console->SetActive(false);
    app.RunFrame(1.0 / 60);
    // The backend stays after closing, but its count no longer grows.
    EXPECT_EQ(null->Frames(), 1u);
}

TEST_F(DevConsoleTest, ReadOnlyChangesNothing) {
    auto* console = Make();
    Console::Log("kept");
    console->SetReadOnly(true);
    console->ClearLines();
    console->SetShowFrameTime(false);
    // The line logged before the lock is still there, so ClearLines had no effect.
    EXPECT_EQ(console->Lines().size(), 1u);
    EXPECT_TRUE(console->showFrameTime);
    console->SetReadOnly(false);
    // The same two calls are repeated without the lock, to show that read-only was what stopped
    // them.
    console->ClearLines();
    console->SetShowFrameTime(false);
    EXPECT_TRUE(console->Lines().empty());
    EXPECT_FALSE(console->showFrameTime);
}

TEST_F(DevConsoleTest, ClaimsThePointerOverItsWindowOnly) {
    RenderSystem::Install(app, std::make_shared<NullRenderer>(540, 960));
    auto* pointer = PointerInput::Current();
    auto* console = Make();
    console->SetActive(true);
    // One frame goes by first, so the window has been drawn before a touch is tested against it.
    app.RunFrame(1.0 / 60);
    pointer->FeedTouchDown(1, {270, 100});
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(pointer->IsPointerOverUi());
    pointer->FeedTouchUp(1, {270, 100});
    // Near the bottom of the 960 high screen and below the window. The first finger is lifted
    // beforehand so that it cannot keep the claim.
    pointer->FeedTouchDown(2, {270, 900});
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(pointer->IsPointerOverUi());
    console->SetActive(false);
    pointer->FeedTouchUp(2, {270, 900});
    // The same spot as the first touch, now with the console closed, so nothing is there to claim
    // it.
    pointer->FeedTouchDown(3, {270, 100});
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(pointer->IsPointerOverUi());
}

TEST_F(DevConsoleTest, DrawsItsWindowOverTheFrameOnTheSdlBackend) {
    std::shared_ptr<SdlRenderer> sdl = SdlRenderer::CreateOffscreen(540, 960);
    RenderSystem::Install(app, sdl);
    auto* console = Make();
    console->SetActive(true);
    Console::Error("something failed");
    app.RunFrame(1.0 / 60);
    // Stops the test here if another backend was chosen, as the pixel checks below would then mean
    // little.
    ASSERT_NE(dynamic_cast<ImGuiSdlRenderBackend*>(console->Backend()), nullptr);
    auto image = sdl->ReadPixels();
    // The saved picture is for looking at; the checks below read the image in memory.
    image->SavePng(std::filesystem::path(RP_SOURCE_DIR) / "build" / "devconsole.png");
    // The title bar (blue) near the top, the dark window body below it, the black frame under
    // the window.
    auto title = image->GetPixel(200, 14);
    EXPECT_NEAR(title.b, 200, 6);
    EXPECT_NEAR(title.r, 52, 6);
    auto body = image->GetPixel(500, 300);
    EXPECT_LT(body.r, 40);
    EXPECT_GT(body.b, 25);
    auto below = image->GetPixel(270, 900);
    EXPECT_EQ(below.r + below.g + below.b, 0);
}

}  // namespace
