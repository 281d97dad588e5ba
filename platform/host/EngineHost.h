#pragma once
// EngineHost: the platform assembled for one run of the game, or for a test at any layer.
//
// Construction, in this order: the globals reset (ResetEngineGlobals, then the options' own
// resets), the class registry (engine, render, physics, audio, UI and animation classes and the
// developer console in that fixed order, then the options' class lists in their order), the content
// root and user data folder, the key/value store (in memory for tests), the Application, the
// content system and the prefab scene builder, the subsystems on the frame loop (pointer and
// back-key input, physics, tweens, audio, render, UI), the device's haptics and deep links in
// Application::Services() (the launch link from the options) and the project context with the
// options' installers. Start() runs the installers and starts the container; Run()/RunFrames()
// drive frames. Headless, the device clocks (platform/device/DeviceClock.h) follow the virtual
// frames from the system's time at construction, unless a test set a clock of its own first.
// Destruction runs in reverse: scene and project containers, content, the Application, then the
// globals are reset again, so the next host (or test) starts from nothing.
//
// A test boots with
//   Platform::EngineHost host(Platform::EngineHost::ForTests());
// or takes the framework's classes and installer from the layer above (see
// framework/Scripts/Installer/FrameworkSetup.h). One host at a time per process: the host owns
// the globals while it lives.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/ProjectContext.h"

namespace Platform {

class ContentCatalog;
class ContentSystem;
class IRenderer;
class MemoryKeyValueStore;
class Registry;
class SdlRenderer;
class IDeviceClock;

struct EngineHostOptions {
    bool headless = true;
    // Headless only: draw with the off-screen SDL renderer instead of the null one (pixels).
    bool offscreen = false;
    // False: frames run without drawing (simulation-only benchmarks).
    bool draw = true;
    int width = 540;
    int height = 960;
    std::string dataDir;  // empty: $XDG_DATA_HOME/ragdoll-puzzle
    // Empty: the default content root (content/ of this checkout).
    std::filesystem::path contentRoot;
    // An in-memory key/value store made current (tests), instead of SQLite in the data folder.
    bool memoryStore = false;
    // Null audio backend whatever the device offers (tests that time clips).
    bool nullAudio = false;
    // The link the application is opened with (DeepLinks::AbsoluteUrl); empty: none.
    std::string deepLink;
    // Run after the platform's classes, in this order (the layers' module lists).
    std::vector<std::function<void(Registry&)>> classLists;
    // Project installers, in this order (added before Start).
    std::vector<std::function<void(DiContainer&)>> installers;
    // Resets of the layers' own globals, run with ResetEngineGlobals on construction and
    // destruction.
    std::vector<std::function<void()>> resets;
};

// Every global of the platform back to its start: the class registry emptied, the default prefab
// library cleared, the content root at its default, no current content system or key/value
// store, no user data folder override.
void ResetEngineGlobals();

class EngineHost {
public:
    explicit EngineHost(EngineHostOptions options = {});
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Headless, null renderer, in-memory store: what a test at any layer starts from.
    static EngineHostOptions ForTests();

    Application& App() { return *app_; }
    ProjectContext& Project() { return *project_; }
    DiContainer& Container() { return project_->Container(); }
    IRenderer& Renderer() { return *renderer_; }
    // The SDL renderer (window or off-screen), or null on the null backend.
    SdlRenderer* Sdl() const { return sdl_.get(); }
    ContentSystem& Content() { return *content_; }
    // The catalog of the content root the host read.
    const std::shared_ptr<const ContentCatalog>& Catalog() const { return catalog_; }
    // The in-memory store when the options asked for one, else null.
    MemoryKeyValueStore* MemoryStore() const { return memoryStore_.get(); }

    void Start();
    // Runs `frames` frames (-1: until Quit). Returns the exit code. Starts first if needed.
    int Run(long frames);
    // Steps `frames` frames on the virtual clock (starts first if needed).
    void RunFrames(int frames = 1);

private:
    void PumpWindowEvents();
    void ResetGlobals();

    EngineHostOptions options_;
    std::shared_ptr<MemoryKeyValueStore> memoryStore_;
    std::unique_ptr<Application> app_;
    std::shared_ptr<const ContentCatalog> catalog_;
    std::unique_ptr<ContentSystem> content_;
    std::shared_ptr<IRenderer> renderer_;
    std::shared_ptr<SdlRenderer> sdl_;
    std::unique_ptr<ProjectContext> project_;
    std::shared_ptr<IDeviceClock> frameClock_;  // headless: the device clock it set
};

}  // namespace Platform
