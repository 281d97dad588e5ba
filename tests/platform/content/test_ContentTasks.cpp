/*
 * Awaits content loads from tasks and checks where they resume and how failures reach the awaiting
 * side. Completions go to the ManualLoop, so the tests call PumpUntil to let the loads finish
 * before they read GetResult.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "ContentTestSupport.h"
#include "platform/async/ManualLoop.h"
#include "platform/content/ContentSystem.h"

namespace Platform {
namespace {

using Testing::FixtureRoot;

// The system posts to the current scheduler, so tasks awaiting content resume in its update.
class ContentTaskTest : public ::testing::Test {
protected:
    // Must come before the system, which is given no post function and looks for a current
    // scheduler while it is built. With neither, the constructor throws, as the last test shows.
    ManualLoop loop;
    ContentSystem system{ContentCatalog::Load(FixtureRoot())};
};

// The handle is taken by value so that it lives in the coroutine across the suspension. The
// pointer is not owned, so the caller's variable must outlive the task.
Task<int> LevelNumber(ContentHandle handle, std::thread::id* resumedOn) {
    auto asset = co_await handle.ToTask();
    *resumedOn = std::this_thread::get_id();
    co_return asset->Json()["level"].get<int>();
}

TEST_F(ContentTaskTest, AwaitingALoadResumesOnTheMainThread) {
    std::thread::id resumedOn;
    auto task = LevelNumber(system.LoadAsync("Levels/Level2"), &resumedOn);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult(), 2);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(ContentTaskTest, FailuresSurfaceAsTheirErrorKind) {
    auto missing = system.LoadAsync("Levels/Nowhere").ToTask();
    auto broken = system.LoadAsync("Levels/Broken").ToTask();
    auto released = system.LoadAsync("Levels/Level2");
    auto releasedTask = released.ToTask();
    released.Release();
    // The released task is left out of the condition: Release settles it as Canceled, not as an
    // error.
    ASSERT_TRUE(loop.PumpUntil([&] { return missing.IsCompleted() && broken.IsCompleted(); }));
    EXPECT_THROW(missing.GetResult(), KeyNotFoundError);
    EXPECT_THROW(broken.GetResult(), FormatError);
    EXPECT_EQ(releasedTask.Status(), TaskStatus::Canceled);
}

TEST_F(ContentTaskTest, LabelTaskYieldsEveryHandle) {
    auto task = system.LoadByLabelAsync("ui").ToTask();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    auto handles = task.GetResult();
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].Result()->Kind(), ContentKind::Sound);
    EXPECT_EQ(handles[1].Result()->Kind(), ContentKind::Bytes);
}

TEST(ContentSystemSetupTest, NeedsASchedulerOrAPostFunction) {
    EXPECT_THROW(ContentSystem(ContentCatalog::Load(FixtureRoot())), ArgumentMissingError);
}

}  // namespace
}  // namespace Platform
