/*
 * Starts tweens through the shortcut functions, advances an application by hand-sized frames and
 * compares the transforms with values worked out from the ease. The fixture installs one tween
 * manager into its own application and makes one object to move, so a tween makes progress when a
 * test runs frames. Most checks use linear easing, which makes the value halfway through the
 * duration the plain midpoint. Other tests cover how a tween ends: by completion, by a kill, by
 * the loss of its object, and for a coroutine waiting on it.
 */
#include <gtest/gtest.h>

#include "platform/async/Task.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Platform {
namespace {

void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TweenShortcutsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so app must stay declared above tweens:
    // InstallTweens needs a finished application.
    TweenShortcutsTest() : tweens(*InstallTweens(app)) {
        go = GameObject::Create("mover");
        t = go->GetTransform();
    }
    // The default step of 0.25 is exact in binary, so four frames add up to exactly 1 s and a
    // one-second tween ends on the fourth.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) app.RunFrame(dt);
    }

    Application app;
    TweenManager& tweens;
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

TEST_F(TweenShortcutsTest, InstalledManagerRunsInTheTweensStage) {
    EXPECT_EQ(&CurrentTweens(), &tweens);
    EXPECT_EQ(InstallTweens(app).get(), &tweens);  // once per application
    Tweens::Move(tweens, t, Vector3(4, 0, 0), 1).SetEase(Ease::Linear);
    // Two frames are 0.5 s of the 1 s move, so x stands at half of 4.
    Frames(2);
    ExpectVec(t->Position(), Vector3(2, 0, 0));
    // Time scale 0 freezes scaled tweens; unscaled ones go on.
    Tweens::LocalMoveY(tweens, t, 4, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    ExpectVec(t->Position(), Vector3(2, 2, 0));
    // The scale is set through a static call and not on this fixture's app, so the test itself
    // puts it back to 1 before it ends.
    Time::SetTimeScale(1);
}

TEST_F(TweenShortcutsTest, MovesRotationsAndScales) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition(Vector3(10, 0, 0));
    // With false the child keeps its local position. Had it kept its world position, local x would
    // start at -10 and stand at -5 halfway, not at 0.
    t->SetParent(parent->GetTransform(), false);
    t->SetLocalEulerAngles(Vector3(0, 0, 350));
    t->SetLocalScale(Vector3(1, 1, 1));

    Tweens::LocalMove(tweens, t, Vector3(0, 2, 0), 1).SetEase(Ease::Linear);
    Tweens::MoveX(tweens, parent->GetTransform(), 20, 1).SetEase(Ease::Linear);
    Tweens::LocalRotate(tweens, t, Vector3(0, 0, 10), 1).SetEase(Ease::Linear);
    Tweens::ScaleY(tweens, t, 3, 1).SetEase(Ease::Linear);
    Frames(2);
    ExpectVec(t->LocalPosition(), Vector3(0, 1, 0));
    ExpectVec(parent->GetTransform()->Position(), Vector3(15, 0, 0));
    // Two tweens add up here: the parent is halfway from 10 to 20, and the child is 1 above it.
    ExpectVec(t->Position(), Vector3(15, 1, 0));
    // The short way round: 350 -> 10 turns through 360.
    EXPECT_NEAR(t->LocalEulerAngles().z, 360.0f, 1e-3f);
    ExpectVec(t->LocalScale(), Vector3(1, 2, 1));
    Frames(2);
    // The end may read as 10 or as 370, which is the same direction, so the two are compared as
    // angles.
    EXPECT_NEAR(Mathf::DeltaAngle(t->LocalEulerAngles().z, 10.0f), 0.0f, 1e-3f);
    ExpectVec(t->Position(), Vector3(20, 2, 0));
    // A single number scales all three axes, so y comes down from 3 while x and z come down from
    // 1.
    Tweens::Scale(tweens, t, 0.5f, 1).SetEase(Ease::Linear);
    Frames(4);
    ExpectVec(t->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(TweenShortcutsTest, DestroyedObjectStopsItsTweenWithoutTouchingIt) {
    bool killed = false, completed = false;
    Tween move =
        Tweens::Move(tweens, t, Vector3(1, 1, 0), 1).OnKill([&] { killed = true; }).OnComplete([&] {
            completed = true;
        });
    Frames(1);
    Object::Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    // Four more frames outlast the 0.5 s the tween had left at most, so a tween still running
    // would have set completed by now.
    Frames(4);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

TEST_F(TweenShortcutsTest, KillByTargetAndFade) {
    Tweens::Move(tweens, t, Vector3(1, 0, 0), 1);
    Tweens::Scale(tweens, t, 2.0f, 1);
    GameObject* other = GameObject::Create("other");
    Tweens::Move(tweens, other->GetTransform(), Vector3(5, 0, 0), 1);
    EXPECT_EQ(tweens.CountTarget(TweenKeyOf(t)), 2);
    // Passing true jumps both tweens to their end values before removing them, which is why the
    // checks below hold without a frame being run.
    EXPECT_EQ(Tweens::Kill(tweens, t, true), 2);
    ExpectVec(t->Position(), Vector3(1, 0, 0));
    ExpectVec(t->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(tweens.ActiveCount(), 1);

    Color color(1, 0.5f, 0.25f, 1);
    // The colour is read afresh through the getter at each step and just its alpha is replaced. A
    // copy taken at the start would bring red back to 1.
    Tweens::Fade(
        tweens, [&] { return color; }, [&](Color c) { color = c; }, 0, 1, go)
        .SetEase(Ease::Linear);
    Frames(1);
    color.r = 0;  // changed by someone else mid-fade: kept
    Frames(1);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FLOAT_EQ(color.r, 0.0f);
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    // A missing transform is refused when the tween is made, not on a later frame.
    EXPECT_THROW(Tweens::Move(tweens, nullptr, Vector3(), 1), ArgumentMissingError);
}

TEST_F(TweenShortcutsTest, PunchSwingsAndSettlesAtRest) {
    t->SetLocalPosition(Vector3(1, 1, 0));
    Tweens::PunchPosition(tweens, t, Vector3(0, 2, 0), 1, 4, 0.5f);
    float highest = 1, lowest = 1;
    // Steps of 1/40 land exactly on both peaks: 1/8 is frame 5 and 3/8 is frame 15.
    for (int i = 0; i < 40; ++i) {
        app.RunFrame(1.0 / 40);
        highest = std::max(highest, t->LocalPosition().y);
        lowest = std::min(lowest, t->LocalPosition().y);
    }
    ExpectVec(t->LocalPosition(), Vector3(1, 1, 0));
    // First swing out at 1/8 of the way, first swing back (halved by the elasticity) at 3/8,
    // each scaled down by the time gone.
    EXPECT_NEAR(highest, 1.0f + 2.0f * 0.875f, 1e-4f);
    // The peaks come to 1 + 1.75 = 2.75 and 1 - 0.625 = 0.375.
    EXPECT_NEAR(lowest, 1.0f - 2.0f * 0.5f * 0.625f, 1e-4f);
}

// The body runs at once up to the co_await, so stage is 1 when the call returns. The tween is
// copied into the coroutine, but stage stays a reference, so the caller's int must outlive the
// task.
Task<> AwaitMove(Tween tween, int& stage) {
    stage = 1;
    co_await tween.WaitForCompletion();
    stage = 2;
}

TEST_F(TweenShortcutsTest, AwaitingCompletionOrKill) {
    int first = 0, second = 0, third = 0;
    Tween a = Tweens::MoveX(tweens, t, 1, 0.5f);
    Tween b = Tweens::MoveY(tweens, t, 1, 5);
    Task<> ta = AwaitMove(a, first);
    Task<> tb = AwaitMove(b, second);
    EXPECT_EQ(first, 1);
    Frames(2);
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(ta.IsCompleted());
    EXPECT_EQ(second, 1);
    // Kill resumes the waiting coroutine inside the call; no frame is needed before second becomes
    // 2.
    b.Kill();
    EXPECT_EQ(second, 2);
    // An ended tween's wait is already complete.
    Task<> tc = AwaitMove(a, third);
    EXPECT_EQ(third, 2);
    EXPECT_TRUE(tb.IsCompleted());
}

}  // namespace
}  // namespace Platform
