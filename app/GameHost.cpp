/*
 * Builds the engine in a fixed order, runs it and takes it down again. The constructor registers
 * classes, creates the application, the content system and one of three renderers, installs the
 * systems on the application and finally makes the project context, which Start or the first Run
 * sets going. In a window, an input-stage handler drains the SDL queue and passes events to the
 * input objects and the application. The destructor releases the project context first and the
 * application last, since the context was built on it.
 */
#include "app/GameHost.h"

#include <SDL.h>

#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Registry.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/storage/UserDataFolder.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;

GameHost::GameHost(GameHostOptions options) : options_(std::move(options)) {
    Registry& reg = Registry::Instance();
    // The registry is one shared instance, so a second host in the same process finds Component
    // registered and skips the whole block.
    if (!reg.Find<Component>()) {
        RegisterEngineClasses(reg);
        RegisterRenderClasses(reg);
        RegisterPhysicsClasses(reg);
        RegisterAudioClasses(reg);
        RegisterUiClasses(reg);
        RegisterAnimClasses(reg);
        DevConsole::Register(reg);
    }
    if (!options_.dataDir.empty()) UserDataFolder::SetOverride(options_.dataDir);

    ApplicationOptions appOptions;
    appOptions.headless = options_.headless;
    appOptions.dataDir = options_.dataDir;
    app_ = std::make_unique<Application>(appOptions);

    content_ = std::make_unique<ContentSystem>(ContentCatalog::Load(ContentRoot::Get()));
    ContentSystem::SetCurrent(content_.get());
    PrefabLibrary::Default().InstallSceneBuilder(app_->Scenes());

    // `sdl_` is set for a window or an off-screen surface but not with the NullRenderer, so code
    // that uses it has to test it first.
    if (!options_.headless) {
        sdl_ = SdlRenderer::CreateWindow();
        renderer_ = sdl_;
    } else if (options_.offscreen) {
        sdl_ = SdlRenderer::CreateOffscreen(options_.width, options_.height);
        renderer_ = sdl_;
    } else {
        renderer_ = std::make_shared<NullRenderer>(options_.width, options_.height);
    }

    PointerInput& input = PointerInput::Install(*app_);
    input.SetScreenSize(options_.width, options_.height);
    KeyInput::Install(*app_);
    Physics2DSystem::Install(*app_);
    InstallTweens(*app_);
    AudioSystem::Install(*app_);
    RenderSystem::Install(*app_, renderer_);
    UiSystem::Install(*app_);
    // The handler captures `this`, so the host must stay at one address while the application
    // runs.
    if (!options_.headless)
        app_->AddStageHandler(FrameStage::Input, [this] { PumpWindowEvents(); });

    project_ = std::make_unique<ProjectContext>(*app_);
}

GameHost::~GameHost() {
    project_.reset();
    app_->Scenes().Shutdown();
    // Another host may have made its own content system current since; the pointer is cleared if
    // it still names this one.
    if (ContentSystem::Current() == content_.get()) ContentSystem::SetCurrent(nullptr);
    content_.reset();
    app_.reset();
}

void GameHost::Start() {
    project_->Start();
}

int GameHost::Run(long frames) {
    // Start may have been called earlier; the test keeps the project from being started twice.
    if (!project_->Started()) Start();
    return app_->Run(frames);
}

void GameHost::PumpWindowEvents() {
    PointerInput* input = PointerInput::Current();
    KeyInput* keys = KeyInput::Current();
    SDL_Event e;
    // Empties the queue in one go. A quit does not leave the loop, so events behind it are still
    // handled.
    while (SDL_PollEvent(&e)) {
        if (input) input->HandleSdlEvent(e);
        if (keys) keys->HandleSdlEvent(e);
        if (e.type == SDL_QUIT) app_->Quit(0);
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app_->SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app_->SetFocused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                app_->SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app_->SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (sdl_) sdl_->OnResized();
                // data1 and data2 are the new width and height, which pointer input needs to keep
                // up with the window.
                if (input) input->SetScreenSize(e.window.data1, e.window.data2);
                break;
            default:
                break;
        }
    }
}
