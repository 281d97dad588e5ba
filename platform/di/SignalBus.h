#pragma once
// SignalBus: typed signals between services that do not call each other.
//
// A signal type is any copyable class; it must be declared (DeclareSignal<T>) before anyone
// subscribes to it or fires it, else InvalidOperationError names the type.
//
// Delivery is synchronous, on the calling thread, in subscription order. Subscribing during a
// fire is safe and the new handler gets the next fire, not the running one; unsubscribing during
// a fire is safe and a handler removed before its turn is not called. An exception from a
// handler is written to the engine console and the other handlers still run.
//
// Child buses (a scene's) have a parent (the project's): a signal declared on the child lives
// there; one declared only on an ancestor is subscribed to and fired on that ancestor, and the
// child removes its own subscriptions there when it is disposed, so a scene's handlers end with
// the scene.
//
// Threads: the bus belongs to the thread that made it. Fire from another thread (a worker
// reading tables) does not touch the bus: it copies the signal and hands the delivery to the
// main-thread post function (by default the Scheduler current when the bus was made), so
// handlers always run on the main thread. Every other call is main-thread only.
//
// Tokens: Subscribe returns a token; Unsubscribe(token) throws InvalidOperationError when the
// token is not subscribed through this bus, TryUnsubscribe just answers false. After Dispose
// (the container's tear-down hook) subscribe, unsubscribe and fire are ignored, so services that
// unsubscribe in their own Dispose hook never fail on a bus that went first.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/di/Hooks.h"
#include "platform/di/TypeId.h"

namespace Platform {

struct SignalToken {
    std::uint64_t id = 0;
    TypeId signal;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const SignalToken& a, const SignalToken& b) { return a.id == b.id; }
};

class SignalBus : public IDisposableHook {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit SignalBus(std::shared_ptr<SignalBus> parent = nullptr);
    ~SignalBus() override;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    const std::shared_ptr<SignalBus>& Parent() const { return parent_; }

    // Declaring a signal twice on the same bus is harmless.
    template <class T>
    void DeclareSignal() {
        static_assert(std::is_copy_constructible_v<T>, "signals are copied to reach workers");
        Declare(TypeIdOf<T>(), [] { return std::unique_ptr<SlotsBase>(new Slots<T>()); });
    }
    // Declared here or on an ancestor.
    template <class T>
    bool IsDeclared() const {
        return Owner(TypeIdOf<T>()) != nullptr;
    }

    // fn(const T&) or fn().
    template <class T, class F>
    SignalToken Subscribe(F&& fn) {
        if (disposed_) return SignalToken{};
        std::function<void(const T&)> handler;
        if constexpr (std::is_invocable_v<F&, const T&>) {
            handler = std::forward<F>(fn);
        } else {
            static_assert(std::is_invocable_v<F&>, "a handler takes (const T&) or nothing");
            handler = [f = std::forward<F>(fn)](const T&) mutable { f(); };
        }
        SignalBus& owner = OwnerOrThrow(TypeIdOf<T>(), "subscribe to");
        if (owner.disposed_) return SignalToken{};
        SignalToken token = owner.AddHandler<T>(std::move(handler));
        if (&owner != this) forwarded_.push_back(Forward{token, &owner});
        return token;
    }

    void Unsubscribe(SignalToken token);
    bool TryUnsubscribe(SignalToken token);

    template <class T>
    void Fire(const T& signal) {
        if (std::this_thread::get_id() != thread_) {
            PostFromWorker([signal](SignalBus& bus) { bus.Fire<T>(signal); }, TypeIdOf<T>());
            return;
        }
        if (disposed_) return;
        SignalBus& owner = OwnerOrThrow(TypeIdOf<T>(), "fire");
        owner.Deliver<T>(signal);
    }
    template <class T>
    void Fire() {
        Fire<T>(T{});
    }

    // Handlers of T on the bus that declares it (removed ones not counted).
    template <class T>
    std::size_t SubscriberCount() const;

    // Where Fire from another thread sends the delivery. Set on the main thread before workers
    // start.
    void SetMainThreadPost(Post post) { post_ = std::move(post); }

