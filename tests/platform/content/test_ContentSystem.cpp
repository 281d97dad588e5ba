/*
 * Takes a ContentSystem over the fixture catalog through the life of a load, from key to handle to
 * release. The worker's result travels as a post into a MainQueue, and the test thread applies it
 * with RunAll, or completes the handle early with WaitForCompletion. An ordinary load needs
 * WaitForPosts before RunAll, since a queue run too soon could still be empty. Lockstep and
 * shutdown change what triggers those posts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "ContentTestSupport.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

using Testing::FixtureRoot;
using Testing::MainQueue;

class ContentSystemTest : public ::testing::Test {
protected:
    MainQueue main;
    // Declared after the queue because it takes the queue's poster. Members are destroyed in
    // reverse order, so the system goes first and the queue is still there for a late post.
    ContentSystem system{ContentCatalog::Load(FixtureRoot()), main.Poster()};
};

TEST_F(ContentSystemTest, LoadCompletesOnTheMainThreadOnlyWhenItRuns) {
    auto handle = system.LoadAsync("Levels/Level1");
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.Status(), ContentStatus::Loading);

    std::thread::id callbackThread;
    int calls = 0;
    // Registered while the load is still pending, so the recorded thread id shows where the
    // completion ran, not where the callback was added.
    handle.OnCompleted([&](const ContentHandle& h) {
        callbackThread = std::this_thread::get_id();
        ++calls;
        EXPECT_EQ(h.Status(), ContentStatus::Succeeded);
    });

    main.WaitForPosts(1);
    // The worker has finished, but nothing changes until the main thread runs its queue.
    EXPECT_EQ(handle.Status(), ContentStatus::Loading);
    EXPECT_EQ(calls, 0);
    main.RunAll();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // ASSERT rather than EXPECT, because the next lines dereference Result(), which is null for a
    // failed load.
    ASSERT_EQ(handle.Status(), ContentStatus::Succeeded);
    EXPECT_EQ(handle.Result()->Kind(), ContentKind::Json);
    EXPECT_EQ(handle.Result()->Json()["level"], 1);
    EXPECT_FALSE(handle.Result()->Json().contains("stale"));

    // A callback added after completion runs at once.
    handle.OnCompleted([&](const ContentHandle&) { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(ContentSystemTest, DecodesByLocation) {
    auto text = system.LoadAsync("Resources/Notes/hello");
    auto bytes = system.LoadAsync("Hero");
    auto sound = system.LoadAsync("Sounds/Click");
    auto sprite = system.LoadAsync("gen:sprite/rect?w=3&h=5&color=#00ff00");
    // Completes each load on this thread without running the queue, which is why the results can
    // be read before RunAll.
    for (auto* h : {&text, &bytes, &sound, &sprite}) h->WaitForCompletion();

    EXPECT_EQ(text.Result()->Text(), "hello resources\n");
    EXPECT_EQ(bytes.Result()->Bytes().size(), 15u);
    EXPECT_EQ(sound.Result()->Sound().samples.size(), 2205u);
    EXPECT_EQ(sprite.Result()->Sprite().height, 5);
    EXPECT_THROW(text.Result()->Json(), InvalidCastError);
    // The completions posted earlier find the loads done and change nothing.
    main.WaitForPosts(4);
    // Waiting on a handle does not withdraw its post, so all four are still queued here.
    EXPECT_EQ(main.RunAll(), 4u);
    EXPECT_EQ(text.Status(), ContentStatus::Succeeded);
}

// A key that is well formed but cannot be loaded does not throw at LoadAsync. The caller gets a
// handle, and the failure arrives as a Failed status, a null result and a message.
TEST_F(ContentSystemTest, FailuresCompleteTheHandleWithAMessage) {
    struct Case {
        const char* key;
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"Levels/Nowhere", {"No content for key 'Levels/Nowhere'"}},
        {"Levels/Broken", {"Levels/Broken", "Broken.json"}},
        {"gen:sprite/hexagon", {"unknown sprite shape 'hexagon'"}},
        {"gen:video/clip", {"kinds are gen:sprite/ and gen:sound/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto handle = system.LoadAsync(c.key);
        bool failed = false;
        handle.OnCompleted(
            [&](const ContentHandle& h) { failed = h.Status() == ContentStatus::Failed; });
        // The queue is not run in this loop, so the callback above can only have been called from
        // inside this wait.
        handle.WaitForCompletion();
        EXPECT_TRUE(failed);
        EXPECT_EQ(handle.Result(), nullptr);
        for (const auto& f : c.fragments) {
            EXPECT_NE(handle.Error().find(f), std::string::npos) << handle.Error();
        }
    }
}

// Keys that climb out of the content root or name an absolute path are refused before a handle
// exists, unlike the missing keys above.
TEST_F(ContentSystemTest, RefusedKeysThrowAtTheCall) {
    EXPECT_THROW(system.LoadAsync("../outside"), InvalidKeyError);
    EXPECT_THROW(system.LoadAsync("/etc/passwd"), InvalidKeyError);
}

TEST_F(ContentSystemTest, ReleaseDropsTheContentForEveryCopy) {
    auto handle = system.LoadAsync("Levels/Level2");
    auto copy = handle;
    handle.WaitForCompletion();
    // A weak_ptr watches the asset without owning it, so it expires on release only if neither the
    // copy nor the system keeps a reference.
    std::weak_ptr<const ContentAsset> watched = handle.Result();
    ASSERT_FALSE(watched.expired());

    handle.Release();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.Status(), ContentStatus::None);
    EXPECT_EQ(copy.Result(), nullptr);
    copy.Release();  // a second release is harmless
}

TEST_F(ContentSystemTest, ReleaseWhileLoadingFailsTheWaitersAndIgnoresTheLateResult) {
    auto handle = system.LoadAsync("Levels/Level2");
    std::string seen;
    handle.OnCompleted([&](const ContentHandle& h) { seen = h.Error(); });
    // Release runs the pending callback before it returns, and the error text is still readable
    // inside that callback.
    handle.Release();
    EXPECT_NE(seen.find("released before it finished loading"), std::string::npos) << seen;

    // Releasing does not cancel the worker's post. It still arrives, and running it must not bring
    // the handle back to life.
    main.WaitForPosts(1);
    main.RunAll();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Result(), nullptr);
}

TEST_F(ContentSystemTest, LabelLoadCompletesWhenEveryPieceHas) {
    auto group = system.LoadByLabelAsync("levels");
    // Stops the test if the label finds another number of pieces, since the handles are indexed
    // below.
    ASSERT_EQ(group.Handles().size(), 2u);
    int groupCalls = 0;
    group.OnCompleted([&](const ContentGroupHandle& g) {
        ++groupCalls;
        for (const auto& h : g.Handles()) EXPECT_TRUE(h.IsDone());
    });
    EXPECT_FALSE(group.IsDone());

    main.WaitForPosts(2);
    main.RunAll();
    EXPECT_EQ(groupCalls, 1);
    EXPECT_EQ(group.Handles()[0].Result()->Json()["level"], 1);
    EXPECT_EQ(group.Handles()[1].Result()->Json()["level"], 2);

    group.Release();
    EXPECT_FALSE(group.Handles()[0].IsValid());

    // A label that matches nothing gives a group that is already complete, so its callback runs
    // inside OnCompleted instead of waiting for a post that would never come.
    auto empty = system.LoadByLabelAsync("no-such-label");
    bool emptyDone = false;
    empty.OnCompleted([&](const ContentGroupHandle&) { emptyDone = true; });
    EXPECT_TRUE(emptyDone);
}

TEST_F(ContentSystemTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    // Has to exist before the callbacks run, or the logged exception would be missed.
    ConsoleCapture capture;
    auto handle = system.LoadAsync("Levels/Level2");
    bool second = false;
    handle.OnCompleted([](const ContentHandle&) { throw std::runtime_error("boom"); });
    handle.OnCompleted([&](const ContentHandle&) { second = true; });
    handle.WaitForCompletion();
    EXPECT_TRUE(second);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(ContentSystemTest, InLockstepTheSettleWaitsForEveryReadAndPostsTheLoadsInStartOrder) {
    system.SetLockstep(true);
    std::vector<std::string> order;
    auto record = [&order](const ContentHandle& h) { order.push_back(h.Key()); };
    std::vector<ContentHandle> handles;
    // Started in an order that is not alphabetical and ends with a missing key, so the check below
    // shows that a failure keeps its place in the start order too.
    for (const char* key : {"Levels/Level2", "Levels/Level1", "Levels/NoSuchLevel"}) {
        handles.push_back(system.LoadAsync(key));
        handles.back().OnCompleted(record);
    }
    system.Settle();
    // Everything started before the settle is posted by then; nothing runs before the queue does.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(main.RunAll(), 3u);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Levels/Level2", "Levels/Level1", "Levels/NoSuchLevel"}));
    EXPECT_EQ(handles[1].Result()->Json()["level"], 1);
    EXPECT_EQ(handles[2].Status(), ContentStatus::Failed);

    // Leaving lockstep hands over what was held back.
    auto late = system.LoadAsync("Levels/Level1");
    // Nothing settles this load, so the wait below ends only if switching lockstep off posts it.
    system.SetLockstep(false);
    main.WaitForPosts(1);
    main.RunAll();
    EXPECT_EQ(late.Status(), ContentStatus::Succeeded);
}

TEST(ContentSystemShutdownTest, LoadsNotYetReadFailWhenTheSystemGoes) {
    MainQueue main;
    std::vector<ContentHandle> handles;
    {
        ContentSystem system(ContentCatalog::Load(FixtureRoot()), main.Poster());
        // Many loads are started so that some are likely to be unread when the scope ends. The
        // handles and the queue live outside the scope and outlast the system.
        for (int i = 0; i < 50; ++i) handles.push_back(system.LoadAsync("Levels/Level2"));
    }
    main.RunAll();
    for (const auto& h : handles) {
        EXPECT_TRUE(h.IsDone());
        // How many loads the worker finished before the shutdown is a matter of timing, so success
        // is accepted as well. What must hold is that no handle stays pending.
        if (h.Status() == ContentStatus::Failed) {
            EXPECT_NE(h.Error().find("shut down"), std::string::npos) << h.Error();
        }
    }
}

}  // namespace
}  // namespace Platform
