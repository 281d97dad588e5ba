// soak: every level with a solution (content/Solutions), replayed headless round after round in
// one run of the program, the gameplay scene loaded anew for each play, as the restart button
// does; prints the resident memory after each tenth round and its growth from the first round
// to the last.
//   soak [--rounds N] [--content DIR] [--level N]... [--skip-teardown]
// --level plays only the levels named (each round plays each once), e.g. one level 200 times
// under a heap profiler. --skip-teardown ends the program right after the last round, so a heap
// profiler reports all the run still holds as leaked: the difference of two runs of different
// lengths (heaptrack_print --diff) is what grows with the plays.
// Exit 0 when every play killed by its frame and memory grew by less than 5%, 1 otherwise.
// Measure a release build: the sanitizers' own memory hides what the game keeps.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GameHost.h"
#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "platform/content/ContentRoot.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMaxGrowth = 0.05;

// Resident set size in KiB (Linux /proc), 0 when it cannot be read.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

struct Folder {
    fs::path path;
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

int Run(long rounds, const std::string& contentDir, const std::vector<int>& only,
        bool skipTeardown) {
    Folder data{fs::temp_directory_path() / ("rp-soak-" + std::to_string(::getpid()))};
    GameHostOptions options;
    options.headless = true;
    options.draw = false;
    options.dataDir = data.path.string();
    if (!contentDir.empty()) options.contentRoot = contentDir;
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartToHome(host);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Platform::ContentRoot::Get() / "Solutions"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<RagdollPuzzle::Solution> solutions;
    for (const auto& file : files) {
        RagdollPuzzle::Solution solution = RagdollPuzzle::LoadSolution(file);
        if (only.empty() || std::find(only.begin(), only.end(), solution.level) != only.end())
            solutions.push_back(std::move(solution));
    }
    if (solutions.empty()) {
        std::fprintf(stderr, "soak: no solutions%s under %s\n",
                     only.empty() ? "" : " of the levels asked for",
                     (Platform::ContentRoot::Get() / "Solutions").c_str());
        return 1;
    }
    std::printf("soak: %zu levels, %ld rounds; resident at the home screen %ld KiB\n",
                solutions.size(), rounds, ResidentKiB());
    long first = 0, last = 0, missed = 0, frames = 0;
    const auto began = std::chrono::steady_clock::now();
    for (long round = 1; round <= rounds; ++round) {
        for (const auto& solution : solutions) {
            RagdollPuzzle::OpenLevel(host, solution.level);
            RagdollPuzzle::LevelRun run(host, &solution, solution.killBy);
            while (run.Step()) {
            }
            frames += run.Result().frameReached + run.Result().setUpFrames;
            if (!run.Result().killed) {
                ++missed;
                std::printf("soak: round %ld, level %d: no kill by frame %ld\n", round,
                            solution.level, solution.killBy);
            }
        }
        last = ResidentKiB();
        if (round == 1) first = last;
        if (round == 1 || round % 10 == 0 || round == rounds)
            std::printf("soak: round %ld: resident %ld KiB\n", round, last);
        std::fflush(stdout);
    }
    if (skipTeardown) {
        std::error_code ignored;
        fs::remove_all(data.path, ignored);
        std::_Exit(missed == 0 ? 0 : 1);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double growth = first > 0 ? static_cast<double>(last - first) / first : 0.0;
    std::printf(
        "soak: %ld plays, %ld frames in %.1f s; resident %ld KiB after round 1, %ld KiB "
        "after round %ld: %+.2f%% (limit %.0f%%); %ld plays without a kill\n",
        rounds * static_cast<long>(solutions.size()), frames, seconds, first, last, rounds,
        growth * 100.0, kMaxGrowth * 100.0, missed);
    return growth < kMaxGrowth && missed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    long rounds = 50;
    std::string content;
    std::vector<int> only;
    bool skipTeardown = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), rounds);
            if (ec != std::errc() || p != v.data() + v.size() || rounds < 1) {
                std::fprintf(stderr, "soak: --rounds needs a number from 1\n");
                return 2;
            }
        } else if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (a == "--level" && i + 1 < argc) {
            std::string_view v = argv[++i];
            int level = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
            if (ec != std::errc() || p != v.data() + v.size() || level < 1) {
                std::fprintf(stderr, "soak: --level needs a level number from 1\n");
                return 2;
            }
            only.push_back(level);
        } else if (a == "--skip-teardown") {
            skipTeardown = true;
        } else {
            std::fprintf(
                stderr,
                "usage: soak [--rounds N] [--content DIR] [--level N]... [--skip-teardown]\n");
            return 2;
        }
    }
    try {
        return Run(rounds, content, only, skipTeardown);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
