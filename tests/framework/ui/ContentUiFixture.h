/*
 * Gives screen tests a running engine host with a screen manager already wired to its canvas
 * roots. The constructor keeps a fixed order: the options are filled before the host is built, the
 * host starts before the signal bus is resolved, and the manager comes last, once the bus, the
 * assets and the roots exist. Frames run when a test calls RunUntil or Frames, so a test decides
 * how far the flow advances. The app, content and project pointers point into the host and are
 * valid only while it lives.
 */
#pragma once
// The screen flow over the real content folder on the platform host (UI, tweens, pointer input),
// the asset library over content/, a project container with the log service and a
// recording audio service, a canvas with its three roots and the screen manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/UIModule/UIModuleClasses.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/ProjectContext.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/framework/foundation/QuietAudio.h"

namespace UiTest {

// Records every sound asked for; plays nothing.
class RecordingAudio : public TestSupport::QuietAudio {
public:
    // Names from both overloads in the order they were asked for, so a test can compare the whole
    // sequence.
    std::vector<std::string> played;
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        played.push_back(name);
    }
    void PlaySound(const std::string& name, bool isLoop, float volumeScale, float fadeSeconds,
                   bool isAverage) override {
        // These pin the arguments a UI sound is expected to come with. EXPECT does not return, so
        // a call with other values fails the test and is still recorded.
        EXPECT_FALSE(isLoop);
        EXPECT_EQ(volumeScale, 1.0f);
        EXPECT_EQ(fadeSeconds, 1.0f);
        EXPECT_FALSE(isAverage);
        played.push_back(name);
    }
    float GetPlayListTime() override { return -1; }
};

class ContentUiFixture : public ::testing::Test {
protected:
    using ScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::ScreenManager;

    ContentUiFixture() {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.classLists.push_back(Tovarin::Scripts::UIModule::RegisterUIModuleClasses);
        // The scene name is static and would outlive one test's host, so clearing it is registered
        // as a reset.
        options.resets.push_back([] {
            Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName
                .clear();
        });
        // Must be set before the host is built: the installer below captures `this` and reads
        // `audio` when it runs, so a later assignment would bind a null service. The fixture keeps
        // its share so that tests can read `played`.
        audio = std::make_shared<RecordingAudio>();
        options.installers.push_back([this](Platform::DiContainer& c) {
            Platform::SignalBusInstaller::Install(c);
            c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService>().FromInstance(
                Tovarin::Scripts::Utilities::LogService::LogService::Create());
            c.Bind<Tovarin::Scripts::Utilities::IAudioService>().FromInstance(audio);
        });
        host = std::make_unique<Platform::EngineHost>(options);
        app = &host->App();
        input = Platform::PointerInput::Current();
        catalog = host->Catalog();
        content = &host->Content();
        // The default library is shared by all fixtures in the process, so it is pointed at this
        // host's catalog before the assets are built on it.
        Platform::PrefabLibrary::Default().SetCatalog(catalog);
        assets = std::make_shared<Tovarin::Scripts::AssetLibrary::GameAssets>(
            *content, Platform::PrefabLibrary::Default());
        project = &host->Project();
        host->Start();
        bus = project->Container().Resolve<Platform::SignalBus>();
        using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
        // The signals are declared before the manager exists, since the manager receives this bus
        // on creation and may use it from then on.
        bus->DeclareSignal<ScreenShowSignal>();
        bus->DeclareSignal<ScreenCloseSignal>();
        bus->DeclareSignal<ScreenSelfDestroyedSignal>();
        bus->DeclareSignal<PopupShowedSignal>();
        bus->DeclareSignal<PopupHiddenSignal>();
        bus->DeclareSignal<PopupBlurBgShowedSignal>();
        bus->DeclareSignal<ManualInitScreenSignal>();
        bus->DeclareSignal<StartLoadingNewSceneSignal>();

        auto* canvasGo = Platform::GameObject::Create("Canvas");
        canvasGo->AddComponent<Platform::RectTransform>();
        canvasGo->AddComponent<Platform::CanvasScaler>();
        canvasGo->AddComponent<Platform::Canvas>();
        // The three roots are siblings under the canvas. Closing a screen moves its view under
        // Hidden, which tests detect by comparing GetViewParent with `hidden`.
        show = Child("Show", canvasGo->GetTransform());
        hidden = Child("Hidden", canvasGo->GetTransform());
        overlay = Child("Overlay", canvasGo->GetTransform());
        events = Platform::GameObject::Create("EventSystem")->AddComponent<Platform::EventSystem>();
        manager = Platform::GameObject::Create("ScreenManager")
                      ->AddComponent<ScreenManager>(
                          bus,
                          project->Container()
                              .Resolve<Tovarin::Scripts::Utilities::LogService::ILogService>(),
                          assets);
        manager->SetCurrentRootScreen(show);
        manager->SetCurrentHiddenRoot(hidden);
        manager->SetCurrentOverlayRoot(overlay);
    }
    ~ContentUiFixture() override {
        // The assets were built on a reference to the host's content system, so the fixture gives
        // up its share before the host goes.
        assets.reset();
        host.reset();
    }

    static Platform::Transform* Child(const std::string& name, Platform::Transform* parent) {
        auto* go = Platform::GameObject::Create(name, parent);
        // Anchors from (0, 0) to (1, 1) with zero offset and size make the root cover its parent's
        // whole rectangle.
        go->AddComponent<Platform::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        return go->GetTransform();
    }
    // Frames until `done` holds (content reads finish on a worker between frames).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. With maxFrames 100 there are at most 100 frames and 101
        // tests. Running out returns false, which the caller has to assert.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app->RunFrame();
            // Lets the content worker get processor time; otherwise quick empty frames could use
            // up the limit before a read finishes.
            std::this_thread::yield();
        }
        return done();
    }
    void Frames(int n) { app->RunFrames(n); }

    // Declared first, so it is built before the host and destroyed after it, and is alive through
    // both start-up and teardown.
    Platform::ConsoleCapture console;
    std::unique_ptr<Platform::EngineHost> host;
    Platform::Application* app = nullptr;
    Platform::PointerInput* input = nullptr;
    std::shared_ptr<const Platform::ContentCatalog> catalog;
    Platform::ContentSystem* content = nullptr;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::GameAssets> assets;
    std::shared_ptr<RecordingAudio> audio;
    Platform::ProjectContext* project = nullptr;
    std::shared_ptr<Platform::SignalBus> bus;
    Platform::Transform* show = nullptr;
    Platform::Transform* hidden = nullptr;
    Platform::Transform* overlay = nullptr;
    Platform::EventSystem* events = nullptr;
    ScreenManager* manager = nullptr;
};

}  // namespace UiTest
