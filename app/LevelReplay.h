#pragma once
// Plays one level straight from the gameplay scene, on the host's clock, optionally feeding a
// recorded solution through the scripted pointer.
//
// A solution file (content/Solutions/levelNN.json):
//   {"level": 1, "killBy": 100, "inputs": [
//     {"kind": "drag", "points": ["@SpikeBall", [2.5, -4.5]], "frames": [40, 90]},
//     {"kind": "tap", "points": ["@Button"], "frames": [120]}]}
// Frame 0 is the frame in which the level is ready: it has reported itself loaded, its figure is
// bound with its bones set up, and the figure's tags are on its bones when a row copies them. While
// a level plays here content loads in lockstep (each completes in the frame after it started), so
// a solution replays frame for frame however slow the content worker is. A point is [x, y] in the
// world,
// "@Id" (the position of the object with that level id at the press), "@Id#k" (node k, from 0 at
// the start tack, of the rope on that object) or "hip" (the figure's hip bone, or its root before
// the rag-doll is built). A tap presses at its frame and
// releases three frames later; a drag or swipe presses at its first point and frame, moves in
// straight lines through the later points by their frames and releases at the last one, or at
// "holdTo" after standing still.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/engine/Math.h"

namespace Platform {
class EngineHost;
}

namespace RagdollPuzzle {

struct SolutionInput {
    enum class Kind { Tap, Drag, Swipe };
    Kind kind = Kind::Tap;
    // A world point, an object id ("@Id" without the '@', "Id#k" for a rope node) or "hip" (the
    // figure's hip bone).
    std::vector<std::variant<Platform::Vector2, std::string>> points;
    std::vector<long> frames;  // one per point, rising
    long holdTo = -1;          // drags: release here instead of at the last frame
    long ReleaseFrame() const;
};

struct Solution {
    int level = 0;
    long killBy = 0;
    std::vector<SolutionInput> inputs;
};

// Throws Platform::FormatError naming what is wrong.
Solution ParseSolution(const Platform::Json& json);
Solution LoadSolution(const std::filesystem::path& file);

struct LevelPlayResult {
    bool started = false;  // the level became ready
    bool killed = false;
    long killFrame = -1;     // counted from the ready frame
    long frameReached = -1;  // the last frame played, counted from the ready frame
    long setUpFrames = -1;   // from the gameplay scene's load to the ready frame
};

// A copy of `solution` whose input `input` (from 0) has its frame `k` (from 0) at `frame`; its
// later frames, and its "holdTo", move by the same amount. Throws Platform::FormatError when there
// is no such input or frame, or when the moved input no longer fits (it starts by frame 0, its
// frames stop rising, or it overlaps a neighbour).
Solution ShiftInputFrame(const Solution& solution, std::size_t input, std::size_t k, long frame);

// One value of a sweep: the play of the shifted solution, or why the value does not fit.
struct SweepPoint {
    long value = 0;
    std::string unfit;  // empty when the value was played
    LevelPlayResult result;
    bool KillsBy(long limit) const {
        return unfit.empty() && result.killed && result.killFrame <= limit;
    }
};

// Plays the solution once per value of frame `k` of input `input`, from..to, each through `play`
// (which starts from a fresh program, so no value sees another's play).
std::vector<SweepPoint> SweepInputFrame(
    const Solution& solution, std::size_t input, std::size_t k, long from, long to,
    const std::function<LevelPlayResult(const Solution&)>& play);

// The values that kill by the solution's limit, as ranges: "41-44, 47", or "none".
std::string KillingValues(const std::vector<SweepPoint>& points, long limit);

// Called after each frame of the play, from the ready frame (0) on, with the result so far.
using LevelFrameHook = std::function<void(long frame, const LevelPlayResult& so_far)>;

// The program's start up to its home screen (the host installed, not started).
void StartToHome(Platform::EngineHost& host);
// Seeds the generator with the level number, makes it the current level and loads the gameplay
// scene (from the home screen, or from the gameplay scene again, as a restart does).
void OpenLevel(Platform::EngineHost& host, int level);

// Starts the program and waits for the main scene; then seeds the generator with the level
// number, makes it the current level and loads the gameplay scene, and plays until the kill, or
// `frames` frames after the ready frame (with a solution, usually its own limit `killBy`). A kill
// before the level is ready is no kill (started stays false). The host must be installed
// (InstallProgram), not started.
LevelPlayResult PlayLevel(Platform::EngineHost& host, int level, const Solution* solution,
                          long frames, const LevelFrameHook& afterFrame = {});
// The same play of the gameplay scene that is active, however it was opened: from its ready
// frame, or from now when it is ready already.
LevelPlayResult PlayActiveLevel(Platform::EngineHost& host, const Solution* solution, long frames,
                                const LevelFrameHook& afterFrame = {});

// The same play a frame at a time (benchmarks and soak runs): the constructor waits for the ready
// frame of the active gameplay scene; Step plays the next frame, or returns false once the play
// is over (the kill, or `frames` frames played). The play keeps content in lockstep while it lives.
class LevelRun {
public:
    LevelRun(Platform::EngineHost& host, const Solution* solution, long frames);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool Started() const;
    bool Step();
    // No frame is left to play: the kill came, the limit was reached, or the level never started.
    bool Over() const;
    const LevelPlayResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace RagdollPuzzle
