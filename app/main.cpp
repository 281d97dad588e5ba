// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes
    std::string dataDir;  // empty: the storage layer's default folder
    std::string png;      // write the last frame here
};

bool ParseArgs(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.frames);
            if (ec != std::errc() || p != v.data() + v.size() || out.frames < 0) {
                std::fprintf(stderr, "ragdoll-puzzle: --frames needs a non-negative number\n");
                return false;
            }
        } else if (a == "--data-dir") {
            if (i + 1 < argc) out.dataDir = argv[++i];
            if (out.dataDir.empty()) {
                std::fprintf(stderr, "ragdoll-puzzle: --data-dir needs a folder\n");
                return false;
            }
        } else if (a == "--png") {
            if (i + 1 < argc) out.png = argv[++i];
            if (out.png.empty()) {
                std::fprintf(stderr, "ragdoll-puzzle: --png needs a file name\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "ragdoll-puzzle: unknown argument '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

Platform::ApplicationOptions AppOptions(const Options& opt) {
    Platform::ApplicationOptions o;
    o.headless = opt.headless;
    o.dataDir = opt.dataDir;
    return o;
}

// Headless: the null backend, or the off-screen SDL backend when the last frame is wanted
// as a PNG (--png).
int RunHeadless(const Options& opt) {
    Platform::Application app(AppOptions(opt));
    std::shared_ptr<Platform::SdlRenderer> offscreen;
    try {
        if (!opt.png.empty()) offscreen = Platform::SdlRenderer::CreateOffscreen(540, 960);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
        return 1;
    }
    Platform::RenderSystem::Install(app, offscreen);
    long frames = opt.frames < 0 ? 60 : opt.frames;
    int code = app.Run(frames);
    std::printf("ran %ld frames (%.3f s virtual)\n", app.FrameCount(), app.UnscaledTime());
    if (offscreen) {
        try {
            offscreen->ReadPixels()->SavePng(opt.png);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
            return 1;
        }
    }
    return code;
}

// The window: the SDL backend on the real clock. Window events are read in the Input stage.
int RunWindowed(const Options& opt) {
    std::shared_ptr<Platform::SdlRenderer> window;
    try {
        window = Platform::SdlRenderer::CreateWindow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
        return 1;
    }
    Platform::Application app(AppOptions(opt));
    Platform::RenderSystem::Install(app, window);
    app.AddStageHandler(Platform::FrameStage::Input, [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) app.Quit(0);
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.SetFocused(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.SetPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) app.SetPaused(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window->OnResized();
            }
        }
    });
    int code = app.Run(opt.frames);
    if (!opt.png.empty()) {
        try {
            window->ReadPixels()->SavePng(opt.png);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
            return 1;
        }
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    return opt.headless ? RunHeadless(opt) : RunWindowed(opt);
}
