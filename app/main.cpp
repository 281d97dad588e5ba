// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;     // -1: until the window closes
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

// Headless runs draw through the null backend, or off-screen when the last frame is wanted as a
// PNG (--png); the window runs on the real clock.
int Run(const Options& opt) {
    GameHostOptions hostOptions;
    hostOptions.headless = opt.headless;
    hostOptions.offscreen = opt.headless && !opt.png.empty();
    hostOptions.dataDir = opt.dataDir;
    std::unique_ptr<GameHost> host;
    try {
        host = std::make_unique<GameHost>(hostOptions);
        RagdollPuzzle::InstallProgram(*host);
        host->Start();
        RagdollPuzzle::PlaceDeveloperConsole();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
        return 1;
    }
    long frames = opt.headless && opt.frames < 0 ? 60 : opt.frames;
    int code = host->Run(frames);
    if (opt.headless)
        std::printf("ran %ld frames (%.3f s virtual)\n", host->App().FrameCount(),
                    host->App().UnscaledTime());
    if (!opt.png.empty()) {
        try {
            if (!host->Sdl()) throw std::runtime_error("no pixels to save on this renderer");
            host->Sdl()->ReadPixels()->SavePng(opt.png);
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
    return Run(opt);
}
