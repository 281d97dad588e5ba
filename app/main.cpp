// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes
    std::string dataDir;  // empty: the storage layer's default folder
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

int RunHeadless(const Options& opt) {
    Platform::Application app(AppOptions(opt));
    long frames = opt.frames < 0 ? 60 : opt.frames;
    int code = app.Run(frames);
    std::printf("ran %ld frames (%.3f s virtual)\n", app.FrameCount(), app.UnscaledTime());
    return code;
}

// The window stays here until the renderer owns it.
int RunWindowed(const Options& opt) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("Ragdoll Puzzle", SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!ren) {
        std::fprintf(stderr, "window failed: %s\n", SDL_GetError());
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return 1;
    }
    int code = 0;
    {
        Platform::Application app(AppOptions(opt));
        app.AddStageHandler(Platform::FrameStage::Input, [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) app.Quit(0);
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.SetFocused(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.SetFocused(false);
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.SetPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) app.SetPaused(false);
                }
            }
        });
        app.AddStageHandler(Platform::FrameStage::Render, [&] {
            SDL_SetRenderDrawColor(ren, 30, 30, 40, 255);
            SDL_RenderClear(ren);
            SDL_RenderPresent(ren);
        });
        code = app.Run(opt.frames);
    }
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    return opt.headless ? RunHeadless(opt) : RunWindowed(opt);
}
