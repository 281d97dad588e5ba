/*
 * Checks two level scripts that wait for outside wiring before they act. MoveBehavior holds its
 * move until a bus is injected, and its StartTask tells how the wait ended: completed, faulted on
 * timeout, or cancelled with the object. TutorialMono animates its hand at once but reacts to
 * drags only after the init_signal row has run. Both fixtures set the script's fields right after
 * AddComponent and before stepping a frame, and the tests then advance game time with Seconds and
 * Frames.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/Scripts/Gameplay/Level/MoveBehavior.h"
#include "game/Scripts/Gameplay/Level/TutorialMono.h"

namespace LevelTest {
namespace {

using GP::Level::MoveBehavior;
using GP::Level::TutorialMono;

class MoveBehaviorTest : public LevelFixture {
protected:
    // The defaults describe a half-second move of 2 units along x, so a mover placed at {1, 1, 0}
    // ends at {3, 1, 0}. A test may still change fields before it steps a frame.
    MoveBehavior* Mover(Vector3 at) {
        auto* go = Prop("Mover", at);
        auto* move = go->AddComponent<MoveBehavior>();
        move->time = 0.5f;
        move->moveAmount = {2, 0, 0};
        return move;
    }
    Vector3 At(MoveBehavior* move) { return move->GetTransform()->Position(); }
};

TEST_F(MoveBehaviorTest, WithoutAnInjectedBusItTimesOutAfterTwoSecondsAndNeverMoves) {
    auto* move = Mover({1, 1, 0});
    Seconds(1.9f);
    EXPECT_FALSE(move->StartTask().IsCompleted());
    // 1.9 s plus 0.2 s passes the two-second limit, so the two checks sit on either side of it.
    Seconds(0.2f);
    Frames(1);
    ASSERT_TRUE(move->StartTask().IsFaulted());
    // The sum accepts the message at either console level but demands that it is logged exactly
    // once.
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, MoveBehavior::kTimedOut) +
                  Lines(Platform::ConsoleLevel::Exception, MoveBehavior::kTimedOut),
              1u);
    Seconds(1.0f);
    EXPECT_EQ(At(move), (Vector3{1, 1, 0}));
    // A bus that comes later changes nothing.
    Run("inject_object", nullptr, "Mover");
    Seconds(1.0f);
    EXPECT_EQ(At(move), (Vector3{1, 1, 0}));
}

TEST_F(MoveBehaviorTest, AnInjectedBusStartsTheMoveByItsAmountWithLoops) {
    auto* move = Mover({1, 1, 0});
    move->loop = 2;
    move->loopType = Platform::LoopType::Yoyo;
    move->delayBetweenLoops = 0.25f;
    // Ten frames without a bus stay far inside the time limit, so the injection arrives while the
    // start is still waiting.
    Frames(10);
    Run("inject_object", nullptr, "Mover");
    Frames(1);
    EXPECT_TRUE(move->StartTask().IsCompleted());
    EXPECT_FALSE(move->StartTask().IsFaulted());
    EXPECT_EQ(move->MoveSequence().Loops(), 2);
    // One cycle is the 0.25 s pause plus the 0.5 s move, 0.75 s; two cycles take 1.5 s.
    EXPECT_FLOAT_EQ(move->MoveSequence().Duration(false), 0.75f);
    Seconds(0.2f);
    EXPECT_EQ(At(move), (Vector3{1, 1, 0}));  // the pause comes first
    float furthest = 0;
    // The peak must be sampled on the way, because after the yoyo the mover is back where it
    // began. Covering 2 units in 0.5 s averages about 0.067 units a frame, so the highest sample
    // can fall slightly short of 3.
    for (int i = 0; i < 90; ++i) {  // 1.5 s: both cycles and a little more
        Frames(1);
        furthest = std::max(furthest, At(move).x);
        EXPECT_EQ(At(move).y, 1.0f);
    }
    EXPECT_NEAR(furthest, 3.0f, 0.07f);    // moved by the amount
    EXPECT_NEAR(At(move).x, 1.0f, 1e-3f);  // and back after the yoyo
    EXPECT_FALSE(move->MoveSequence().IsActive());
}

TEST_F(MoveBehaviorTest, MovesToATransformOrEndsWhenTheObjectGoes) {
    auto* target = Prop("Target", {-4, 2, 0});
    auto* move = Mover({1, 1, 0});
    // Switches from the relative moveAmount to the target's position; moveAmount is still {2, 0,
    // 0} here and must not affect the end point.
    move->moveFromPosition = false;
    move->moveToTransform = target->GetTransform();
    // Injects straight from the scene's container instead of through the inject_object row; the
    // 0.6 s that follow cover the 0.5 s move.
    move->InjectFrom(Scene());
    Seconds(0.6f);
    EXPECT_NEAR(Platform::Vector3::Distance(At(move), {-4, 2, 0}), 0.0f, 1e-3f);

    auto* doomed = Mover({0, 0, 0});
    Frames(3);
    Platform::Object::Destroy(doomed->GetGameObject());
    // The task is taken before the next frame runs, so the check below needs only this handle and
    // not the destroyed component.
    auto task = doomed->StartTask();
    Frames(2);
    EXPECT_TRUE(task.IsCanceled());
    // Destruction during the wait counts as a cancellation, so no timeout may be logged.
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, MoveBehavior::kTimedOut), 0u);
}

class TutorialMonoTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        crate = Prop("Crate", {2, 0, 0}, {"draggable"});
        other = Prop("Other", {-2, -2, 0}, {"draggable"});
        hand = GameObject::Create("Hand");
        hand->GetTransform()->SetPosition({0, 0, 0});
        target = GameObject::Create("HandTarget");
        target->GetTransform()->SetPosition({0, 3, 0});
        auto* go = GameObject::Create("Tutorial");
        // Registered under this id so that the init_signal row can find the object by name.
        PlayState()->Add("Tutorial", go);
        tutorial = go->AddComponent<TutorialMono>();
        tutorial->tapObjectRequire = crate;
        tutorial->hand = hand;
        tutorial->handTarget = target;
        // The first frame runs only after the hand, its target and the required object are set,
        // since the script needs them for its animation.
        Frames(1);
    }

    GameObject* crate = nullptr;
    GameObject* other = nullptr;
    GameObject* hand = nullptr;
    GameObject* target = nullptr;
    TutorialMono* tutorial = nullptr;
};

TEST_F(TutorialMonoTest, TheHandMovesForEverAndHidesOnTheBeginDragOfItsObject) {
    // Having the bus is not the same as listening: the bus is already present here, while the
    // subscription waits for the row.
    EXPECT_NE(tutorial->signalBus, nullptr);
    EXPECT_FALSE(tutorial->IsListening());
    Seconds(1.5f);
    EXPECT_NEAR(hand->GetTransform()->Position().y, 3.0f, 0.1f);
    Seconds(0.6f);  // a new cycle from the start
    // At 1.5 s the hand is near the target's y of 3, and at 2.1 s it is below 1, so the loop jumps
    // back to the start instead of drifting on.
    EXPECT_LT(hand->GetTransform()->Position().y, 1.0f);

    Run("init_signal", nullptr, "Tutorial");
    EXPECT_TRUE(tutorial->IsListening());
    // The other crate is draggable too, so this shows that the script compares the dragged object
    // with tapObjectRequire and ignores the rest.
    Tap(other->GetTransform()->Position(), 3);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_TRUE(tutorial->mySequence.IsActive());
    Tap(crate->GetTransform()->Position(), 3);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(tutorial->mySequence.IsActive());

    // The crate outlives the tutorial, so the tap after this still begins a drag; a subscription
    // left behind would call into a destroyed component.
    Platform::Object::Destroy(tutorial->GetGameObject());
    Frames(1);
    Tap(crate->GetTransform()->Position(), 3);  // nobody listens any more
}

// The same tap on the required crate as in the test above, but with no init_signal run, so neither
// the hand nor its sequence may stop.
TEST_F(TutorialMonoTest, WithoutTheInitSignalRowTheHandNeverHides) {
    Tap(crate->GetTransform()->Position(), 3);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_TRUE(tutorial->mySequence.IsActive());
}

}  // namespace
}  // namespace LevelTest
