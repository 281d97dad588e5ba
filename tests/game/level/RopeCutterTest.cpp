/*
 * Drives the rope cutter with simulated pointer input and checks both its effects: nodes marked as
 * cut, and OnRopeCutSignal fired on the scene's bus. A press on a node cuts it at once, while a
 * press on empty space starts a slash that cuts what the pointer crosses until release. SetUp
 * builds the ropes and the view but no presenter, so each test calls MakePresenter or the factory
 * when its scene is ready. Signals and cut nodes are counted separately because a signal can fire
 * without a node being cut.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "game/Scripts/Gameplay/Level/RopeCutterPresenter.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/TrailRenderer.h"

namespace LevelTest {
namespace {

using GP::Level::RopeCutterPresenter;
using GP::Level::RopeCutterView;

// Two ropes hanging 2 units apart from kinematic tacks, the first carrying the cutter's view
// with a trail on a child; every rope cut is counted.
class RopeCutterTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ropeA = MakeRope("RopeA", -1.0f);
        ropeB = MakeRope("RopeB", 1.0f);
        // The view lives on ropeA's object, so destroying that rope also removes the view; the
        // last test relies on this.
        view = ropeA->GetGameObject()->AddComponent<RopeCutterView>();
        auto* trailObject = GameObject::Create("Trail");
        trailObject->GetTransform()->SetParent(ropeA->GetTransform());
        trail = trailObject->AddComponent<Platform::TrailRenderer>();
        // Starts switched off, so a trail seen emitting later was turned on by a slash.
        trail->SetEmitting(false);
        view->trainRenderer = trail;
        // The cutter looks only at this layer, which is why the plank in a later test has to be
        // put on it.
        view->interactionLayer = Platform::LayerMask::GetMask({"Rope"});
        view->ropeSetting = ropeA;
        token = Bus().Subscribe<G::Signal::OnRopeCutSignal>(
            [this](const G::Signal::OnRopeCutSignal&) { ++cuts; });
        // The ropes need frames to build their nodes; the asserts stop a test before it indexes
        // into an empty node list.
        Frames(2);
        ASSERT_TRUE(ropeA->IsBuilt());
        ASSERT_TRUE(ropeB->IsBuilt());
    }
    void TearDown() override {
        // Lets go of the presenter while the scene it was created from still exists.
        presenter.reset();
        LevelFixture::TearDown();
    }

    // Each rope hangs from y = 2 with length 3 over 6 nodes, so its lower end is near y = -1 and
    // the space below and beside it is free for presses that must miss.
    Platform::Rope* MakeRope(const std::string& name, float x) {
        auto* tack = GameObject::Create(name + "Tack");
        tack->GetTransform()->SetPosition({x, 2, 0});
        auto* go = GameObject::Create(name);
        auto* rope = go->AddComponent<Platform::Rope>();
        rope->startTack = tack;
        rope->length = 3;
        rope->settings.nodeCount = 6;
        return rope;
    }

    void MakePresenter() {
        presenter =
            Vesperin::Scripts::Extension::FeatureExtension::GetOrCreateMvpItem<RopeCutterView,
                                                                               RopeCutterPresenter>(
                Scene(), view);
    }

    // Counts nodes in the cut state, however many signals were fired for them.
    static int CutCount(Platform::Rope* rope) {
        int n = 0;
        for (auto* node : rope->Nodes()) n += node->IsCut() ? 1 : 0;
        return n;
    }
    // The middle of a node's segment (a node object sits at its segment's top).
    Vector3 NodeAt(Platform::Rope* rope, int index) {
        // Half a segment is taken off the top because a point on the joint could hit the
        // neighbouring node. With segments of 0.5, a node whose top is at y = 1 is aimed at y =
        // 0.75. The position is read at the moment of the call, so it follows a rope that has
        // moved.
        auto top = rope->Nodes().at(static_cast<std::size_t>(index))->GetTransform()->Position();
        return {top.x, top.y - rope->SegmentLength() / 2, 0};
    }
    // A drag from `from` to `to` in `steps` frames, then the release.
    void Slash(Vector3 from, Vector3 to, int steps) {
        // The press gets a frame of its own, so the cutter decides between cutting and slashing at
        // `from`, before the pointer moves.
        Press(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // Runs from 1/steps up to exactly 1, so the last move lands on `to`; with 10 steps the
            // first covers a tenth of the way. With zero steps the loop is skipped and nothing is
            // divided.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo(from + (to - from) * t);
            Frames(1);
        }
        Release();
        Frames(1);
    }

    Platform::Rope* ropeA = nullptr;
    Platform::Rope* ropeB = nullptr;
    RopeCutterView* view = nullptr;
    Platform::TrailRenderer* trail = nullptr;
    std::shared_ptr<RopeCutterPresenter> presenter;
    Platform::SignalToken token;
    int cuts = 0;
};

TEST_F(RopeCutterTest, ATapOnANodeCutsItAndFiresTheSignal) {
    MakePresenter();
    // The view sits on ropeA, yet the tap is on ropeB: the cutter is not limited to the rope that
    // carries it.
    Tap(NodeAt(ropeB, 3));
    EXPECT_TRUE(ropeB->Nodes()[3]->IsCut());
    EXPECT_EQ(CutCount(ropeB), 1);
    EXPECT_EQ(CutCount(ropeA), 0);
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(presenter->IsSlash);
    // A tap on another collider without a node does nothing.
    Tap(Prop("Crate", {3, -3, 0})->GetTransform()->Position());
    EXPECT_EQ(cuts, 1);
}

TEST_F(RopeCutterTest, APressOnEmptySpaceDraggedAcrossRopesSlashesThem) {
    MakePresenter();
    // Both ropes hang from the same height, so a level stroke at this y crosses the two of them.
    const float y = NodeAt(ropeA, 2).y;
    Press({-3, y, 0});
    Frames(1);
    EXPECT_TRUE(presenter->IsSlash);
    EXPECT_TRUE(trail->Emitting());
    for (int i = 1; i <= 30; ++i) {
        // Steps of 0.2 from x = -3 reach ropeA's x of -1 at step 10, ropeB's x of 1 at step 20,
        // and end at x = 3.
        MoveTo({-3 + 0.2f * static_cast<float>(i), y, 0});
        Frames(1);
    }
    EXPECT_NEAR(trail->GetTransform()->Position().x, 3.0f, 1e-3f);
    EXPECT_EQ(trail->GetTransform()->Position().z, 0.0f);
    Release();
    Frames(1);
    EXPECT_FALSE(presenter->IsSlash);
    EXPECT_FALSE(trail->Emitting());
    // Only a lower bound is checked, because a stroke through a moving rope may meet more than one
    // of its nodes.
    EXPECT_GE(CutCount(ropeA), 1);
    EXPECT_GE(CutCount(ropeB), 1);
    EXPECT_GE(cuts, 2);
    // After the release moving the pointer cuts nothing.
    const int before = cuts;
    // The pointer is placed right on a node, so a slash still running after the release would show
    // up as another cut.
    MoveTo(NodeAt(ropeA, 4));
    Frames(3);
    EXPECT_EQ(cuts, before);
}

TEST_F(RopeCutterTest, APressOnANodeCutsAtOnceAndDoesNotSlash) {
    MakePresenter();
    const Vector3 node = NodeAt(ropeA, 1);
    // The drag ends on ropeB at x = 1. Had the first press also begun a slash, that rope would be
    // cut as well.
    Slash(node, {1.0f, node.y, 0}, 10);
    EXPECT_EQ(CutCount(ropeA), 1);
    EXPECT_EQ(CutCount(ropeB), 0);
    EXPECT_EQ(cuts, 1);
}

TEST_F(RopeCutterTest, ASlashOverALayerColliderWithoutANodeFiresEveryFrame) {
    auto* plank = GameObject::Create("Plank");
    // The layer lets the plank pass the view's mask, but it has no rope node that could be cut.
    plank->SetLayer(Platform::LayerMask::NameToLayer("Rope"));
    plank->GetTransform()->SetPosition({0, -3, 0});
    plank->AddComponent<Platform::BoxCollider2D>();
    MakePresenter();
    Press({-0.3f, -3.8f, 0});  // below the plank: empty space
    Frames(1);
    ASSERT_TRUE(presenter->IsSlash);
    EXPECT_EQ(cuts, 0);
    MoveTo({0, -3, 0});
    Frames(5);
    // The pointer rests on the plank for five frames and five signals arrive, so the signal
    // follows from the hit in each frame and needs neither movement nor a cut node.
    EXPECT_EQ(cuts, 5);
    Release();
    Frames(1);
}

TEST_F(RopeCutterTest, PauseGameEndAndTheRopeSettingsStopTheCutter) {
    MakePresenter();
    // Each of the three blocks is lifted before the next is set, so none can hide the failure of
    // another; the shared check comes after all of them.
    PlayState()->IsGamePause = true;
    Tap(NodeAt(ropeA, 2));
    // Pausing has to stop the slash path as well as the tap, so a full stroke across both ropes is
    // tried too.
    Slash({-3, NodeAt(ropeA, 3).y, 0}, {3, NodeAt(ropeA, 3).y, 0}, 30);
    PlayState()->IsGamePause = false;
    PlayState()->IsGameEnd = true;
    Tap(NodeAt(ropeA, 2));
    PlayState()->IsGameEnd = false;
    // ropeA is the view's ropeSetting, so its userMayCut flag is the one the cutter obeys.
    ropeA->settings.userMayCut = false;
    Tap(NodeAt(ropeA, 2));
    EXPECT_EQ(cuts, 0);
    EXPECT_EQ(CutCount(ropeA) + CutCount(ropeB), 0);
    ropeA->settings.userMayCut = true;
    // The same tap now cuts, which shows that the earlier ones were well aimed and that the
    // presenter recovers without being made again.
    Tap(NodeAt(ropeA, 2));
    EXPECT_EQ(cuts, 1);
}

TEST_F(RopeCutterTest, LivesUntilDisposedOrItsViewIsGone) {
    // Made and dropped by the factory, as the row does: it keeps cutting.
    Vesperin::Scripts::Extension::FeatureExtension::GetOrCreateMvpItem<RopeCutterView,
                                                                       RopeCutterPresenter>(Scene(),
                                                                                            view);
    // The returned pointer was discarded, so a cut here proves that something other than the
    // caller keeps the presenter alive.
    Tap(NodeAt(ropeB, 2));
    EXPECT_EQ(cuts, 1);

    MakePresenter();
    presenter->Dispose();
    // Dispose takes effect at once: no frame is stepped before these checks.
    EXPECT_FALSE(presenter->IsTicking());
    EXPECT_TRUE(presenter->IsFree());

    // The level is cleared: the dropped presenter stops with it.
    Platform::Object::Destroy(ropeA->GetGameObject());
    Frames(2);
    // ropeB is still in the scene, so a presenter that had outlived its view would find a node
    // here and raise the count to 2.
    Tap(NodeAt(ropeB, 4));
    EXPECT_EQ(cuts, 1);
}

}  // namespace
}  // namespace LevelTest
