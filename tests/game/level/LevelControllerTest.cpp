/*
 * Follows an explosion signal from the bus through the level's presenter to a running camera
 * shake, and checks the effect player and the explosion handler beside it. The fixture binds the
 * shake service and agent handler into the scene, a helper builds a level object with its view,
 * and the presenter made for that view does the listening. Disposing and binding it again must
 * change only whether it listens, never how many times.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "game/Scripts/Gameplay/Level/ExplosionHandler.h"
#include "game/Scripts/Gameplay/Level/LevelControllerPresenter.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace LevelTest {
namespace {

using GP::Level::AnimationCurve;
using GP::Level::CamShakeServices;
using GP::Level::LevelControllerPresenter;
using GP::Level::LevelControllerView;
using Vesperin::Scripts::Extension::FeatureExtension;

class LevelControllerTest : public LevelFixture {
protected:
    void InstallLevelExtra(Platform::DiContainer& c) override {
        c.BindInterfacesAndSelfTo<CamShakeServices>().AsCached();
        // Cached, so the presenter and a later Resolve get the same instance, which the first test
        // compares.
        c.BindInterfacesAndSelfTo<GP::AgentHandler>().AsCached();
    }
    void TearDown() override {
        presenter.reset();
        LevelFixture::TearDown();
    }

    // A level object with the controller view and an inactive effect child.
    LevelControllerView* MakeLevel() {
        auto* level = GameObject::Create("Level");
        auto* effect = GameObject::Create("Effect");
        effect->GetTransform()->SetParent(level->GetTransform());
        // Inactive, so the view finds the effect only if its lookup includes inactive children.
        effect->SetActive(false);
        vfx = effect->AddComponent<GP::Level::VFXService>();
        vfx->particleSystem = effect->AddComponent<Platform::ParticleSystem>();
        auto* view = level->AddComponent<LevelControllerView>();
        view->curve = AnimationCurve::Linear(1, 0);
        return view;
    }
    void Explode() { Bus().Fire(G::Signal::OnExplodeSignal{{1, 2, 0}}); }
    Vector3 CamAt() { return Cam()->GetTransform()->Position(); }

    std::shared_ptr<LevelControllerPresenter> presenter;
    GP::Level::VFXService* vfx = nullptr;
};

TEST_F(LevelControllerTest, AnExplosionShakesTheCameraHalfASecondAlongTheViewsCurve) {
    auto* view = MakeLevel();
    EXPECT_EQ(view->vfxServices(), vfx);  // found though inactive
    // This call also binds the presenter: the test never calls BindData before the first
    // explosion, yet it starts a shake.
    presenter = FeatureExtension::GetOrCreateMvpItem<LevelControllerView, LevelControllerPresenter>(
        Scene(), view);
    ASSERT_NE(presenter->camShakeServices, nullptr);
    EXPECT_EQ(presenter->agentHandler, Scene().Resolve<GP::AgentHandler>());
    const Vector3 start = CamAt();
    Explode();
    EXPECT_EQ(presenter->camShakeServices->RunningShakes(Cam()), 1);
    Frames(2);
    EXPECT_NE(CamAt(), start);
    Seconds(0.5f);
    Frames(1);
    EXPECT_EQ(CamAt(), start);
    EXPECT_EQ(presenter->camShakeServices->RunningShakes(Cam()), 0);

    presenter->Dispose();
    // Disposed, the presenter no longer hears the signal, so the count stays at 0.
    Explode();
    EXPECT_EQ(presenter->camShakeServices->RunningShakes(Cam()), 0);
    // Bound again (a reused presenter), it listens once, not twice.
    presenter->BindData();
    // A second subscription would turn the one explosion below into two shakes and a count of 2.
    presenter->BindData();
    Explode();
    EXPECT_EQ(presenter->camShakeServices->RunningShakes(Cam()), 1);
}

TEST_F(LevelControllerTest, ALevelWithoutAViewGetsAPresenterThatDoesNothing) {
    // The presenter is still created and gets its services, but without a view there is no curve
    // to shake along.
    presenter = FeatureExtension::GetOrCreateMvpItem<LevelControllerView, LevelControllerPresenter>(
        Scene(), static_cast<LevelControllerView*>(nullptr));
    Explode();
    Frames(2);
    EXPECT_EQ(presenter->camShakeServices->RunningShakes(Cam()), 0);
}

TEST_F(LevelControllerTest, TheEffectPlaysWhereItIsOrAtAPoint) {
    MakeLevel();
    // MakeLevel leaves the effect inactive, so it is switched on before it is asked to play.
    vfx->GetGameObject()->SetActive(true);
    auto* particles = vfx->particleSystem.Get();
    vfx->PlayVfx({4, 5, 0});
    EXPECT_EQ(particles->GetTransform()->Position(), (Vector3{4, 5, 0}));
    EXPECT_TRUE(particles->IsPlaying());
    // Stopped first, so that the next IsPlaying check proves the second call started it again.
    particles->Stop(true);
    vfx->PlayVfx();
    // Without a point the effect stays where the previous call put it.
    EXPECT_EQ(particles->GetTransform()->Position(), (Vector3{4, 5, 0}));
    EXPECT_TRUE(particles->IsPlaying());
    vfx->particleSystem = {};
    vfx->PlayVfx({1, 1, 0});  // nothing to play
}

}  // namespace
}  // namespace LevelTest

namespace LevelTest {
namespace {

TEST_F(LevelControllerTest, TheExplosionHandlerTagsItsObjectsAndGivesThemColliders) {
    auto* bare = GameObject::Create("Barrel");
    auto* tagged = Prop("Mine", {2, 0, 0});
    tagged->SetTag("Explosion");
    auto* round = GameObject::Create("Grenade");
    round->AddComponent<Platform::CircleCollider2D>();
    GP::Level::ExplosionHandler handler;
    // The null entry is skipped: four go in and three are kept.
    handler.BindData({bare, nullptr, tagged, round});
    for (auto* go : {bare, tagged, round}) {
        EXPECT_EQ(go->Tag(), "Explosion") << go->Name();
        // Exactly one collider each: Barrel had none and gains a box, while Grenade keeps its
        // circle and gets no second one.
        EXPECT_EQ(go->GetComponents<Platform::Collider2D>().size(), 1u) << go->Name();
    }
    EXPECT_NE(bare->GetComponent<Platform::BoxCollider2D>(), nullptr);
    EXPECT_EQ(round->GetComponent<Platform::BoxCollider2D>(), nullptr);
    EXPECT_EQ(handler.explosionObjects.size(), 3u);
    handler.Dispose();
}

}  // namespace
}  // namespace LevelTest
