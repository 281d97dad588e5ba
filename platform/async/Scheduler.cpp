/*
 * Resumes coroutines and runs posted functions in passes on the thread that drives the frame.
 * Other threads reach it only through the mutex-guarded queue, while the three wait lists have no
 * lock. Each pass first moves its list aside and then works through that snapshot, so resumed code
 * can add waits freely. Sequence numbers from the queue's single counter let posted work and waits
 * be merged into one order. Stop repeats this as a drain that cancels instead of checking what is
 * due.
 */
#include "platform/async/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {

namespace {

thread_local Scheduler* tlsCurrent = nullptr;

// Sub-microsecond slack so that summed frame deltas (0.1 ten times) reach a 1 s wait on time.
constexpr double kTimeEpsilon = 1e-9;

void RunPosted(std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Console::Exception(std::string("Posted work failed: ") + e.what());
    } catch (...) {
        Console::Exception("Posted work failed with an unknown exception");
    }
}

// Rejects a pass started from inside another pass, for example by a resumed coroutine calling
// RunUpdate. The destructor clears the flag even when a pass ends by an exception.
class RunningGuard {
public:
    explicit RunningGuard(bool& running) : running_(running) {
        if (running_) throw InvalidOperationError("The scheduler is already running a pass");
        running_ = true;
    }
    ~RunningGuard() { running_ = false; }

private:
    bool& running_;
};

}  // namespace

namespace Detail {

bool MainQueue::Post(std::function<void()> work) {
    // Notified under the lock so that no poster touches the queue after the main thread can
    // see the item (and maybe drop the last reference to the queue).
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    // The number is taken while the lock is held, so items_ stays sorted by sequence, which the
    // merge in RunUpdate relies on.
    items_.push_back({NextSequence(), std::move(work)});
    posted_.notify_all();
    return true;
}

std::vector<MainQueue::Item> MainQueue::TakeAll() {
    std::vector<Item> items;
    std::lock_guard lock(mutex_);
    items.swap(items_);
    return items;
}

bool MainQueue::WaitForItems(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Close also ends the wait, so the second test makes a closed, empty queue report false.
    return posted_.wait_for(lock, timeout, [this] { return !items_.empty() || closed_; }) &&
           !items_.empty();
}

bool MainQueue::HasItems() {
    std::lock_guard lock(mutex_);
    return !items_.empty();
}

void MainQueue::Close() {
    // Declared outside the locked block so that the dropped functions, and whatever they captured,
    // are destroyed after the mutex is released; a destructor that posts would otherwise deadlock.
    std::vector<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
    }
    posted_.notify_all();
    if (!dropped.empty()) {
        Console::Warning("Work posted to a stopped scheduler was dropped (" +
                         std::to_string(dropped.size()) + " items)");
    }
}

void ResumeWait(const std::shared_ptr<WaitNode>& node) {
    // Set before resuming because the passes, Stop and PendingWaitCount all use it to skip a node,
    // and a coroutine must not be resumed twice for one wait.
    node->done = true;
    node->registration.Dispose();
    node->handle.resume();
}

}  // namespace Detail

Scheduler::Scheduler(Clocks& clocks)
    : clocks_(clocks), queue_(std::make_shared<Detail::MainQueue>(this)) {}

Scheduler::~Scheduler() {
    Stop();
    queue_->Close();
    if (tlsCurrent == this) tlsCurrent = nullptr;
}

Scheduler* Scheduler::Current() {
    return tlsCurrent;
}

void Scheduler::Post(std::function<void()> fn) {
    if (!fn) throw ArgumentMissingError("Post needs a function");
    if (!queue_->Post(std::move(fn))) {
        Console::Warning("Work posted to a stopped scheduler was dropped");
    }
}

bool Scheduler::IsDue(const Detail::WaitNode& node) const {
    using Kind = Detail::WaitNode::Kind;
    switch (node.kind) {
        case Kind::Frame:
            // At or past the due frame counts, so a wait that was not looked at on its exact frame
            // still ends.
            return clocks_.FrameCount() >= node.dueFrame;
        case Kind::Time:
            return clocks_.Now(node.clock) + kTimeEpsilon >= node.dueTime;
        case Kind::Predicate:
            return node.predicate() == node.predicateWanted;
        case Kind::FixedStep:
        case Kind::EndOfFrame:
        case Kind::Yield:
            return true;
    }
    return true;
}