    // Removes this bus's subscriptions here and on its ancestors; later calls are ignored.
    void Dispose() override;
    bool IsDisposed() const { return disposed_; }

private:
    struct SlotsBase {
        virtual ~SlotsBase() = default;
        virtual bool Remove(std::uint64_t id, bool firing) = 0;
        virtual void Compact() = 0;
        virtual std::size_t Count() const = 0;
        virtual void MarkAllDead() = 0;
        int firing = 0;
        bool dirty = false;
    };
    template <class T>
    struct Slots : SlotsBase {
        struct Entry {
            std::uint64_t id;
            bool live;
            std::function<void(const T&)> fn;
        };
        // unique_ptr: a handler being called stays put when the vector grows under it.
        std::vector<std::unique_ptr<Entry>> entries;

        bool Remove(std::uint64_t id, bool deferred) override {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                Entry& e = *entries[i];
                if (e.id != id || !e.live) continue;
                e.live = false;
                if (deferred) {
                    dirty = true;
                } else {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
            return false;
        }
        void Compact() override {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->live; });
            dirty = false;
        }
        void MarkAllDead() override {
            for (auto& e : entries) e->live = false;
            dirty = true;
        }
        std::size_t Count() const override {
            std::size_t n = 0;
            for (const auto& e : entries) n += e->live ? 1 : 0;
            return n;
        }
    };
    struct Forward {
        SignalToken token;
        SignalBus* owner;
    };

    void Declare(TypeId signal, std::unique_ptr<SlotsBase> (*make)());
    SlotsBase* Local(TypeId signal) const {
        const std::uint32_t index = signal.Index();
        return index < slots_.size() ? slots_[index].get() : nullptr;
    }
    const SignalBus* Owner(TypeId signal) const;
    SignalBus& OwnerOrThrow(TypeId signal, const char* action);
    void PostFromWorker(std::function<void(SignalBus&)> deliver, TypeId signal);
    static std::uint64_t NextId();

    template <class T>
    SignalToken AddHandler(std::function<void(const T&)> handler) {
        auto& slots = static_cast<Slots<T>&>(*Local(TypeIdOf<T>()));
        const std::uint64_t id = NextId();
        using Entry = typename Slots<T>::Entry;
        slots.entries.push_back(std::unique_ptr<Entry>(new Entry{id, true, std::move(handler)}));
        return SignalToken{id, TypeIdOf<T>()};
    }

    template <class T>
    void Deliver(const T& signal) {
        auto& slots = static_cast<Slots<T>&>(*Local(TypeIdOf<T>()));
        // Handlers added during this fire sit past `count` and wait for the next one.
        const std::size_t count = slots.entries.size();
        ++slots.firing;
        struct Done {
            SlotsBase& slots;
            ~Done() {
                if (--slots.firing == 0 && slots.dirty) slots.Compact();
            }
        } done{slots};
        for (std::size_t i = 0; i < count && !disposed_; ++i) {
            auto* entry = slots.entries[i].get();
            if (!entry->live) continue;
            try {
                entry->fn(signal);
            } catch (const std::exception& e) {
                ReportHandlerFailure(TypeIdOf<T>(), e.what());
            } catch (...) {
                ReportHandlerFailure(TypeIdOf<T>(), "unknown exception");
            }
        }
    }
    static void ReportHandlerFailure(TypeId signal, const char* what);

    std::shared_ptr<SignalBus> parent_;
    std::thread::id thread_;
    // Points to this bus until it is destroyed; deliveries posted from workers check it.
    std::shared_ptr<SignalBus*> self_;
    Post post_;
    bool disposed_ = false;
    // Indexed by signal TypeId; null where not declared here.
    std::vector<std::unique_ptr<SlotsBase>> slots_;
    // Subscriptions this bus made on an ancestor's signals.
    std::vector<Forward> forwarded_;
};

template <class T>
std::size_t SignalBus::SubscriberCount() const {
    const SignalBus* owner = Owner(TypeIdOf<T>());
    return owner ? owner->Local(TypeIdOf<T>())->Count() : 0;
}

}  // namespace Platform
