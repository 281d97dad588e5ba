// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "platform/content/ContentSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace {

// Headless runs draw nothing (no one sees the frames), or draw off-screen when the last frame is
// wanted as a PNG (--png); the window runs on the real clock.
// Writes the last frame drawn to --png; false (with a message) when it cannot.
bool SavePng(GameHost& host, const std::string& file) {
    try {
        if (!host.Sdl()) throw std::runtime_error("no pixels to save on this renderer");
        host.Sdl()->ReadPixels()->SavePng(file);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
        return false;
    }
}

// --level: the level straight from the gameplay scene, with a solution (--replay) or with no
// input. Exit 0 when the solution kills by its limit, or when the figure survives no input.
int PlayLevel(GameHost& host, const RagdollPuzzle::CommandLine& opt) {
    RagdollPuzzle::Solution solution;
    const bool replay = !opt.replay.empty();
    RagdollPuzzle::LevelPlayResult result;
    try {
        if (replay) solution = RagdollPuzzle::LoadSolution(opt.replay);
        long frames = opt.frames < 0 ? 600 : opt.frames;
        result = RagdollPuzzle::PlayLevel(host, opt.level, replay ? &solution : nullptr, frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: level %d: %s\n", opt.level, e.what());
        return 1;
    }
    bool pass = false;
    if (!result.started)
        std::printf("level %d: did not load\n", opt.level);
    else if (result.killed)
        std::printf("level %d: killed at frame %ld (ready %ld frames after the load)\n", opt.level,
                    result.killFrame, result.setUpFrames);
    else
        std::printf("level %d: not killed by frame %ld\n", opt.level, result.frameReached);
    if (result.started) pass = replay ? result.killed : !result.killed;
    if (!opt.png.empty() && !SavePng(host, opt.png)) return 1;
    return pass ? 0 : 1;
}

// Runs `play` in a forked child and hands back its result; a child that fails or dies gives a
// play that did not start (its own message is on stderr).
RagdollPuzzle::LevelPlayResult PlayInChild(
    const std::function<RagdollPuzzle::LevelPlayResult()>& play) {
    struct Wire {
        bool started, killed;
        long killFrame, frameReached, setUpFrames;
    };
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("--sweep: no pipe for a play");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("--sweep: cannot start a play");
    }
    if (child == 0) {
        close(fds[0]);
        int code = 0;
        try {
            const auto r = play();
            const Wire wire{r.started, r.killed, r.killFrame, r.frameReached, r.setUpFrames};
            if (write(fds[1], &wire, sizeof wire) != static_cast<ssize_t>(sizeof wire)) code = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ragdoll-puzzle: %s\n", e.what());
            code = 1;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
    }
    close(fds[1]);
    Wire wire{};
    const bool got = read(fds[0], &wire, sizeof wire) == static_cast<ssize_t>(sizeof wire);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RagdollPuzzle::LevelPlayResult result;
    if (got) {
        result.started = wire.started;
        result.killed = wire.killed;
        result.killFrame = wire.killFrame;
        result.frameReached = wire.frameReached;
        result.setUpFrames = wire.setUpFrames;
    }
    return result;
}

// --sweep: the solution once per value of one input's frame.
int SweepLevel(GameHostOptions hostOptions, const RagdollPuzzle::CommandLine& opt) {
    const auto& sweep = *opt.sweep;
    hostOptions.headless = true;  // many plays: no window, nothing drawn
    hostOptions.offscreen = false;
    hostOptions.draw = false;
    std::vector<RagdollPuzzle::SweepPoint> points;
    RagdollPuzzle::Solution solution;
    try {
        solution = RagdollPuzzle::LoadSolution(opt.replay);
        // Each play runs in a child process: a fresh program, as a plain --replay would be, and
        // nothing one play leaves behind (threads, statics) reaches the next.
        auto play = [&](const RagdollPuzzle::Solution& shifted) {
            return PlayInChild([&] {
                GameHost host(hostOptions);
                if (opt.contentDelayMs > 0)
                    if (auto* content = Platform::ContentSystem::Current())
                        content->SetReadDelay(std::chrono::milliseconds(opt.contentDelayMs));
                RagdollPuzzle::InstallProgram(host);
                return RagdollPuzzle::PlayLevel(host, opt.level, &shifted, shifted.killBy);
            });
        };
        points = RagdollPuzzle::SweepInputFrame(solution, sweep.input, sweep.frame, sweep.from,
                                                sweep.to, play);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll-puzzle: level %d: %s\n", opt.level, e.what());
        return 1;
    }
    for (const auto& point : points) {
        std::printf("input %zu frame %zu at %ld: ", sweep.input, sweep.frame, point.value);
        if (!point.unfit.empty())
            std::printf("does not fit (%s)\n", point.unfit.c_str());
        else if (!point.result.started)
            std::printf("did not load\n");
        else if (point.result.killed)
            std::printf("killed at frame %ld\n", point.result.killFrame);
        else
            std::printf("not killed by frame %ld\n", point.result.frameReached);
    }
    const std::string kills = RagdollPuzzle::KillingValues(points, solution.killBy);
    std::printf("level %d: input %zu frame %zu kills by frame %ld at: %s\n", opt.level, sweep.input,
                sweep.frame, solution.killBy, kills.c_str());
    return kills == "none" ? 1 : 0;
}

int Run(const RagdollPuzzle::CommandLine& opt) {
    GameHostOptions hostOptions;
    hostOptions.headless = opt.headless;
    hostOptions.offscreen = opt.headless && !opt.png.empty();
    hostOptions.draw = !opt.headless || !opt.png.empty();
    hostOptions.dataDir = opt.dataDir;
    hostOptions.deepLink = opt.deepLink;
    if (!opt.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(opt.contentDir, ec)) {
            std::fprintf(stderr, "ragdoll-puzzle: --content: no folder '%s'\n",
                         opt.contentDir.c_str());
            return 2;
        }
        hostOptions.contentRoot = opt.contentDir;
    }
    if (opt.sweep) return SweepLevel(hostOptions, opt);
    std::unique_ptr<GameHost> host;
    try {
        host = std::make_unique<GameHost>(hostOptions);
        if (opt.contentDelayMs > 0)
            if (auto* content = Platform::ContentSystem::Current())
                content->SetReadDelay(std::chrono::milliseconds(opt.contentDelayMs));
        RagdollPuzzle::InstallProgram(*host);
        if (opt.headless) RagdollPuzzle::PrintDeepLinks(*host);
        if (opt.level > 0) return PlayLevel(*host, opt);
        RagdollPuzzle::StartProgram(*host);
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
    if (!opt.png.empty() && !SavePng(*host, opt.png)) return 1;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto opt = RagdollPuzzle::ParseCommandLine(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)), error);
    if (!opt) {
        std::fprintf(stderr, "ragdoll-puzzle: %s\n", error.c_str());
        return 2;
    }
    if (opt->help) {
        std::fputs(RagdollPuzzle::Usage(), stdout);
        return 0;
    }
    return Run(*opt);
}