void Scheduler::RunUpdate() {
    RunningGuard guard(running_);
    auto posted = queue_->TakeAll();
    // Waits added by resumed code go to the emptied member list, which keeps this vector's
    // iterators and references valid during the loop.
    auto waits = std::move(updateWaits_);
    updateWaits_.clear();

    std::vector<std::shared_ptr<Detail::WaitNode>> waiting;
    std::size_t p = 0;
    std::size_t w = 0;
    while (p < posted.size() || w < waits.size()) {
        // Merges two sorted lists by taking the smaller sequence: posted items 3 and 7 with a wait
        // 5 run as 3, 5, 7. Once one list is used up, the rest of the other follows.
        if (w == waits.size() || (p < posted.size() && posted[p].sequence < waits[w]->sequence)) {
            RunPosted(posted[p++].work);
            continue;
        }
        const auto& node = waits[w++];
        if (node->done) continue;
        bool due = true;
        try {
            due = IsDue(*node);
        } catch (...) {
            // A predicate that throws leaves due at true, so the wait is resumed now with the
            // error stored in its node instead of the exception leaving the pass.
            node->error = std::current_exception();
        }
        if (due) {
            Detail::ResumeWait(node);
        } else {
            waiting.push_back(node);
        }
    }
    // Waits started during the pass have later sequence numbers: keep the list in start order.
    for (auto& node : updateWaits_) waiting.push_back(std::move(node));
    // Nodes that were not due come first, followed by those added during the pass, so the next
    // merge again sees ascending sequences.
    updateWaits_ = std::move(waiting);
}

void Scheduler::RunStage(std::vector<std::shared_ptr<Detail::WaitNode>>& list) {
    RunningGuard guard(running_);
    auto waits = std::move(list);
    list.clear();
    for (const auto& node : waits) {
        // No due check is made here: being in the list when the stage starts is enough. Nodes
        // already done are dropped along with the snapshot.
        if (!node->done) Detail::ResumeWait(node);
    }
}

void Scheduler::RunFixedStep() {
    RunStage(fixedWaits_);
}

void Scheduler::RunEndOfFrame() {
    RunStage(endOfFrameWaits_);
}

bool Scheduler::WaitForPosted(std::chrono::milliseconds timeout) {
    return queue_->WaitForItems(timeout);
}

std::size_t Scheduler::PendingWaitCount() const {
    auto count = [](const auto& list) {
        return static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(), [](const auto& node) { return !node->done; }));
    };
    return count(updateWaits_) + count(fixedWaits_) + count(endOfFrameWaits_);
}

void Scheduler::AddWait(std::shared_ptr<Detail::WaitNode> node) {
    using Kind = Detail::WaitNode::Kind;
    switch (node->kind) {
        case Kind::FixedStep:
            fixedWaits_.push_back(std::move(node));
            break;
        case Kind::EndOfFrame:
            endOfFrameWaits_.push_back(std::move(node));
            break;
        default:
            updateWaits_.push_back(std::move(node));
            break;
    }
}

void Scheduler::Stop() {
    stopping_ = true;
    Scheduler* previous = tlsCurrent;
    // Code that unwinds during the drain must find this scheduler as current, even if Stop is
    // called outside a SchedulerScope.
    tlsCurrent = this;
    // Unwinding coroutines may post or (failing at once) wait again; a few rounds settle it.
    constexpr int kMaxRounds = 1000;
    for (int round = 0; round < kMaxRounds; ++round) {
        auto posted = queue_->TakeAll();
        std::vector<std::shared_ptr<Detail::WaitNode>> waits;
        for (auto* list : {&updateWaits_, &fixedWaits_, &endOfFrameWaits_}) {
            for (auto& node : *list) waits.push_back(std::move(node));
            list->clear();
        }
        // A round with neither posted work nor waits means the previous round produced nothing
        // new, so the drain is complete.
        if (posted.empty() && waits.empty()) break;
        // The waits were collected list by list, so sorting restores start order across the three
        // kinds.
        std::sort(waits.begin(), waits.end(),
                  [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
        for (auto& item : posted) RunPosted(item.work);
        for (const auto& node : waits) {
            if (node->done) continue;
            node->canceled = true;
            Detail::ResumeWait(node);
        }
    }
    // If this scheduler was already current, the thread is left with none; another scheduler that
    // was current is put back.
    tlsCurrent = previous == this ? nullptr : previous;
}

SchedulerScope::SchedulerScope(Scheduler& scheduler) : previous_(tlsCurrent) {
    tlsCurrent = &scheduler;
}

SchedulerScope::~SchedulerScope() {
    tlsCurrent = previous_;
}

}  // namespace Platform
