// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes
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
        } else {
            std::fprintf(stderr, "ragdoll-puzzle: unknown argument '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    if (opt.headless) {
        long frames = opt.frames < 0 ? 60 : opt.frames;
        double t = 0;
        for (long f = 0; f < frames; ++f) t += 1.0 / 60.0;
        std::printf("ran %ld frames (%.3f s virtual)\n", frames, t);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("Ragdoll Puzzle", SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!ren) {
        std::fprintf(stderr, "window failed: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    bool running = true;
    for (long f = 0; running && (opt.frames < 0 || f < opt.frames); ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(ren, 30, 30, 40, 255);
        SDL_RenderClear(ren);
        SDL_RenderPresent(ren);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
