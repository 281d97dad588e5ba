#pragma once
// Application: the frame loop, the scenes and the subsystems of one run.
//
// One Application at a time; the constructor makes it Application::Current() and the
// destructor unloads every scene (destroying their objects) and clears Current().
//
// Shutdown, in order: OnApplicationQuit and Quitting (unless Quit already sent them); every
// scene's objects destroyed (DontDestroyOnLoad ones too), which cancels their tokens; the
// scheduler stops, so every task still waiting resumes with OperationCanceledError (whatever
// it waits on: time, frames, a predicate, an object's or scene's token) while Services() still
// exist; then Services() are cleared, and a task awaiting a source a subsystem held is resumed
// cancelled the same way, after that subsystem is gone. So a waiting task always sees
// cancellation, never silence; its catch blocks and destructors run inside this destructor and
// must not touch what the caller destroyed earlier (a test's locals, objects of the scenes).
// Tasks started during shutdown fail at once with OperationCanceledError.
//
// Each frame runs these stages in order (handlers of a stage run in the order they were
// added; the engine's own work of a stage runs first unless said otherwise):
//   Input                       pointer and window events
//   FixedPhysics, FixedCallbacks, FixedHooks
//                               once per fixed step, 0..n times a frame (step 0.02 s of
//                               scaled time by default; at most MaximumDeltaTime of scaled
//                               time is simulated per frame). FixedHooks runs pending
//                               Starts, then component FixedUpdate, then the handlers, then
//                               the scheduler's fixed-step continuations (RunFixedStep).
//   Tick                        container ticks
//   Update                      pending Starts, then component Update, then handlers
//   Tasks                       the scheduler's posted work and due waits (RunUpdate), then
//                               handlers
//   Tweens                      the tween manager
//   LateUpdate                  component LateUpdate, then handlers
//   LateTick                    container late ticks
//   Render
//   EndOfFrame                  handlers, then the scheduler's end-of-frame continuations
//                               (RunEndOfFrame)
//   DeferredDestroy             objects whose Destroy is due, then handlers
// Before Input, the clocks begin the frame (Clocks::BeginFrame) and pending scene loads and
// activations complete.
//
// Time: headless runs on a fixed virtual clock (1/60 s a frame by default); windowed runs on
// the real clock. RunFrame(dt) runs one frame with an explicit unscaled delta (tests).
// An exception escaping a handler or a component callback is written to the console and
// the frame goes on.
//
// Subsystems register themselves in Services() under their class and are found there, e.g.
// `app.Services().Get<PhysicsWorld>()`.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/async/Clocks.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Errors.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"

namespace Platform {

class Component;
class GameObject;
class SceneManager;
class Object;

enum class FrameStage {
    Input,
    FixedPhysics,
    FixedCallbacks,
    FixedHooks,
    Tick,
    Update,
    Tasks,
    Tweens,
    LateUpdate,
    LateTick,
    Render,
    EndOfFrame,
    DeferredDestroy,
};
inline constexpr int FrameStageCount = 13;
const char* ToString(FrameStage stage);

struct ApplicationOptions {
    bool headless = true;
    // Virtual frame rate of the headless clock.
    double virtualFrameRate = 60.0;
    double fixedDeltaTime = 0.02;
    // Cap of scaled time simulated by fixed steps in one frame (avoids a spiral of steps).
    double maximumDeltaTime = 1.0 / 3.0;
    // Real-clock mode only: sleep to this rate when > 0.
    double targetFrameRate = 60.0;
    // User data folder (empty: the storage layer's default).
    std::string dataDir;
};

// Subsystems by class. Add replaces an entry of the same class.
class ServiceRegistry {
public:
    template <class T>
    void Add(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    // nullptr when absent.
    template <class T>
    T* TryGet() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr
                                     : std::any_cast<std::shared_ptr<T>>(it->second).get();
    }
    // KeyNotFoundError when absent.
    template <class T>
    T* Get() const {
        T* p = TryGet<T>();
        if (!p) throw KeyNotFoundError(std::string("service not registered: ") + typeid(T).name());
        return p;
    }
    template <class T>
    bool Remove() {
        return services_.erase(std::type_index(typeid(T))) > 0;
    }
    void Clear() { services_.clear(); }

private:
    std::unordered_map<std::type_index, std::any> services_;
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* Current();

    const ApplicationOptions& Options() const { return options_; }
    // The real-clock frame rate cap from the next frame on (<= 0: uncapped).
    void SetTargetFrameRate(double fps) { options_.targetFrameRate = fps; }
    bool IsHeadless() const { return options_.headless; }

