/*
 * Follows components from creation to destruction and checks which callbacks run, when and how
 * often. Awake and OnEnable come at once on an active object, Start waits for the next frame, and
 * destruction is put off until the end of a frame. Most frames run with a delta of 0, which gives
 * no fixed steps and keeps FixedUpdate out of the logs.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Console.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class LifecycleTest : public EngineTestBase {};

TEST_F(LifecycleTest, CallbacksRunInOrderAndDestroyWaitsForEndOfFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));  // at once, on an active object

    app->RunFrame(0.02);  // one fixed step at 0.02
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                        "a.LateUpdate"}));

    log.clear();
    Handle<GameObject> h = go;
    bool aliveInEndOfFrame = false;
    // Samples the handle late in the same frame, to show that Destroy called during Update has not
    // removed the object yet.
    app->AddStageHandler(FrameStage::EndOfFrame, [&] { aliveInEndOfFrame = h.IsAlive(); });
    app->AddStageHandler(FrameStage::Update, [&] {
        // The handler stays registered, so it checks the handle before using the object again.
        if (h.IsAlive()) Object::Destroy(h.Get());
    });
    app->RunFrame(0.0);
    EXPECT_TRUE(aliveInEndOfFrame);
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("host");
    // The flag lives inside the handler itself, which is why the lambda is mutable; it limits the
    // addition to the first frame.
    app->AddStageHandler(FrameStage::Update, [&, added = false]() mutable {
        if (!added) go->AddComponent<Recorder>(&log, "late");
        added = true;
    });
    app->RunFrame(0.0);
    // LateUpdate is missing as well, although its stage comes later in that frame: it too waits
    // until Start has run.
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));  // no Update in the frame it was added
    app->RunFrame(0.0);
    EXPECT_EQ(log,
              (Log{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentStopsChildrenAndResumesThem) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    child->AddComponent<Recorder>(&log);
    app->RunFrame(0.0);
    log.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched, which is how it comes back by itself when the parent is
    // switched on again.
    EXPECT_TRUE(child->ActiveSelf());
    app->RunFrames(3);
    // Three frames pass without a further entry, so the child gets no updates while its parent is
    // inactive.
    EXPECT_EQ(log, (Log{"c.OnDisable"}));

    log.clear();
    parent->SetActive(true);
    app->RunFrame(0.0);
    EXPECT_EQ(log, (Log{"c.OnEnable", "c.Update", "c.LateUpdate"}));  // Start ran once already
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("x");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&log);
    app->RunFrame(0.0);
    EXPECT_TRUE(log.empty());
    r->SetEnabled(false);
    go->SetActive(true);
    // Awake depends only on the object becoming active, whereas OnEnable also needs the component
    // to be enabled.
    EXPECT_EQ(log, (Log{"x.Awake"}));  // awake though disabled, no OnEnable
    r->SetEnabled(true);
    app->RunFrame(0.0);
    EXPECT_EQ(log, (Log{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForScaledTime) {
    GameObject* go = GameObject::Create("d");
    Handle<GameObject> h = go;
    Object::Destroy(go, 0.1f);
    // The object counts as being destroyed from the call on, even though it stays alive until the
    // delay has passed.
    EXPECT_TRUE(go->IsDestroying());
    app->RunFrame(0.05);
    EXPECT_TRUE(h.IsAlive());
    app->SetTimeScale(0.0);
    app->RunFrame(1.0);  // no scaled time passes
    EXPECT_TRUE(h.IsAlive());
    app->SetTimeScale(1.0);
    // Scaled time now adds up to 0.05 + 0 + 0.05 = 0.1, which reaches the delay.
    app->RunFrame(0.05);
    EXPECT_FALSE(h.IsAlive());
}

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ThrowingComponentIsLoggedAndOthersStillRun) {
    ConsoleCapture capture;
    // Created first, so the recorder's entries show that the loop went on after the exception.
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>(&log);
    app->RunFrame(0.0);
    EXPECT_TRUE(capture.Contains("boom"));
    // The search is for a fragment, so "Update" also picks up LateUpdate.
    EXPECT_EQ(Only("Update"), (Log{"good.Update", "good.LateUpdate"}));
}

}  // namespace
