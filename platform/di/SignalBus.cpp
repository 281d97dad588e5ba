/*
 * Keeps handler slots per declared signal and routes each call to the nearest bus up the parent
 * chain that declares it. Subscriptions that land on an ancestor are also noted in forwarded_,
 * which lets TryUnsubscribe and Dispose take them back from there. Removal during a fire only
 * marks entries dead; the last running Deliver erases them. A fire from another thread becomes a
 * closure handed to post_ and runs on the bus only if self_ still points to it.
 */
#include "platform/di/SignalBus.h"

#include <algorithm>
#include <atomic>

#include "platform/async/Scheduler.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {

SignalBus::SignalBus(std::shared_ptr<SignalBus> parent)
    : parent_(std::move(parent)),
      thread_(std::this_thread::get_id()),
      self_(std::make_shared<SignalBus*>(this)) {
    if (Scheduler* scheduler = Scheduler::Current()) {
        // The queue, not the scheduler: it outlives a stopped scheduler and refuses late posts.
        std::shared_ptr<Detail::MainQueue> queue = scheduler->Queue();
        post_ = [queue](std::function<void()> work) {
            if (!queue->Post(std::move(work)))
                Console::Warning("A signal fired from a worker was dropped: the main loop stopped");
        };
    }
}

// Clearing *self_ turns deliveries still queued from workers into no-ops; each holds the shared
// cell, so it can look after the bus is gone.
SignalBus::~SignalBus() {
    *self_ = nullptr;
    Dispose();
}

// One counter serves all buses, so a token from one never matches a handler on another. It starts
// at 1 because id 0 means an empty token.
std::uint64_t SignalBus::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void SignalBus::Declare(TypeId signal, std::unique_ptr<SlotsBase> (*make)()) {
    if (disposed_) return;
    const std::uint32_t index = signal.Index();
    if (slots_.size() <= index) slots_.resize(index + 1);
    // A repeated declaration keeps the existing slots and their handlers.
    if (!slots_[index]) slots_[index] = make();
}

const SignalBus* SignalBus::Owner(TypeId signal) const {
    for (const SignalBus* bus = this; bus; bus = bus->parent_.get())
        if (bus->Local(signal)) return bus;
    return nullptr;
}

SignalBus& SignalBus::OwnerOrThrow(TypeId signal, const char* action) {
    const SignalBus* owner = Owner(signal);
    if (!owner)
        throw InvalidOperationError(std::string("Cannot ") + action + " signal '" +
                                    TypeName(signal) + "': it is not declared");
    return const_cast<SignalBus&>(*owner);
}

void SignalBus::Unsubscribe(SignalToken token) {
    if (disposed_) return;
    if (!TryUnsubscribe(token))
        throw InvalidOperationError("Cannot unsubscribe from signal '" +
                                    (token.signal ? TypeName(token.signal) : std::string("?")) +
                                    "': the token is not subscribed on this bus");
}

bool SignalBus::TryUnsubscribe(SignalToken token) {
    if (disposed_ || !token || !token.signal) return false;
    if (SlotsBase* slots = Local(token.signal))
        if (slots->Remove(token.id, slots->firing > 0)) return true;
    // Only tokens obtained through this bus are listed here, so one subscribed directly on the
    // parent is refused.
    auto it = std::find_if(forwarded_.begin(), forwarded_.end(),
                           [&](const Forward& f) { return f.token.id == token.id; });
    if (it == forwarded_.end()) return false;
    // Read before the erase, which invalidates `it`.
    SignalBus* owner = it->owner;
    forwarded_.erase(it);
    return owner->TryUnsubscribe(token);
}

void SignalBus::PostFromWorker(std::function<void(SignalBus&)> deliver, TypeId signal) {
    if (!post_)
        throw InvalidOperationError("Signal '" + TypeName(signal) +
                                    "' fired from another thread, but the bus has no main-thread "
                                    "post");
    std::shared_ptr<SignalBus*> self = self_;
    post_([self, deliver = std::move(deliver)] {
        SignalBus* bus = *self;
        if (!bus) return;
        try {
            deliver(*bus);
        } catch (const std::exception& e) {
            // Nobody is waiting on the worker for this; say it on the console.
            Console::Exception(std::string("Signal fired from a worker failed: ") + e.what());
        }
    });
}

void SignalBus::ReportHandlerFailure(TypeId signal, const char* what) {
    Console::Exception("A handler of signal '" + TypeName(signal) + "' failed: " + what);
}

void SignalBus::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const Forward& f : forwarded_) f.owner->TryUnsubscribe(f.token);
    forwarded_.clear();
    // Keep the slot objects: a fire may be running on them right now.
    for (auto& slots : slots_) {
        if (!slots) continue;
        slots->MarkAllDead();
        // While a fire runs, the entries stay and the dirty flag makes Deliver compact them when
        // it unwinds.
        if (slots->firing == 0) slots->Compact();
    }
}

}  // namespace Platform
