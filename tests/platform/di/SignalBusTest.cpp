/*
 * Exercises a typed signal bus: a signal type is declared, handlers subscribe to it and get a
 * token back, and a fire calls them in subscription order. Later tests cover changing the handler
 * list or disposing the bus from inside a handler, handlers that throw, and child buses that pass
 * signals they do not declare up to their parent. A fire from a worker thread is queued on the
 * scheduler that was current when the bus was made, and runs on its next update. The last test
 * ties a bus's subscriptions to the life of its container.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/Clocks.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"

using namespace Platform;

namespace {

// The default value allows a fire with no argument, which several tests use when the payload does
// not matter.
struct ScoreSignal {
    int value = 0;
};
struct QuitSignal {};
// Kept out of every DeclareSignal call, so its name can be looked for in the error text.
struct NeverDeclared {};

}  // namespace

TEST(SignalBus, DeliversInSubscriptionOrderAndTokensUnsubscribe) {
    SignalBus bus;
    bus.DeclareSignal<ScoreSignal>();
    bus.DeclareSignal<ScoreSignal>();  // again: harmless
    bus.DeclareSignal<QuitSignal>();
    std::vector<std::string> got;
    auto a = bus.Subscribe<ScoreSignal>(
        [&](const ScoreSignal& s) { got.push_back("a" + std::to_string(s.value)); });
    // A handler may leave out the signal parameter when it does not need the payload.
    auto b = bus.Subscribe<ScoreSignal>([&] { got.push_back("b"); });
    bus.Subscribe<ScoreSignal>(
        [&](const ScoreSignal& s) { got.push_back("c" + std::to_string(s.value)); });
    bus.Subscribe<QuitSignal>([&] { got.push_back("quit"); });

    bus.Fire(ScoreSignal{7});
    bus.Fire<QuitSignal>();
    EXPECT_EQ(got, (std::vector<std::string>{"a7", "b", "c7", "quit"}));

    got.clear();
    bus.Unsubscribe(b);
    // The token is spent after the first removal: TryUnsubscribe reports that with false,
    // Unsubscribe with an exception.
    EXPECT_FALSE(bus.TryUnsubscribe(b));
    EXPECT_THROW(bus.Unsubscribe(b), InvalidOperationError);
    EXPECT_TRUE(bus.TryUnsubscribe(a));
    bus.Fire(ScoreSignal{1});
    EXPECT_EQ(got, (std::vector<std::string>{"c1"}));
    EXPECT_EQ(bus.SubscriberCount<ScoreSignal>(), 1u);
}

TEST(SignalBus, UndeclaredSignalsAreClearErrors) {
    SignalBus bus;
    // Each call runs in its own try block, so an error from Fire cannot hide a missing one from
    // Subscribe.
    for (auto call : std::vector<std::function<void()>>{
             [&] { bus.Fire<NeverDeclared>(); },
             [&] { bus.Subscribe<NeverDeclared>([] {}); },
         }) {
        try {
            call();
            ADD_FAILURE() << "expected an error";
        } catch (const InvalidOperationError& e) {
            EXPECT_NE(std::string(e.what()).find("NeverDeclared"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("not declared"), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(bus.IsDeclared<NeverDeclared>());
}

TEST(SignalBus, SubscribeAndUnsubscribeDuringAFireAreSafe) {
    SignalBus bus;
    bus.DeclareSignal<ScoreSignal>();
    std::vector<std::string> got;
    // Declared ahead of the handlers, which capture them by reference and read them only when a
    // fire runs, after both have been assigned.
    SignalToken later, self;
    int depth = 0;
    bus.Subscribe<ScoreSignal>([&](const ScoreSignal& s) {
        got.push_back("first" + std::to_string(s.value));
        // Only the outer fire passes 1. The nested one carries 101, so the 20 handlers are added
        // once and "later" is removed once.
        if (s.value == 1) {
            // Many new handlers: the list grows under the running fire.
            for (int i = 0; i < 20; ++i)
                bus.Subscribe<ScoreSignal>([&, i] {
                    // All 20 handlers are called, but one log entry is enough to show that the
                    // group was reached. The index is captured by value because the loop variable
                    // is gone by then.
                    if (i == 0) got.push_back("new");
                });
            bus.Unsubscribe(later);
        }
    });
    self = bus.Subscribe<ScoreSignal>([&](const ScoreSignal& s) {
        got.push_back("self" + std::to_string(s.value));
        // Removing itself before the nested fire keeps this handler out of it, which is why the
        // log has no "self101".
        bus.Unsubscribe(self);
        if (depth++ == 0) bus.Fire(ScoreSignal{s.value + 100});  // nested fire
    });
    later = bus.Subscribe<ScoreSignal>([&] { got.push_back("later"); });

    bus.Fire(ScoreSignal{1});
    // "later" was removed before its turn; the new handlers missed the fire that was running
    // when they subscribed, but the nested fire, begun after, reached them.
    EXPECT_EQ(got, (std::vector<std::string>{"first1", "self1", "first101", "new"}));
    got.clear();
    bus.Fire(ScoreSignal{2});
    EXPECT_EQ(got, (std::vector<std::string>{"first2", "new"}));
    // The first handler plus the 20 added ones remain; "self" and "later" are gone.
    EXPECT_EQ(bus.SubscriberCount<ScoreSignal>(), 21u);
}

TEST(SignalBus, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    ConsoleCapture console;
    SignalBus bus;
    bus.DeclareSignal<ScoreSignal>();
    int after = 0;
    // Subscribed first, so the counter below can reach 1 only if the fire carries on past the
    // exception.
    bus.Subscribe<ScoreSignal>([] { throw FormatError("broken handler"); });
    bus.Subscribe<ScoreSignal>([&] { ++after; });
    bus.Fire<ScoreSignal>();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(console.Contains("broken handler"));
    // The log entry has to name the signal type as well as the exception text, so the failing
    // handler can be traced.
    EXPECT_TRUE(console.Contains("ScoreSignal"));
}

TEST(SignalBus, DisposeDuringAFireStopsDeliveryWithoutFreeingTheRunningHandler) {
    SignalBus bus;
    bus.DeclareSignal<ScoreSignal>();
    int calls = 0;
    bus.Subscribe<ScoreSignal>([&] {
        ++calls;
        // The bus drops its handlers while this one is still on the call stack. The second handler
        // is then skipped, leaving the count at 1.
        bus.Dispose();
    });
    bus.Subscribe<ScoreSignal>([&] { ++calls; });
    bus.Fire<ScoreSignal>();
    EXPECT_EQ(calls, 1);
    // Later calls are ignored, so tear-down code that unsubscribes late cannot fail.
    bus.Fire<ScoreSignal>();
    // This token did not come from Subscribe. On a disposed bus the call returns quietly, whereas
    // a live bus throws for a token it has already removed.
    bus.Unsubscribe(SignalToken{12345, TypeIdOf<ScoreSignal>()});
    // A disposed bus hands back an empty token, which converts to false.
    EXPECT_FALSE(bus.Subscribe<ScoreSignal>([] {}));
    EXPECT_EQ(calls, 1);
}

TEST(SignalBus, ChildBusOwnsItsSignalsAndDropsItsSubscriptionsOnTheParent) {
    auto project = std::make_shared<SignalBus>();
    project->DeclareSignal<QuitSignal>();
    std::vector<std::string> got;
    project->Subscribe<QuitSignal>([&] { got.push_back("project"); });

    // Each pass builds and destroys a child bus, as loading and leaving a scene would. The first
    // pass leaves its token alone, so the child's destructor must remove the parent subscription;
    // the second removes it by hand first.
    for (int load = 0; load < 2; ++load) {
        SignalBus scene(project);
        scene.DeclareSignal<ScoreSignal>();  // declared again on every load
        EXPECT_TRUE(scene.IsDeclared<QuitSignal>());
        EXPECT_FALSE(project->IsDeclared<ScoreSignal>());
        auto token = scene.Subscribe<QuitSignal>([&] { got.push_back("scene"); });
        scene.Subscribe<ScoreSignal>([&] { got.push_back("score"); });
        scene.Fire<QuitSignal>();  // goes to the declaring bus
        scene.Fire<ScoreSignal>();
        if (load == 1) scene.Unsubscribe(token);  // through the child, removed on the parent
    }
    project->Fire<QuitSignal>();
    // Each pass adds "project", "scene", "score". A subscription left from the first pass would
    // show up as an extra "scene" in the second. The final fire finds only the project handler.
    EXPECT_EQ(got, (std::vector<std::string>{"project", "scene", "score", "project", "scene",
                                             "score", "project"}));
    EXPECT_EQ(project->SubscriberCount<QuitSignal>(), 1u);
}

TEST(SignalBus, AFireFromAWorkerIsDeliveredOnTheMainThread) {
    Clocks clocks;
    Scheduler scheduler(clocks);
    // The scope must be in place before the bus is built, because the bus needs a current
    // scheduler at that point to accept fires from other threads.
    SchedulerScope scope(scheduler);
    SignalBus bus;
    bus.DeclareSignal<ScoreSignal>();
    std::vector<int> values;
    std::optional<std::thread::id> handlerThread;
    bus.Subscribe<ScoreSignal>([&](const ScoreSignal& s) {
        values.push_back(s.value);
        handlerThread = std::this_thread::get_id();
    });

    std::thread worker([&] {
        ScoreSignal progress{42};
        bus.Fire(progress);
        progress.value = 0;  // the bus copied it
    });
    worker.join();
    // Joining first proves the worker finished its fire without running the handler; the delivery
    // waits for RunUpdate.
    EXPECT_TRUE(values.empty());
    scheduler.RunUpdate();
    EXPECT_EQ(values, (std::vector<int>{42}));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());

    // A bus destroyed before the delivery runs is skipped, not touched.
    auto shortLived = std::make_unique<SignalBus>();
    shortLived->DeclareSignal<ScoreSignal>();
    std::thread([&] { shortLived->Fire(ScoreSignal{1}); }).join();
    shortLived.reset();
    // The queued delivery outlives its bus here. There is no value to check: the test passes if
    // running the queue does not touch the destroyed bus.
    scheduler.RunUpdate();
}

TEST(SignalBus, AWorkerFireWithoutAMainThreadPostFailsOnTheWorker) {
    SignalBus bus;  // made with no current scheduler
    bus.DeclareSignal<ScoreSignal>();
    bool failed = false;
    std::thread([&] {
        // The exception has to be caught inside the thread, since one that escapes a thread
        // function ends the process. The join makes the flag visible to the test.
        try {
            bus.Fire<ScoreSignal>();
        } catch (const InvalidOperationError&) {
            failed = true;
        }
    }).join();
    EXPECT_TRUE(failed);
}

TEST(SignalBusInstaller, SceneContainerBusEndsWithTheScene) {
    DiContainer project;
    SignalBusInstaller::Install(project);
    DeclareSignal<QuitSignal>(project);
    project.Start();
    int sceneCalls = 0;
    {
        // The inner block sets the scene's lifetime: the resolved bus pointer is released first,
        // then the container that owns the scene.
        auto scene = project.CreateChild();
        SignalBusInstaller::Install(*scene);
        scene->Start();
        auto bus = scene->Resolve<SignalBus>();
        EXPECT_EQ(bus->Parent(), project.Resolve<SignalBus>());
        // The scene did not declare this signal, so the subscription lands on the project bus, and
        // the fire made there reaches it.
        bus->Subscribe<QuitSignal>([&] { ++sceneCalls; });
        project.Resolve<SignalBus>()->Fire<QuitSignal>();
        EXPECT_EQ(sceneCalls, 1);
    }
    project.Resolve<SignalBus>()->Fire<QuitSignal>();
    EXPECT_EQ(sceneCalls, 1);
    EXPECT_EQ(project.Resolve<SignalBus>()->SubscriberCount<QuitSignal>(), 0u);
}
