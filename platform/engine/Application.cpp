/*
 * Drives the engine's main loop and owns the clocks, scheduler and scenes it steps. Run or
 * RunFrames calls RunFrame, which advances the clocks, lets the scene manager work, then runs
 * Input, as many fixed steps as the accumulated time covers, and the remaining stages once each.
 * RunStage combines component callbacks, registered handlers and scheduler work for a stage.
 * Components sit in live_, where removal leaves a null hole that is closed only while no pass is
 * running. Starts and destroys are queued and looked up again when handled, so an object that
 * vanished meanwhile is skipped.
 */
#include "platform/engine/Application.h"

#include <chrono>
#include <thread>

#include "platform/core/Console.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Platform {

namespace {
Application* current = nullptr;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

const char* ToString(FrameStage stage) {
    switch (stage) {
        case FrameStage::Input:
            return "Input";
        case FrameStage::FixedPhysics:
            return "FixedPhysics";
        case FrameStage::FixedCallbacks:
            return "FixedCallbacks";
        case FrameStage::FixedHooks:
            return "FixedHooks";
        case FrameStage::Tick:
            return "Tick";
        case FrameStage::Update:
            return "Update";
        case FrameStage::Tasks:
            return "Tasks";
        case FrameStage::Tweens:
            return "Tweens";
        case FrameStage::LateUpdate:
            return "LateUpdate";
        case FrameStage::LateTick:
            return "LateTick";
        case FrameStage::Render:
            return "Render";
        case FrameStage::EndOfFrame:
            return "EndOfFrame";
        case FrameStage::DeferredDestroy:
            return "DeferredDestroy";
    }
    return "?";
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    // The checks come before `current` is set, so refused options do not leave a dangling global.
    if (current) throw InvalidOperationError("An Application is already running");
    if (options_.fixedDeltaTime <= 0) throw OutOfRangeError("fixedDeltaTime must be positive");
    if (options_.virtualFrameRate <= 0) throw OutOfRangeError("virtualFrameRate must be positive");
    current = this;
    clocks_ = std::make_unique<Clocks>();
    scheduler_ = std::make_unique<Scheduler>(*clocks_);
    schedulerScope_ = std::make_unique<SchedulerScope>(*scheduler_);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Application::~Application() {
    // Run sets this flag when it ends; an application stepped only through RunFrame gets its quit
    // notification here instead.
    if (!quitNotified_) {
        quitNotified_ = true;
        Broadcast([](Component* c) { c->OnApplicationQuit(); });
        try {
            quittingEvent_.Invoke();
        } catch (const std::exception& e) {
            Console::Exception(std::string("quit listener: ") + e.what());
        }
    }
    destroys_.clear();
    scenes_->Shutdown();
    // Pending waits unwind while the subsystems still exist; then the subsystems go, and what
    // their sources cancel unwinds in a second drain, so no awaiter is left suspended.
    scheduler_->Stop();
    services_.Clear();
    scheduler_->Stop();
    schedulerScope_.reset();
    scheduler_.reset();
    scenes_.reset();
    // Cleared last, so code running during the tear-down still finds the application through
    // Current().
    current = nullptr;
}

Application* Application::Current() {
    return current;
}

int Application::AddStageHandler(FrameStage stage, std::function<void()> handler) {
    int id = nextHandlerId_++;
    handlers_[static_cast<int>(stage)].push_back(
        {id, std::make_shared<std::function<void()>>(std::move(handler))});
    return id;
}

bool Application::RemoveStageHandler(int id) {
    for (auto& list : handlers_)
        for (auto& h : list)
            if (h.id == id && !h.removed) {
                // Only marked: RunHandlers may be indexing this list, and it erases marked entries
                // after its loop.
                h.removed = true;
                return true;
            }
    return false;
}

void Application::RunHandlers(FrameStage stage) {
    auto& list = handlers_[static_cast<int>(stage)];
    // Handlers added during the loop wait for the stage's next run.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].removed) continue;
        auto fn = list[i].fn;  // shared: the list may grow while it runs
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Console::Exception(std::string("frame stage ") + ToString(stage) + ": " + e.what());
        }
    }
    std::erase_if(list, [](const Handler& h) { return h.removed; });
}

