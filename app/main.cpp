// ragdoll-puzzle: starts the game in a window, or headless on a fixed 60 Hz virtual clock.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "app/LevelPictures.h"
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

// --pictures: the start picture is taken before the first input (by frame 30), the kill
// picture in the kill frame.
class LevelPictures {
public:
    LevelPictures(GameHost& host, const RagdollPuzzle::CommandLine& opt,
                  const RagdollPuzzle::Solution& solution)
        : host_(host), level_(opt.level) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d", opt.level);
        base_ = std::filesystem::path(opt.pictures) / name;
        std::filesystem::create_directories(opt.pictures);
        startFrame_ = 30;
        if (!solution.inputs.empty())
            startFrame_ =
                std::max(0L, std::min(startFrame_, solution.inputs.front().frames.front() - 1));
    }
    void After(long frame, const RagdollPuzzle::LevelPlayResult& sofar) {
        if (!start_ && (frame == startFrame_ || sofar.killed)) start_ = Take("start");
        if (!kill_ && sofar.killed) kill_ = Take("kill");
    }
    // Both pictures taken and good.
    bool Pass() const { return start_ && kill_ && good_; }

private:
    bool Take(const char* which) {
        const auto file = base_.string() + "-" + which + ".png";
        const auto check = RagdollPuzzle::DrawAndCheckPicture(host_, file);
        std::printf("level %d: %s picture %s: figure %ld px, level %ld px, top colour %.1f%%%s%s\n",
                    level_, which, file.c_str(), check.figurePixels, check.levelPixels,
                    check.topColour * 100.0, check.pass ? "" : ": FAILED, ", check.why.c_str());
        good_ = good_ && check.pass;
        return true;
    }
    GameHost& host_;
    int level_;
    std::filesystem::path base_;
    long startFrame_ = 30;
    bool start_ = false, kill_ = false, good_ = true;
};

// --level: the level straight from the gameplay scene, with a solution (--replay) or with no
// input, up to the kill or frame --frames. Exit 0 when the solution kills by its limit, or when
// the figure survives no input; with --pictures also only when both pictures pass.
int PlayLevel(GameHost& host, const RagdollPuzzle::CommandLine& opt) {
    RagdollPuzzle::Solution solution;
    const bool replay = !opt.replay.empty();
    RagdollPuzzle::LevelPlayResult result;
    std::unique_ptr<LevelPictures> pictures;
    try {
        if (replay) solution = RagdollPuzzle::LoadSolution(opt.replay);
        // --frames stops the play at that frame, a solution's play too (a picture at a given
        // frame); without it a solution plays to its own limit.
        const long frames = opt.frames >= 0 ? opt.frames : replay ? solution.killBy : 600;
        RagdollPuzzle::LevelFrameHook hook;
        if (!opt.pictures.empty()) {
            pictures = std::make_unique<LevelPictures>(host, opt, solution);
            hook = [&pictures](long frame, const RagdollPuzzle::LevelPlayResult& sofar) {
                pictures->After(frame, sofar);
            };
        }
        result =
            RagdollPuzzle::PlayLevel(host, opt.level, replay ? &solution : nullptr, frames, hook);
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
    if (result.started)
        pass = replay ? result.killed && result.killFrame <= solution.killBy : !result.killed;
    if (pictures && !pictures->Pass()) {
        if (result.killed) std::printf("level %d: the pictures failed\n", opt.level);
        pass = false;
    }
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
    hostOptions.offscreen = opt.headless && (!opt.png.empty() || !opt.pictures.empty());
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
