/*
 * Plays a level from a recorded solution and reports whether and when the figure is killed. A JSON
 * solution is parsed into inputs with checked timing; playing steps the host one frame at a time,
 * and a feeder turns the inputs into pointer presses, moves and releases before each frame.
 * Content is held in lockstep and the random generator is seeded with the level number, so that
 * repeated plays can match. The order is start to the home screen, open the level, wait until it
 * is ready, then play; solution frames count from that ready frame. Sweeps replay shifted copies
 * of one solution.
 */
#include "app/LevelReplay.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/ProgramSetup.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/Gameplay/States/GameStates.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"

namespace RagdollPuzzle {

namespace {

// Frames between a tap's press and its release: a tap at frame 10 lets go at frame 13.
constexpr long kTapFrames = 3;
// A start that has not reached the home screen, or a level that has not reported itself loaded,
// by then is given up.
constexpr long kStartFrames = 3000;

[[noreturn]] void Bad(const std::string& why) {
    throw Platform::FormatError("solution: " + why);
}

// Positions stay as numbers, and objects stay as text because they are looked up in the level at
// the press. The leading '@' is dropped: "@Rope#12" becomes "Rope#12", while "hip" is kept as it
// is.
std::variant<Platform::Vector2, std::string> ParsePoint(const Platform::Json& p) {
    if (p.is_string()) {
        std::string s = p.get<std::string>();
        if (s == "hip") return s;
        if (s.size() > 1 && s[0] == '@') {
            const auto hash = s.find('#');
            if (hash != std::string::npos) {
                const std::string k = s.substr(hash + 1);
                // At most four digits keeps the number within range for the later std::stol. A '#'
                // at index 1 would mean an empty id.
                if (hash == 1 || k.empty() || k.size() > 4 ||
                    !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    Bad("point '" + s + "': a rope node is \"@Id#k\", k a node number");
            }
            return s.substr(1);
        }
        Bad("point '" + s + "' is neither \"@Id\", \"@Id#k\" nor \"hip\"");
    }
    if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        return Platform::Vector2{p[0].get<float>(), p[1].get<float>()};
    Bad("a point is [x, y], \"@Id\" or \"hip\"");
}

const char* KindName(SolutionInput::Kind kind) {
    switch (kind) {
        case SolutionInput::Kind::Tap:
            return "tap";
        case SolutionInput::Kind::Drag:
            return "drag";
        case SolutionInput::Kind::Swipe:
            return "swipe";
    }
    return "input";
}

// Frames from 1, rising; one pointer, so an input starts after the one before was released.
void CheckTiming(const SolutionInput& input, const std::string& kind, long& busyUntil) {
    for (std::size_t i = 0; i < input.frames.size(); ++i)
        if (input.frames[i] < 1 || (i > 0 && input.frames[i] <= input.frames[i - 1]))
            Bad(kind + ": frames must start after frame 0 and rise");
    // Strictly later than the last release: after a tap at 10, released at 13, the next input can
    // start at 14. Callers pass -1 for the first input. `frames` must not be empty here.
    if (input.frames.front() <= busyUntil) Bad(kind + " starts before the last input ended");
    busyUntil = input.ReleaseFrame();
}

}  // namespace

long SolutionInput::ReleaseFrame() const {
    if (kind == Kind::Tap) return frames.front() + kTapFrames;
    // A drag with its last point at frame 40 and a holdTo of 60 lets go at 60; a holdTo before the
    // last frame has no effect.
    return std::max(holdTo, frames.back());
}

Solution ParseSolution(const Platform::Json& json) {
    if (!json.is_object()) Bad("not an object");
    Solution out;
    if (!json.contains("level") || !json["level"].is_number_integer()) Bad("no \"level\" number");
    if (!json.contains("killBy") || !json["killBy"].is_number_integer()) Bad("no \"killBy\" frame");
    out.level = json["level"].get<int>();
    out.killBy = json["killBy"].get<long>();
    if (out.level <= 0 || out.killBy <= 0) Bad("\"level\" and \"killBy\" must be positive");
    if (json.contains("inputs") && !json["inputs"].is_array()) Bad("\"inputs\" is not a list");
    long busyUntil = -1;  // the release frame of the input before
    // A missing list counts as empty, so a solution may consist of waiting for the kill.
    for (const auto& in : json.value("inputs", Platform::Json::array())) {
        SolutionInput input;
        std::string kind = in.value("kind", "");
        if (kind == "tap")
            input.kind = SolutionInput::Kind::Tap;
        else if (kind == "drag")
            input.kind = SolutionInput::Kind::Drag;
        else if (kind == "swipe")
            input.kind = SolutionInput::Kind::Swipe;
        else
            Bad("unknown input kind '" + kind + "'");
        if (!in.contains("points") || !in["points"].is_array() || !in.contains("frames") ||
            !in["frames"].is_array())
            Bad(kind + " needs \"points\" and \"frames\" lists");
        for (const auto& p : in["points"]) input.points.push_back(ParsePoint(p));
        for (const auto& f : in["frames"]) {
            if (!f.is_number_integer()) Bad("a frame is a whole number");
            input.frames.push_back(f.get<long>());
        }
        // A tap has one press frame; a drag or swipe has one frame for each point, the moment at
        // which the pointer reaches it.
        const std::size_t want = input.kind == SolutionInput::Kind::Tap ? 1 : input.points.size();
        if (input.points.empty() || input.frames.size() != want ||
            (input.kind != SolutionInput::Kind::Tap && input.points.size() < 2))
            Bad(kind + ": a tap has one point and frame, a drag two or more of each");
        if (in.contains("holdTo")) {
            if (!in["holdTo"].is_number_integer()) Bad("\"holdTo\" is a frame");
            input.holdTo = in["holdTo"].get<long>();
        }
        // Runs after holdTo is read, since the release frame depends on it. `busyUntil` carries
        // that release to the next input, so the inputs must be listed in time order.
        CheckTiming(input, kind, busyUntil);
        out.inputs.push_back(std::move(input));
    }
    return out;
}

// Works on a copy. With frames 10, 20, 40 and `k` 1 moved to 25, the shift is 5 and the frames
// become 10, 25, 45; frames before `k` stay.
Solution ShiftInputFrame(const Solution& solution, std::size_t input, std::size_t k, long frame) {
    if (input >= solution.inputs.size())
        Bad("there is no input " + std::to_string(input) + " (the list has " +
            std::to_string(solution.inputs.size()) + ")");
    Solution out = solution;
    SolutionInput& moved = out.inputs[input];
    if (k >= moved.frames.size())
        Bad("input " + std::to_string(input) + " has no frame " + std::to_string(k));
    const long by = frame - moved.frames[k];
    for (std::size_t i = k; i < moved.frames.size(); ++i) moved.frames[i] += by;
    // Compared with the unshifted frame, as the copy's frames have already changed. A hold that
    // ends at or after the moved frame travels with it.
    if (moved.holdTo >= solution.inputs[input].frames[k]) moved.holdTo += by;
    // The timing of the whole list is checked again, because the shift can push a release into the
    // next input or put frame `k` before the one ahead of it.
    long busyUntil = -1;
    for (const auto& in : out.inputs) CheckTiming(in, KindName(in.kind), busyUntil);
    return out;
}

std::vector<SweepPoint> SweepInputFrame(
    const Solution& solution, std::size_t input, std::size_t k, long from, long to,
    const std::function<LevelPlayResult(const Solution&)>& play) {
    std::vector<SweepPoint> points;
    // Both ends are included. A shift that does not fit is recorded in its point and the sweep
    // goes on, while an error thrown by `play` is not caught here and ends it.
    for (long value = from; value <= to; ++value) {
        SweepPoint point;
        point.value = value;
        Solution shifted;
        try {
            shifted = ShiftInputFrame(solution, input, k, value);
        } catch (const Platform::FormatError& e) {
            point.unfit = e.what();
            points.push_back(std::move(point));
            continue;
        }
        point.result = play(shifted);
        points.push_back(std::move(point));
    }
    return points;
}

std::string KillingValues(const std::vector<SweepPoint>& points, long limit) {
    std::string out;
    for (std::size_t i = 0; i < points.size();) {
        if (!points[i].KillsBy(limit)) {
            ++i;
            continue;
        }
        // Extends the run while the next point kills and its value follows directly: kills at 12,
        // 13, 14 and 17 give "12-14, 17".
        std::size_t j = i;
        while (j + 1 < points.size() && points[j + 1].KillsBy(limit) &&
               points[j + 1].value == points[j].value + 1)
            ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(points[i].value);
        if (j > i) out += "-" + std::to_string(points[j].value);
        i = j + 1;
    }
    return out.empty() ? "none" : out;
}

Solution LoadSolution(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Platform::FormatError("solution: cannot read '" + file.string() + "'");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error comes back as a discarded value, which is then
    // reported with the file name.
    Platform::Json json = Platform::Json::parse(text.str(), nullptr, false);
    if (json.is_discarded())
        throw Platform::FormatError("solution: '" + file.string() + "' is not JSON");
    return ParseSolution(json);
}

namespace {

// Feeds the solution's inputs frame by frame.
class Feeder {
public:
    // Keeps references, so the solution and the id table must outlive the feeder. A PointerInput
    // must be installed, because Current() is dereferenced.
    Feeder(const Solution& solution, Game::Scripts::Gameplay::GamePlayDataState& ids)
        : solution_(solution), ids_(ids), pointer_(*Platform::PointerInput::Current()) {}
    // A play that ends at the kill, inside a drag, lifts the finger: the game goes on after it.
    ~Feeder() {
        if (held_) pointer_.Release();
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    // Before frame `f` runs. Every point is taken where it is at the press.
    void Before(long f) {
        // In a parsed solution the timing checks let at most one input cover a frame, so this loop
        // presses, moves or releases for one of them.
        for (const auto& input : solution_.inputs) {
            const long first = input.frames.front();
            if (f < first || f > input.ReleaseFrame()) continue;
            if (f == first) {
                // World positions are fixed now for the whole input, so a drag keeps the path it
                // had at the press even if its objects move later.
                points_.clear();
                for (const auto& p : input.points) points_.push_back(World(p));
                pointer_.Press(Screen(points_.front()));
                held_ = true;
            } else if (input.kind != SolutionInput::Kind::Tap && f <= input.frames.back()) {
                // Finds the segment that ends at or after `f`. With frames 10, 20, 40 and f 25, i
                // is 1 and t is 5/20 = 0.25; at f 20, i is 0 and t is 1, exactly on the second
                // point.
                std::size_t i = 0;
                while (input.frames[i + 1] < f) ++i;
                const float t = static_cast<float>(f - input.frames[i]) /
                                static_cast<float>(input.frames[i + 1] - input.frames[i]);
                const Platform::Vector2 a = points_[i], b = points_[i + 1];
                pointer_.MoveTo(Screen({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
            }
            // Checked after the move, so a drag without a hold reaches its last point and lets go
            // before the same frame runs. During a hold the pointer gets no moves.
            if (f == input.ReleaseFrame()) {
                pointer_.Release();
                held_ = false;
            }
        }
    }

private:
    Platform::Vector2 World(const std::variant<Platform::Vector2, std::string>& point) const {
        if (const auto* at = std::get_if<Platform::Vector2>(&point)) return *at;
        std::string id = std::get<std::string>(point);
        const bool hip = id == "hip";
        long node = -1;
        if (const auto hash = id.find('#'); hash != std::string::npos) {
            node = std::stol(id.substr(hash + 1));
            id.resize(hash);
        }
        Platform::GameObject* go = ids_.Find(hip ? "Stickman" : id);
        if (!go) throw Platform::FormatError("solution: the level has no object '" + id + "'");
        // The rag-doll's bones are children of the figure; the hip bone is where the figure is.
        if (hip)
            if (auto* bone = go->GetTransform()->Find("hip")) go = bone->GetGameObject();
        if (node >= 0) {
            // A missing rope component gives an empty list, so any node number is refused with the
            // same message as one past the end.
            auto* rope = go->GetComponent<Platform::Rope>();
            const auto nodes = rope ? rope->Nodes() : std::vector<Platform::RopeNode*>{};
            if (node >= static_cast<long>(nodes.size()))
                throw Platform::FormatError("solution: '" + id + "' has no rope node " +
                                            std::to_string(node));
            go = nodes[static_cast<size_t>(node)]->GetGameObject();
        }
        auto p = go->GetTransform()->Position();
        return {p.x, p.y};
    }
    static Platform::Vector2 Screen(Platform::Vector2 world) {
        // The gameplay scene draws through its one (UI) camera.
        Platform::Camera* camera = Platform::Camera::Main();
        if (!camera && !Platform::Camera::AllCameras().empty())
            camera = Platform::Camera::AllCameras().front();
        if (!camera) throw Platform::InvalidOperationError("no camera to aim the pointer with");
        auto s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    const Solution& solution_;
    Game::Scripts::Gameplay::GamePlayDataState& ids_;
    Platform::ScriptedPointer pointer_;
    std::vector<Platform::Vector2> points_;
    bool held_ = false;
};

}  // namespace

namespace {

// Content arrives on a fixed frame while a level plays here: a load started in one frame completes
// in the next, however slow the worker is.
class LockstepContent {
public:
    // Remembers the earlier setting, which lets these objects nest: PlayLevel holds one while
    // StartToHome and OpenLevel make their own, and the inner ones put back lockstep rather than
    // switching it off.
    LockstepContent() : system_(Platform::ContentSystem::Current()) {
        if (system_) {
            was_ = system_->Lockstep();
            system_->SetLockstep(true);
        }
    }
    ~LockstepContent() {
        if (system_) system_->SetLockstep(was_);
    }
    LockstepContent(const LockstepContent&) = delete;
    LockstepContent& operator=(const LockstepContent&) = delete;

    void Step(Platform::EngineHost& host) {
        if (system_) system_->Settle();
        host.RunFrames(1);
    }

private:
    Platform::ContentSystem* system_;
    bool was_ = false;
};

// The level is ready once its figure is bound with its bones set up and, when a row copies the
// figure's tags to its bones, they carry them.
bool LevelReady(Platform::DiContainer& container) {
    namespace GP = Game::Scripts::Gameplay;
    auto ids = container.TryResolve<GP::GamePlayDataState>();
    Platform::GameObject* figure = ids ? ids->Find("Stickman") : nullptr;
    if (!figure) return true;
    auto agent = container.TryResolve<GP::AgentHandler>();
    // The handler must point at this very figure; one still bound to another object, or without
    // its bones set up, means another frame of waiting.
    if (!agent || agent->Agent() != figure || !agent->BonesReady()) return false;
    auto system = container.TryResolve<GP::GamePlaySystem>();
    const auto record = system ? system->CurrentLevelRecord : nullptr;
    bool tagsCopied = false;
    if (record)
        for (const auto& [key, row] : record->StarterBehaviourAction)
            if (row->StarterBehaviourActionId ==
                    GP::GameConstants::TagsStaticValue::ADDTAGTOCHILD &&
                row->StarterSourceId == "Stickman")
                tagsCopied = true;
    if (!tagsCopied) return true;
    auto* own = figure->GetComponent<GP::ComponentTag>();
    if (!own) return true;
    // Looks at the direct children, each of which must carry every tag the figure has. Without
    // this wait, play could begin before the copying is done.
    for (auto* child : figure->GetTransform()->Children()) {
        auto* tags = child->GetGameObject()->GetComponent<GP::ComponentTag>();
        for (const auto& tag : own->Tags)
            if (!tags || !tags->HasTag(tag)) return false;
    }
    return true;
}

}  // namespace

void StartToHome(Platform::EngineHost& host) {
    LockstepContent content;
    // The way a player comes: the start (tables, saved data) up to the home screen.
    StartProgram(host);
    auto inMainScene = [&host] {
        Platform::Scene* active = host.App().Scenes().GetActiveScene();
        return active && active->Name() == Game::Scripts::Gameplay::GameConstants::Main;
    };
    for (long f = 0; f < kStartFrames && !inMainScene(); ++f) content.Step(host);
    if (!inMainScene())
        throw Platform::InvalidOperationError("the start did not reach the main scene");
    // Until the home screen is up (or a few frames, while the main scene has none).
    for (long f = 0; f < kStartFrames && !IsMainSceneInteractive(host) && f < 30; ++f)
        content.Step(host);
}

void OpenLevel(Platform::EngineHost& host, int level) {
    LockstepContent content;
    // Seeded before the scene loads, so random numbers drawn from here on start from the same
    // state for the same level.
    Platform::Random::InitState(static_cast<std::uint32_t>(level));
    // LoadScene is given just the scene's name, so the level number has to be stored before the
    // call.
    host.Container().Resolve<Game::Scripts::UserData::GameDataState>()->CurrentLevel =
        std::to_string(level);
    if (!host.App().Scenes().LoadScene(Game::Scripts::Gameplay::GameConstants::Gameplay))
        throw Platform::InvalidOperationError("the gameplay scene did not load");
}

LevelPlayResult PlayLevel(Platform::EngineHost& host, int level, const Solution* solution,
                          long frames, const LevelFrameHook& afterFrame) {
    LockstepContent content;
    StartToHome(host);
    OpenLevel(host, level);
    return PlayActiveLevel(host, solution, frames, afterFrame);
}

// Lives on the heap at a fixed address, which the signal handlers rely on. Members are destroyed
// in reverse order, so the feeder lifts a held finger before `content` puts the lockstep setting
// back.
struct LevelRun::State {
    Platform::EngineHost& host;
    LockstepContent content;
    LevelPlayResult result;
    std::shared_ptr<Platform::SignalBus> bus;
    Platform::SignalToken loadToken{}, killToken{};
    std::unique_ptr<Feeder> feeder;
    long frame = -1;  // -1 until the ready frame
    long limit = 0;
    bool loaded = false;

    explicit State(Platform::EngineHost& h) : host(h) {}
    // May be called more than once: dropping the bus makes later calls do nothing.
    void Unsubscribe() {
        if (!bus) return;
        bus->TryUnsubscribe(loadToken);
        bus->TryUnsubscribe(killToken);
        bus.reset();
    }
};

LevelRun::LevelRun(Platform::EngineHost& host, const Solution* solution, long frames)
    : s_(std::make_unique<State>(host)) {
    State& s = *s_;
    Platform::Scene* scene = host.App().Scenes().GetActiveScene();
    Platform::DiContainer* container =
        scene && scene->Name() == Game::Scripts::Gameplay::GameConstants::Gameplay
            ? host.Project().SceneContainer(*scene)
            : nullptr;
    if (!container) throw Platform::InvalidOperationError("the gameplay scene did not load");
    s.bus = container->Resolve<Platform::SignalBus>();
    s.loadToken =
        s.bus->Subscribe<Game::Scripts::Signal::LoadGameCompleteSignal>([&s] { s.loaded = true; });
    s.killToken = s.bus->Subscribe<Game::Scripts::Signal::RagdollKilledSignal>([&s] {
        if (!s.result.killed) {
            s.result.killed = true;
            s.result.killFrame = s.frame;
        }
    });
    // A level opened some other way may have reported itself loaded already.
    auto machine = container->TryResolve<Game::Scripts::Gameplay::States::GameStateMachine>();
    if (machine && dynamic_cast<Game::Scripts::Gameplay::States::PlayingState*>(
                       machine->CurrentFeatureGameState().get()))
        s.loaded = true;
    long setUp = 0;
    for (; setUp < kStartFrames && !(s.loaded && LevelReady(*container)); ++setUp)
        s.content.Step(host);
    // A kill during set-up came before any input, so the run counts as not started and the kill is
    // cleared from the result.
    if (!s.loaded || !LevelReady(*container) || s.result.killed) {
        s.Unsubscribe();
        s.result.killed = false;
        return;
    }
    s.result.started = true;
    s.result.setUpFrames = setUp;
    // Frame 0 is the ready state before any input, which is why solution frames begin at 1.
    s.frame = 0;
    s.result.frameReached = 0;
    if (solution)
        s.feeder = std::make_unique<Feeder>(
            *solution, *container->Resolve<Game::Scripts::Gameplay::GamePlayDataState>());
    s.limit = frames;
}

LevelRun::~LevelRun() {
    // The handlers hold a reference to the State, so they must be gone before it is destroyed,
    // also when a run is dropped halfway.
    if (s_) s_->Unsubscribe();
}

bool LevelRun::Started() const {
    return s_->result.started;
}

const LevelPlayResult& LevelRun::Result() const {
    return s_->result;
}

bool LevelRun::Over() const {
    // With a limit of 600, frames 1 to 600 are played unless a kill on one of them ends the run
    // earlier.
    return !s_->result.started || s_->result.killed || s_->frame >= s_->limit;
}

bool LevelRun::Step() {
    State& s = *s_;
    if (Over()) {
        s.Unsubscribe();
        return false;
    }
    // Counted up before the frame runs, so a kill during it is recorded under this frame's number
    // and the feeder sees the same number.
    ++s.frame;
    if (s.feeder) s.feeder->Before(s.frame);
    s.content.Step(s.host);
    s.result.frameReached = s.frame;
    // The frame with the kill still returns true; the next call finds the run over and returns
    // false.
    return true;
}

LevelPlayResult PlayActiveLevel(Platform::EngineHost& host, const Solution* solution, long frames,
                                const LevelFrameHook& afterFrame) {
    LevelRun run(host, solution, frames);
    if (!run.Started()) return run.Result();
    // The hook sees frame 0 before any input, then each played frame, the one with the kill
    // included. A run that did not start never calls it.
    if (afterFrame) afterFrame(0, run.Result());
    while (run.Step())
        if (afterFrame) afterFrame(run.Result().frameReached, run.Result());
    return run.Result();
}

}  // namespace RagdollPuzzle