    // Adds a handler to a stage; returns its id (> 0). Handlers may add or remove handlers
    // while a stage runs: an added one runs from the next time the stage runs, a removed one
    // does not run again.
    int AddStageHandler(FrameStage stage, std::function<void()> handler);
    bool RemoveStageHandler(int id);

    // One frame with the mode's delta (virtual clock headless, real clock windowed).
    void RunFrame();
    // One frame with this unscaled delta in seconds.
    void RunFrame(double unscaledDelta);
    void RunFrames(long count);
    // Frames until Quit() (or maxFrames when >= 0). Returns the exit code given to Quit.
    int Run(long maxFrames = -1);
    // Ends Run after the current frame; sends the quit notification once.
    void Quit(int exitCode = 0);
    bool IsQuitting() const { return quitting_; }

    // The stage running now (Input between frames), and whether a fixed step is running.
    FrameStage CurrentStage() const { return stage_; }
    bool InFixedStep() const { return inFixedStep_; }

    ServiceRegistry& Services() { return services_; }
    SceneManager& Scenes() { return *scenes_; }

    // Pause and focus notifications (the window or the platform reports them; tests call
    // them). Changes only notify; repeated values are ignored.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }
    Event<bool>& Paused() { return pausedEvent_; }
    Event<bool>& FocusChanged() { return focusEvent_; }
    Event<>& Quitting() { return quittingEvent_; }

    // The clocks every wait reads and the main-thread scheduler; the application makes its
    // scheduler Scheduler::Current() on the constructing thread for its lifetime.
    Clocks& GetClocks() { return *clocks_; }
    Scheduler& GetScheduler() { return *scheduler_; }

    // Time (Time.h reads these through Current()). A frame's delta is capped at
    // MaximumDeltaTime before it reaches the clocks, so one long stall does not jump timers.
    double DeltaTime() const {
        return inFixedStep_ ? options_.fixedDeltaTime : clocks_->DeltaTime();
    }
    double UnscaledDeltaTime() const { return clocks_->UnscaledDeltaTime(); }
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : clocks_->Time(); }
    double UnscaledTime() const { return clocks_->UnscaledTime(); }
    double RealtimeSinceStartup() const { return clocks_->RealTime(); }
    double FixedTime() const { return fixedTime_; }
    double TimeScale() const { return clocks_->TimeScale(); }
    // From the next frame on. Negative values throw OutOfRangeError.
    void SetTimeScale(double scale) { clocks_->SetTimeScale(scale); }
    double FixedDeltaTime() const { return options_.fixedDeltaTime; }
    // Non-positive values throw OutOfRangeError.
    void SetFixedDeltaTime(double step);
    long FrameCount() const { return static_cast<long>(clocks_->FrameCount()); }

private:
    friend class Component;
    friend class GameObject;
    friend class Object;
    friend class SceneManager;
    friend class Scene;
    friend struct ComponentAccess;

    struct Handler {
        int id;
        std::shared_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    struct PendingDestroy {
        std::uint32_t slot, generation;
        double dueTime;  // scaled
    };

    void RunStage(FrameStage stage);
    void RunHandlers(FrameStage stage);
    void StartPending();
    template <class F>
    void ForEachLive(F&& f);
    void CompactLive();
    void ProcessDestroys(bool all);
    void Track(Component* c);    // OnEnable: joins the update list
    void Untrack(Component* c);  // OnDisable
    void QueueStart(Component* c);
    void QueueDestroy(Object* obj, double delay);
    void Broadcast(const std::function<void(Component*)>& fn);

    ApplicationOptions options_;
    ServiceRegistry services_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Handler> handlers_[FrameStageCount];
    int nextHandlerId_ = 1;
    std::vector<Component*> live_;
    bool liveDirty_ = false;
    int iterating_ = 0;
    std::vector<ObjectHandle> pendingStart_;
    std::vector<PendingDestroy> destroys_;
    FrameStage stage_ = FrameStage::Input;
    bool inFixedStep_ = false;
    bool quitting_ = false;
    bool quitNotified_ = false;
    int exitCode_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    Event<bool> pausedEvent_;
    Event<bool> focusEvent_;
    Event<> quittingEvent_;

    std::unique_ptr<Clocks> clocks_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SchedulerScope> schedulerScope_;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    double lastReal_ = -1;
};

}  // namespace Platform
