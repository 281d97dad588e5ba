#pragma once
// GameHost: the platform assembled for one run of the game (or an integration test).
//
// Construction, in this order: the class registry (engine, render, physics, audio, UI and
// animation classes and the developer console, in that fixed order; the layers above add theirs
// before Start()), the user data folder (--data-dir), the Application, the content system and the
// prefab scene builder, the subsystems on the frame loop (pointer and back-key input, physics,
// tweens, audio, render, UI) and the project context. Start() runs the project installers and
// starts the container; Run() drives frames. Destruction runs in reverse: scene and project
// containers, content, then the Application.
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/ProjectContext.h"

namespace Platform {
class ContentSystem;
class IRenderer;
class SdlRenderer;
}  // namespace Platform

struct GameHostOptions {
    bool headless = true;
    // Headless only: draw with the off-screen SDL renderer instead of the null one (pixels).
    bool offscreen = false;
    int width = 540;
    int height = 960;
    std::string dataDir;  // empty: $XDG_DATA_HOME/ragdoll-puzzle
};

class GameHost {
public:
    explicit GameHost(GameHostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Platform::Application& App() { return *app_; }
    Platform::ProjectContext& Project() { return *project_; }
    Platform::IRenderer& Renderer() { return *renderer_; }
    // The SDL renderer (window or off-screen), or null on the null backend.
    Platform::SdlRenderer* Sdl() const { return sdl_.get(); }

    void Start();
    // Runs `frames` frames (-1: until Quit). Returns the exit code.
    int Run(long frames);

private:
    void PumpWindowEvents();

    GameHostOptions options_;
    std::unique_ptr<Platform::Application> app_;
    std::unique_ptr<Platform::ContentSystem> content_;
    std::shared_ptr<Platform::IRenderer> renderer_;
    std::shared_ptr<Platform::SdlRenderer> sdl_;
    std::unique_ptr<Platform::ProjectContext> project_;
};