void Application::Track(Component* c) {
    // The holes removals leave are closed before the list would grow, and after each pass over
    // it: closing them on every removal made taking a tree of k components down cost k passes
    // over every live component.
    if (liveDirty_ && iterating_ == 0 && live_.size() == live_.capacity()) CompactLive();
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
}

void Application::Untrack(Component* c) {
    if (c->liveIndex_ < 0) return;
    live_[c->liveIndex_] = nullptr;
    c->liveIndex_ = -1;
    liveDirty_ = true;
}

// Shifts the survivors down and renews their indices: [A, null, B] becomes [A, B] and B's
// liveIndex_ goes from 2 to 1. It must not run during a pass, whose loop position would then skip
// components.
void Application::CompactLive() {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r)
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<int>(w);
            live_[w++] = c;
        }
    live_.resize(w);
    liveDirty_ = false;
}

template <class F>
void Application::ForEachLive(F&& f) {
    ++iterating_;
    // Components tracked during the pass sit beyond n and wait for the next one.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) f(c);
    }
    if (--iterating_ == 0 && liveDirty_) CompactLive();
}

// Unlike ForEachLive, this also reaches components that have not started.
void Application::Broadcast(const std::function<void(Component*)>& fn) {
    ++iterating_;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i])
            Detail::SafeCall(c, "application notification", [&] { fn(c); });
    if (--iterating_ == 0 && liveDirty_) CompactLive();
}

void Application::QueueStart(Component* c) {
    if (c->pendingStart_) return;
    c->pendingStart_ = true;
    // A handle, not a pointer: the component may be destroyed before its start comes up.
    pendingStart_.push_back(c->GetHandle());
}

void Application::StartPending() {
    // A Start that queues further components has them started in this same call.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (const ObjectHandle& h : batch) {
            auto* c = static_cast<Component*>(h.Get());
            if (!c) continue;
            // Cleared even when the component is not started below, so it can be queued again.
            c->pendingStart_ = false;
            if (c->enabledCalled_ && !c->started_) {
                c->started_ = true;
                Detail::SafeCall(c, "Start", [c] { c->Start(); });
            }
        }
    }
}

void Application::QueueDestroy(Object* obj, double delay) {
    destroys_.push_back({obj->slot_, obj->GetHandle().generation, clocks_->Time() + delay});
}

// Sixty-four rounds bound a chain of OnDestroy callbacks that keep requesting more; what remains
// stays queued for a later pass.
void Application::ProcessDestroys(bool all) {
    // Destroys requested by OnDestroy callbacks are handled in the same pass.
    for (int guard = 0; guard < 64 && !destroys_.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        const double now = clocks_->Time();
        // An entry queued at time 2.0 with delay 0.5 falls due at 2.5, with a tolerance of 1e-6
        // for rounding; `all` ignores the time.
        for (auto& d : destroys_) (all || d.dueTime <= now + 1e-6 ? due : later).push_back(d);
        if (due.empty()) return;
        // Put back before anything is destroyed, so requests made by callbacks are appended rather
        // than overwritten.
        destroys_ = std::move(later);
        for (auto& d : due) {
            Object* o = Detail::ResolveSlot(d.slot, d.generation);
            if (auto* go = dynamic_cast<GameObject*>(o))
                ComponentAccess::DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                ComponentAccess::DestroyNow(c);
        }
    }
}

void Application::RunStage(FrameStage stage) {
    stage_ = stage;
    switch (stage) {
        case FrameStage::FixedHooks:
            // Starting comes first because ForEachLive skips components that have not started.
            StartPending();
            ForEachLive([](Component* c) {
                Detail::SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
            });
            RunHandlers(stage);
            scheduler_->RunFixedStep();
            break;
        case FrameStage::Update:
            StartPending();
            ForEachLive([](Component* c) { Detail::SafeCall(c, "Update", [c] { c->Update(); }); });
            RunHandlers(stage);
            break;
        case FrameStage::Tasks:
            scheduler_->RunUpdate();
            RunHandlers(stage);
            break;
        case FrameStage::EndOfFrame:
            RunHandlers(stage);
            scheduler_->RunEndOfFrame();
            break;
        case FrameStage::LateUpdate:
            // No StartPending here: a component queued during Update gets no LateUpdate until a
            // later StartPending has started it.
            ForEachLive(
                [](Component* c) { Detail::SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); }); });
            RunHandlers(stage);
            break;
        case FrameStage::DeferredDestroy:
            ProcessDestroys(false);
            RunHandlers(stage);
            break;
        default:
            RunHandlers(stage);
            break;
    }
}

