/*
 * Pins down how reactive values, event streams and disposal groups behave, above all when
 * callbacks change them in mid-delivery. The tests record what the callbacks do in a log, a
 * counter or a variable and compare that with the exact expected result, so order matters as much
 * as content. A property hands its current value to a new subscriber at once, while a subject
 * passes on only later values, or an ending already reached. Subscriptions end through the handles
 * that Subscribe returns, singly or in a group.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/ObjectJson.h"
#include "platform/reactive/CompositeDisposable.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subject.h"

namespace Platform {
namespace {

// seen gets 1 on subscribing, 2 from the first p = 2 and 2 again from the forced notify. The 3
// comes after Dispose, so it is stored but not heard.
TEST(ReactiveProperty, CurrentValueAtOnceThenChangesButNotEqualOnes) {
    ReactiveProperty<int> p(1);
    std::vector<int> seen;
    auto sub = p.Subscribe([&](const int& v) { seen.push_back(v); });
    p.SetValue(1);
    p = 2;
    p = 2;
    p.SetValueAndForceNotify(2);
    sub->Dispose();
    p = 3;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(p.Value(), 3);
    EXPECT_FALSE(p.HasObservers());
}

TEST(ReactiveProperty, ValueSetInsideACallbackKeepsEverySubscriberInOrder) {
    ReactiveProperty<int> p(0);
    std::vector<std::string> log;
    auto a = p.Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        // The new value is stored at once, but its delivery waits until the round for 1 has
        // reached b; a nested delivery would give b the 2 before the 1 and leave it on a stale
        // value.
        if (v == 1) p = 2;  // re-entrant set
    });
    auto b = p.Subscribe([&](const int& v) {
        log.push_back("b" + std::to_string(v) + "/" + std::to_string(p.Value()));
    });
    log.clear();
    p = 1;
    // b sees 1 (while Value() is already 2), then 2: in order, ending on the current value.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1/2", "a2", "b2/2"}));
}

TEST(ReactiveProperty, SubscribeAndDisposeDuringNotification) {
    ReactiveProperty<int> p(0);
    std::vector<std::string> log;
    // Declared ahead of the subscriptions because the first callback uses all three by reference.
    // That callback already runs inside Subscribe, with 0, while self is still null; the check for
    // v == 1 keeps it off the handles until they are set.
    std::shared_ptr<IDisposable> late, victim, self;
    self = p.Subscribe([&](const int& v) {
        log.push_back("self" + std::to_string(v));
        if (v == 1) {
            self->Dispose();  // disposing itself from its own callback
            // victim has not had its turn for 1 yet, so disposing it here must cancel that
            // delivery too: no "victim1" in the log.
            victim->Dispose();
            late = p.Subscribe([&](const int& w) { log.push_back("late" + std::to_string(w)); });
        }
    });
    victim = p.Subscribe([&](const int& v) { log.push_back("victim" + std::to_string(v)); });
    log.clear();
    p = 1;
    p = 2;
    // late got the current value when it subscribed, not the delivery in flight twice.
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "late1", "late2"}));
    EXPECT_EQ(p.ObserverCount(), 1u);
}

TEST(ReactiveProperty, HandlesOutliveTheProperty) {
    // Lives outside the inner block, so the handle is disposed after its property is gone. The one
    // call counted is the initial "x".
    std::shared_ptr<IDisposable> sub;
    int calls = 0;
    {
        ReactiveProperty<std::string> p("x");
        sub = p.Subscribe([&](const std::string&) { ++calls; });
    }
    EXPECT_NO_THROW(sub->Dispose());
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveProperty, ThrowingSubscriberLeavesThePropertyUsable) {
    ReactiveProperty<int> p(0);
    int good = 0;
    auto bad = p.Subscribe([&](const int& v) {
        // Lets the initial 0 pass and throws on 1. The exception leaves through the assignment
        // after the value was stored, and ok, next in line, does not hear the 1.
        if (v == 1) throw std::runtime_error("boom");
    });
    auto ok = p.Subscribe([&](const int&) { ++good; });
    EXPECT_THROW(p = 1, std::runtime_error);
    EXPECT_EQ(p.Value(), 1);
    bad->Dispose();
    p = 2;
    EXPECT_EQ(good, 2);  // its initial value and 2
}

// A subject does not replay values: b joins after 1 and hears only 2. After OnCompleted the 3 is
// dropped, and c, joining later still, gets its end callback at once and no value.
TEST(Subject, DeliversInOrderAndEnds) {
    Subject<int> s;
    std::vector<std::string> log;
    auto a = s.Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); }, {},
                         [&] { log.push_back("a-end"); });
    s.OnNext(1);
    auto b = s.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(2);
    s.OnCompleted();
    s.OnNext(3);
    auto c =
        s.Subscribe([&](const int&) { log.push_back("c"); }, {}, [&] { log.push_back("c-end"); });
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "a-end", "c-end"}));
    EXPECT_FALSE(s.HasObservers());
}

TEST(Subject, ErrorsGoToTheHandlerOrTheConsole) {
    // Must be in place before OnError: b has no error handler, so its error is reported on the
    // console.
    ConsoleCapture capture;
    Subject<Unit> s;
    std::string handled;
    auto a = s.Subscribe([](const Unit&) {},
                         [&](std::exception_ptr e) {
                             try {
                                 std::rethrow_exception(e);
                             } catch (const std::exception& ex) {
                                 handled = ex.what();
                             }
                         });
    auto b = s.Subscribe([](const Unit&) {});
    s.OnError(std::make_exception_ptr(std::runtime_error("lost connection")));
    EXPECT_EQ(handled, "lost connection");
    EXPECT_TRUE(capture.Contains("lost connection"));
    // A late subscriber learns of the error too.
    std::string late;
    auto c = s.Subscribe([](const Unit&) {}, [&](std::exception_ptr) { late = "ended"; });
    EXPECT_EQ(late, "ended");
}

TEST(Subject, PublishFromInsideACallbackIsQueued) {
    Subject<int> s;
    std::vector<std::string> log;
    auto a = s.Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        // Queued until b has had the 1; delivered on the spot, it would make the log read a1, a2,
        // b2, b1.
        if (v == 1) s.OnNext(2);
    });
    auto b = s.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(CompositeDisposable, DisposesAllOnceAndLateAddsAtOnce) {
    std::vector<std::string> log;
    auto make = [&](std::string name) {
        return Disposable::Create([&log, name] { log.push_back(name); });
    };
    auto group = std::make_unique<CompositeDisposable>();
    auto one = make("one");
    group->Add(one);
    group->Add(nullptr);
    AddTo(make("two"), *group);
    // Remove also disposes the item, which is why "one" comes first in the log; a second call
    // finds nothing and returns false. Dispose then runs the rest in the order added.
    EXPECT_TRUE(group->Remove(one));
    EXPECT_FALSE(group->Remove(one));
    group->Add(make("three"));
    group->Dispose();
    group->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "three"}));
    group->Add(make("late"));
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(group->Count(), 0u);

    // Clear keeps the group usable; destruction disposes what is left.
    auto second = std::make_unique<CompositeDisposable>();
    second->Add(make("c1"));
    second->Clear();
    second->Add(make("c2"));
    // c2 is already in the group here, so c1 as the last entry shows that Clear disposed its item
    // without ending the group as Dispose does.
    EXPECT_EQ(log.back(), "c1");
    second.reset();
    EXPECT_EQ(log.back(), "c2");
}

TEST(CompositeDisposable, ItemsMayTouchTheGroupWhileBeingDisposed) {
    CompositeDisposable group;
    std::vector<std::string> log;
    std::shared_ptr<IDisposable> other = Disposable::Create([&] { log.push_back("other"); });
    group.Add(Disposable::Create([&] {
        log.push_back("first");
        group.Remove(other);
        group.Add(Disposable::Create([&] { log.push_back("added"); }));
    }));
    group.Add(other);
    group.Dispose();
    // The removal came too late to matter, the late addition was disposed at once: each item
    // exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "other"}));
}

TEST(CompositeDisposable, EndsPropertySubscriptions) {
    ReactiveProperty<float> volume(1.0f);
    float heard = -1;
    {
        CompositeDisposable group;
        // Disposed in the same statement, so it hears 1.0 once and nothing after. The next
        // subscription belongs to the group and ends with it, so 0.25 goes unheard.
        volume.Subscribe([&](const float& v) { heard = v; })->Dispose();
        AddTo(volume.Subscribe([&](const float& v) { heard = v; }), group);
        volume = 0.5f;
        EXPECT_EQ(heard, 0.5f);
    }
    volume = 0.25f;
    EXPECT_EQ(heard, 0.5f);
}

// A persisted settings class holding its observable values by reference, as data classes do.
struct Settings {
    std::shared_ptr<ReactiveProperty<bool>> MuteMusic =
        std::make_shared<ReactiveProperty<bool>>(false);
    std::shared_ptr<ReactiveProperty<float>> MusicValue =
        std::make_shared<ReactiveProperty<float>>(1.0f);
};

TEST(ReactiveProperty, PersistsAsItsValueThroughTheRegistry) {
    Registry reg;
    reg.Add<Settings>("Settings", "Game.Settings")
        .Field("MuteMusic", &Settings::MuteMusic)
        .Field("MusicValue", &Settings::MusicValue);
    ObjectJson json(reg);
    Settings settings;
    *settings.MusicValue = 0.3f;
    // The property is written as the bare value it holds, and 0.3f as 0.3 rather than with the
    // extra digits it would show widened to double.
    EXPECT_EQ(json.ToText(settings), R"({"MuteMusic":false,"MusicValue":0.3})");

    auto loaded = json.FromText<Settings>(R"({"MuteMusic":true,"MusicValue":0.5})", "t");
    EXPECT_TRUE(loaded->MuteMusic->Value());
    EXPECT_EQ(loaded->MusicValue->Value(), 0.5f);

    // Copying into the bound instance shares the loaded properties, and subscribers made
    // afterwards follow them.
    Settings bound;
    // The pointers replace those bound was created with, so a subscription made on bound before
    // this line would stay with the old property and miss later changes.
    reg.CopyFields(reg.Ref(loaded.get()), reg.Ref(&bound));
    EXPECT_EQ(bound.MusicValue, loaded->MusicValue);
    float heard = 0;
    auto sub = bound.MusicValue->Subscribe([&](const float& v) { heard = v; });
    *loaded->MusicValue = 0.75f;
    EXPECT_EQ(heard, 0.75f);
}

}  // namespace
}  // namespace Platform
