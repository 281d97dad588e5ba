/*
 * Loads, unloads and switches scenes in a live application and checks what happens to the objects,
 * tasks and callbacks tied to them. Recorder components write their lifecycle calls to the
 * fixture's log, so tests can compare both order and number. Where a scene needs content, a
 * builder lambda makes it instead of a file. Asynchronous operations advance only when a test runs
 * a frame. Locals written by tasks or hooks must outlive the application's last use of them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/async/Async.h"
#include "platform/core/Console.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class ScenesTest : public EngineTestBase {
protected:
    SceneManager& scenes() { return app->Scenes(); }
};

// Waits 100 scaled seconds unless owner is cancelled first, then records how the wait ended. The
// token is taken by value, since a reference could dangle once the coroutine is suspended. The
// string behind outcome must outlive the task, and it stays empty for as long as the wait is
// pending.
Task<> WaitOnOwner(CancellationToken owner, std::string* outcome) {
    try {
        co_await Delay(100.0, ClockKind::Scaled, owner);
        *outcome = "finished";
    } catch (const OperationCanceledError&) {
        *outcome = "canceled";
    }
}

TEST_F(ScenesTest, SingleLoadDestroysOldObjectsAndCancelsTheirTasksWhileSurvivorsStay) {
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Recorder>(&log);
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Recorder>(&log);
    Object::DontDestroyOnLoad(keeper);
    std::string objectTask, sceneTask, keeperTask;
    // Three waits hang on three owners: an object the load destroys, the old scene itself and a
    // survivor. The load must cancel the first two and leave the third pending.
    WaitOnOwner(doomed->DestroyToken(), &objectTask).Forget();
    WaitOnOwner(scenes().GetActiveScene()->DestroyToken(), &sceneTask).Forget();
    WaitOnOwner(keeper->DestroyToken(), &keeperTask).Forget();
    // Handles can still be asked IsAlive after their object is destroyed, which a raw pointer
    // could not answer.
    Handle<GameObject> hd = doomed, hk = keeper;
    Handle<Scene> oldScene = scenes().GetActiveScene();
    // A frame of zero length gets the start-up callbacks over with and moves no scaled time.
    // Clearing the log then leaves only the calls the load causes.
    app->RunFrame(0.0);
    log.clear();

    Scene* level = scenes().LoadScene("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(hd.IsAlive());
    EXPECT_FALSE(oldScene.IsAlive());
    EXPECT_TRUE(hk.IsAlive());
    EXPECT_EQ(scenes().GetActiveScene(), level);
    // keeper is still alive, yet the count is 1, so the place where survivors are kept is not
    // counted as a scene.
    EXPECT_EQ(scenes().SceneCount(), 1);
    // keeper has no entry: a survivor is neither disabled nor enabled again by the load.
    EXPECT_EQ(log, (Log{"doomed.OnDisable", "doomed.OnDestroy"}));
    app->RunFrame(0.0);  // cancelled waits resume in the next task pass
    EXPECT_EQ(objectTask, "canceled");
    EXPECT_EQ(sceneTask, "canceled");
    EXPECT_EQ(keeperTask, "");
    EXPECT_EQ(GameObject::Find("keeper"), keeper);

    // The survivor's wait ends with the application: cancelled inside its destructor, so the
    // application goes before the locals the task writes to.
    app.reset();
    EXPECT_EQ(keeperTask, "canceled");
}

TEST_F(ScenesTest, AdditiveAsyncLoadHeldUntilActivated) {
    std::vector<std::string> built;
    scenes().SetSceneBuilder([&](Scene& s, std::string_view name) {
        built.emplace_back(name);
        GameObject::Create("content", &s)->AddComponent<Recorder>(&log);
    });
    // The last argument holds activation back, so building and activating can be checked in
    // separate frames.
    auto op = scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive, false);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(built.empty());  // nothing happens inside the call

    app->RunFrame(0.0);
    EXPECT_EQ(built, (std::vector<std::string>{"Extra"}));
    EXPECT_FALSE(op->IsDone());
    // A held load stops at 0.9, and activation completes it. Waiting for progress to reach 1
    // before allowing activation would wait forever.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(log.empty());  // built but dormant
    EXPECT_EQ(GameObject::Find("content"), nullptr);
    EXPECT_EQ(scenes().SceneCount(), 1);

    int loadedEvents = 0;
    // Added after the build frame, so the single event counted below belongs to activation.
    scenes().SceneLoaded().Add([&](Scene*, LoadSceneMode) { ++loadedEvents; });
    op->SetAllowSceneActivation(true);
    app->RunFrame(0.0);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(scenes().SceneCount(), 2);
    EXPECT_EQ(scenes().GetActiveScene()->Name(), "Main");  // additive keeps the active scene
    // One frame takes the object from Awake to LateUpdate, so activation comes early enough for
    // its first update to fall in the same frame.
    EXPECT_EQ(log, (Log{"content.Awake", "content.OnEnable", "content.Start", "content.Update",
                        "content.LateUpdate"}));

    ASSERT_TRUE(scenes().UnloadScene("Extra"));
    EXPECT_EQ(GameObject::Find("content"), nullptr);
    EXPECT_FALSE(scenes().UnloadScene("Main"));  // the last scene stays
}

TEST_F(ScenesTest, FailingBuilderLeavesTheLoadedScenesAlone) {
    ConsoleCapture capture;
    GameObject* keep = GameObject::Create("keep");
    scenes().SetSceneBuilder([](Scene& s, std::string_view) {
        // Something is created before the throw, so there is a half-built scene to discard.
        GameObject::Create("half", &s);
        throw KeyNotFoundError("no such scene file");
    });
    // The builder's exception does not reach the caller: it turns into a null result and a console
    // message. This is a single load, so keep would be gone if the old scene were torn down before
    // the new one was built.
    EXPECT_EQ(scenes().LoadScene("Broken"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(scenes().GetActiveScene()->Name(), "Main");
    EXPECT_TRUE(capture.Contains("no such scene file"));

    auto op = scenes().LoadSceneAsync("Broken");
    app->RunFrame(0.0);
    EXPECT_TRUE(op->IsDone());
    // A failed operation also counts as done, so IsDone alone does not mean there is a scene to
    // use.
    EXPECT_TRUE(op->Failed());
    EXPECT_FALSE(op->GetScene().IsAlive());
    EXPECT_EQ(GameObject::Find("keep"), keep);
}

TEST_F(ScenesTest, SceneHooksRunAroundTheObjects) {
    std::vector<std::string> order;
    scenes().SetSceneBuilder([&](Scene& s, std::string_view) {
        GameObject::Create("obj", &s)->AddComponent<Recorder>(&log);
    });
    auto note = [&](const char* what, Scene& s) {
        order.push_back(what + s.Name() + " logs=" + std::to_string(log.size()));
    };
    scenes().SetSceneLoadedHook([&](Scene& s) { note("installed ", s); });
    scenes().SetSceneUnloadingHook([&](Scene& s) { note("disposing ", s); });
    scenes().LoadScene("L");
    scenes().LoadScene("M");
    app.reset();  // shutdown tears the last scene down through the hook too
    // No frame runs, so each object logs two calls when its scene starts and two when it goes. L
    // is installed at 0, before its object awakes, and disposed at 2, before its object is
    // destroyed. That destruction brings M to 4, and M's own start brings its disposal to 6.
    EXPECT_EQ(order, (std::vector<std::string>{"disposing Main logs=0", "installed L logs=0",
                                               "disposing L logs=2", "installed M logs=4",
                                               "disposing M logs=6"}));
}

TEST_F(ScenesTest, ObjectsTheLoadedHookMakesBelongToTheNewSceneAndGoWithIt) {
    Scene* during = nullptr;
    Handle<GameObject> made;
    // A scene's set-up spawning at once (a cached level copy) makes a root object.
    scenes().SetSceneLoadedHook([&](Scene& s) {
        during = scenes().GetActiveScene();
        // Create is given no scene, so the object joins the active one. It lands in L only because
        // L is made active before the hook runs.
        if (s.Name() == "L") made = GameObject::Create("spawned");
    });
    Scene* l = scenes().LoadScene("L");
    EXPECT_EQ(during, l) << "the new scene is active while it is set up";
    ASSERT_TRUE(made.IsAlive());
    EXPECT_EQ(made->GetScene(), l);
    scenes().LoadScene("M");
    EXPECT_FALSE(made.IsAlive()) << "it went with its scene";
}

TEST_F(ScenesTest, UnloadEventsAndActiveSceneChange) {
    Scene* a = scenes().CreateScene("A");
    EXPECT_THROW(scenes().CreateScene("A"), DuplicateKeyError);
    ASSERT_TRUE(scenes().SetActiveScene(a));
    std::vector<std::string> unloaded;
    scenes().SceneUnloaded().Add([&](const std::string& n) { unloaded.push_back(n); });
    // The call only queues the unload: both scenes are still counted until a frame has run.
    auto op = scenes().UnloadSceneAsync(a);
    EXPECT_EQ(scenes().SceneCount(), 2);
    app->RunFrame(0.0);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
    // Unloading the active scene passes that role to the one that remains.
    EXPECT_EQ(scenes().GetActiveScene()->Name(), "Main");
}

}  // namespace