void Application::RunFrame() {
    if (options_.headless) {
        RunFrame(1.0 / options_.virtualFrameRate);
        return;
    }
    double now = clocks_->RealTime();
    // With no earlier frame to measure from, a nominal delta is used: 1/30 s for a target of 30,
    // 1/60 s when no target is set.
    double dt = lastReal_ < 0
                    ? 1.0 / (options_.targetFrameRate > 0 ? options_.targetFrameRate : 60.0)
                    : now - lastReal_;
    lastReal_ = now;
    RunFrame(dt);
}

void Application::RunFrame(double unscaledDelta) {
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;  // also NaN
    // The cap keeps a long stall from turning into a burst of fixed steps.
    clocks_->BeginFrame(std::min(unscaledDelta, options_.maximumDeltaTime));

    scenes_->Process();
    RunStage(FrameStage::Input);

    fixedAccumulator_ += clocks_->DeltaTime();
    // Read once, so a SetFixedDeltaTime call made inside a step takes effect in the next frame.
    const double step = options_.fixedDeltaTime;
    // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 carries over; the 1e-9 lets
    // a step through that rounding left slightly short.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        fixedTime_ += step;
        inFixedStep_ = true;
        RunStage(FrameStage::FixedPhysics);
        RunStage(FrameStage::FixedCallbacks);
        RunStage(FrameStage::FixedHooks);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // DeferredDestroy is last, so objects queued for destruction still go through the frame's
    // other stages.
    for (FrameStage s : {FrameStage::Tick, FrameStage::Update, FrameStage::Tasks,
                         FrameStage::Tweens, FrameStage::LateUpdate, FrameStage::LateTick,
                         FrameStage::Render, FrameStage::EndOfFrame, FrameStage::DeferredDestroy})
        RunStage(s);
    stage_ = FrameStage::Input;
}

void Application::RunFrames(long count) {
    for (long i = 0; i < count && !quitting_; ++i) RunFrame();
}

int Application::Run(long maxFrames) {
    const double period =
        !options_.headless && options_.targetFrameRate > 0 ? 1.0 / options_.targetFrameRate : 0;
    double next = Now();
    for (long f = 0; !quitting_ && (maxFrames < 0 || f < maxFrames); ++f) {
        RunFrame();
        if (period > 0) {
            // Deadlines advance by whole periods, so with a 0.02 s period waking at 0.022 still
            // leaves the next deadline at 0.04 and oversleeping does not add up.
            next += period;
            double wait = next - Now();
            // A frame that overran restarts the schedule from now, instead of rushing later frames
            // to catch up.
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            else
                next = Now();
        }
    }
    if (!quitNotified_) {
        quitNotified_ = true;
        Broadcast([](Component* c) { c->OnApplicationQuit(); });
        try {
            quittingEvent_.Invoke();
        } catch (const std::exception& e) {
            Console::Exception(std::string("quit listener: ") + e.what());
        }
    }
    return exitCode_;
}

void Application::Quit(int exitCode) {
    exitCode_ = exitCode;
    quitting_ = true;
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Changed before anyone is told, so a callback that sets the same value again returns at the
    // check above.
    paused_ = paused;
    Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
    pausedEvent_.Invoke(paused);
}

void Application::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Broadcast([focused](Component* c) { c->OnApplicationFocus(focused); });
    focusEvent_.Invoke(focused);
}

void Application::SetFixedDeltaTime(double step) {
    // Written as a negation so that NaN is refused too.
    if (!(step > 0)) throw OutOfRangeError("Fixed delta time must be positive");
    options_.fixedDeltaTime = step;
}

}  // namespace Platform
