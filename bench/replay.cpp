// One frame of the level with the most bodies while its solution replays headless, in one run:
// the simulation and game logic alone (drawing off), and the same frame with the software drawing
// at 540x960 (the off-screen renderer). The program starts once, up to its home screen, on the
// shipped content; every level with a solution (content/Solutions) is opened once and its bodies
// counted at its ready frame, and the heaviest is replayed. A replay that ends (its kill, or its
// limit) is opened again off the clock, as the restart button does.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "platform/content/ContentRoot.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"

namespace {

namespace fs = std::filesystem;
using RagdollPuzzle::LevelRun;
using RagdollPuzzle::Solution;

int BodyCount() {
    auto* physics = Platform::Physics2DSystem::Current();
    return physics ? physics->World().World().GetBodyCount() : 0;
}

struct Replay {
    std::unique_ptr<Platform::EngineHost> host;
    Solution solution;
    std::unique_ptr<LevelRun> run;
    int bodies = 0;
    long replays = 0, kills = 0;

    Replay() {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.offscreen = true;
        options.width = 540;
        options.height = 960;
        host = std::make_unique<Platform::EngineHost>(options);
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartToHome(*host);
        Platform::RenderSystem::Current()->SetDrawing(false);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(Platform::ContentRoot::Get() / "Solutions"))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) throw std::runtime_error("no level solutions to replay");
        for (const auto& file : files) {
            Solution candidate = RagdollPuzzle::LoadSolution(file);
            RagdollPuzzle::OpenLevel(*host, candidate.level);
            LevelRun ready(*host, &candidate, candidate.killBy);
            if (!ready.Started())
                throw std::runtime_error("level " + std::to_string(candidate.level) +
                                         " did not start");
            const int count = BodyCount();
            if (count > bodies) {
                bodies = count;
                solution = candidate;
            }
        }
        Open();
    }
    void Open() {
        run.reset();
        RagdollPuzzle::OpenLevel(*host, solution.level);
        run = std::make_unique<LevelRun>(*host, &solution, solution.killBy);
        if (!run->Started()) throw std::runtime_error("the heaviest level did not start");
        ++replays;
    }
    // One frame of the replay; a replay that is over is opened again first, off the clock.
    void Frame(benchmark::State& state) {
        if (run->Over()) {
            state.PauseTiming();
            if (run->Result().killed) ++kills;
            Open();
            state.ResumeTiming();
        }
        run->Step();
    }
};

Replay& TheReplay() {
    static Replay replay;
    return replay;
}

void ReplayFrames(benchmark::State& state, bool draw) {
    Replay& replay = TheReplay();
    Platform::RenderSystem::Current()->SetDrawing(draw);
    const long kills = replay.kills, replays = replay.replays;
    for (auto _ : state) replay.Frame(state);
    Platform::RenderSystem::Current()->SetDrawing(false);
    state.counters["level"] = replay.solution.level;
    state.counters["bodies"] = replay.bodies;
    state.counters["replays"] = static_cast<double>(replay.replays - replays);
    state.counters["kills"] = static_cast<double>(replay.kills - kills);
}

void BM_HeaviestLevelFrame_NoDrawing(benchmark::State& state) {
    ReplayFrames(state, false);
}
BENCHMARK(BM_HeaviestLevelFrame_NoDrawing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_HeaviestLevelFrame_SoftwareDrawing540x960(benchmark::State& state) {
    ReplayFrames(state, true);
}
BENCHMARK(BM_HeaviestLevelFrame_SoftwareDrawing540x960)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
