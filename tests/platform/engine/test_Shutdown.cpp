#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/async/Async.h"

using namespace Platform;
using namespace EngineTest;
using ::testing::UnorderedElementsAre;

namespace {

// A subsystem holding a source it never completes (an SDK callback that never came).
struct PendingSource {
    TaskCompletionSource<int> source;
};

// Writes how the wait ended into the fixture's log, which outlives the application.
template <class Awaitable>
Task<> Watch(Log* log, std::string name, Awaitable wait) {
    try {
        co_await wait;
        log->push_back(name + " finished");
    } catch (const OperationCanceledError&) {
        Application* app = Application::Current();
        bool subsystems = app && app->Services().TryGet<PendingSource>();
        log->push_back(name + (subsystems ? " canceled, subsystems there" : " canceled"));
    }
}

Task<> Chain() {
    auto wait = Delay(50.0);
    co_await wait;
}

class ShutdownTest : public EngineTestBase {};

TEST_F(ShutdownTest, EveryTaskStillWaitingIsCancelledInsideTheApplicationsDestructor) {
    app->Services().Add(std::make_shared<PendingSource>());
    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    std::function<bool()> never = [] { return false; };
    Watch(&log, "delay", Delay(100.0)).Forget();
    Watch(&log, "frame", DelayFrame(5)).Forget();
    Watch(&log, "predicate", WaitUntil(never)).Forget();
    Watch(&log, "end of frame", EndOfFrame()).Forget();
    Watch(&log, "fixed step", NextFixedStep()).Forget();
    Watch(&log, "owner", Delay(100.0, ClockKind::Scaled, keeper->DestroyToken())).Forget();
    Watch(&log, "awaited task", Chain()).Forget();
    Watch(&log, "source", app->Services().Get<PendingSource>()->source.GetTask()).Forget();
    ASSERT_TRUE(log.empty());

    app.reset();
    // Scheduler waits unwind while the subsystems exist; a source a subsystem held is cancelled
    // when the subsystems go, and its awaiter still resumes.
    EXPECT_THAT(
        log, UnorderedElementsAre(
                 "delay canceled, subsystems there", "frame canceled, subsystems there",
                 "predicate canceled, subsystems there", "end of frame canceled, subsystems there",
                 "fixed step canceled, subsystems there", "owner canceled, subsystems there",
                 "awaited task canceled, subsystems there", "source canceled"));
}

}  // namespace
