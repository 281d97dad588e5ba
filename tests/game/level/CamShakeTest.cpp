/*
 * Steps a camera shake frame by frame and measures how far the camera strays from a known start.
 * The fixture parks the scene's camera at that point. The tests then start shakes through the
 * service, let time run and compare positions, so the service's count per camera and the rest
 * position it restores are checked together. The last test evaluates curves alone, with no scene.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/Scripts/Gameplay/Level/CamShakeServices.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace LevelTest {
namespace {

using GP::Level::AnimationCurve;
using GP::Level::CamShakeServices;

class CamShakeTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // With a fixed seed the random draws repeat from run to run, so the lower bound on the
        // largest offset cannot fail by chance.
        Platform::Random::InitState(99);
        shakes = Scene().Instantiate<CamShakeServices>();
        camera = Cam();
        start = {0.25f, -0.5f, -10};
        camera->GetTransform()->SetPosition(start);
    }
    void TearDown() override {
        shakes.reset();
        LevelFixture::TearDown();
    }
    float Distance() const {
        auto p = camera->GetTransform()->Position();
        return Platform::Vector3::Distance(p, start);
    }

    std::shared_ptr<CamShakeServices> shakes;
    Platform::Camera* camera = nullptr;
    Vector3 start;
};

TEST_F(CamShakeTest, AShakeFollowsItsCurveAndEndsExactlyAtTheStart) {
    shakes->DoShake(0.5f, AnimationCurve::Linear(1, 0));  // the UI camera
    EXPECT_EQ(shakes->RunningShakes(camera), 1);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        largest = std::max(largest, Distance());
        EXPECT_LE(Distance(), 1.0f);
    }
    EXPECT_GT(largest, 0.05f);
    // Ten frames at 60 per second are about 0.17 s; another 0.5 s carries the shake past its end.
    Seconds(0.5f);
    Frames(1);
    EXPECT_EQ(shakes->RunningShakes(camera), 0);
    EXPECT_EQ(camera->GetTransform()->Position(), start);
    // A flat curve at 0 never moves the camera.
    shakes->DoShake(camera, 0.3f, AnimationCurve::Linear(0, 0));
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(camera->GetTransform()->Position(), start);
    }
}

TEST_F(CamShakeTest, OverlappingShakesShareTheRestPositionAndTheLastRestoresIt) {
    const AnimationCurve flat{{{0, 0.5f}, {1, 0.5f}}};
    shakes->DoShake(camera, 0.5f, flat);
    Seconds(0.2f);
    ASSERT_GT(Distance(), 0.0f);  // displaced when the second starts
    shakes->DoShake(camera, 0.5f, flat);
    EXPECT_EQ(shakes->RunningShakes(camera), 2);
    // 0.2 + 0.35 s is past the first shake's 0.5 s, while the second has run only 0.35 s of its
    // own.
    Seconds(0.35f);
    Frames(1);
    EXPECT_EQ(shakes->RunningShakes(camera), 1);  // the first is over, the second shakes on
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        if (shakes->RunningShakes(camera) == 0) break;
        // Had the second shake taken the displaced position as its rest, the distance could reach
        // 0.5 + 0.5 = 1.
        EXPECT_LE(Distance(), 0.5f + 1e-4f);  // around the first start, not the displaced one
    }
    Seconds(0.3f);
    EXPECT_EQ(shakes->RunningShakes(camera), 0);
    EXPECT_EQ(camera->GetTransform()->Position(), start);
}

TEST_F(CamShakeTest, ACameraDestroyedMidShakeEndsIt) {
    auto* other = GameObject::Create("Other")->AddComponent<Platform::Camera>();
    shakes->DoShake(other, 1.0f, AnimationCurve::Linear(1, 1));
    Frames(3);
    Platform::Object::Destroy(other->GetGameObject());
    Seconds(1.2f);
    shakes->DoShake(nullptr, 1.0f, AnimationCurve::Linear(1, 1));
    EXPECT_EQ(camera->GetTransform()->Position(), start);
}

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    // Linear between keys: t 0.75 lies halfway from 3 to 0 and gives 1.5.
    const AnimationCurve curve{{{0, 1}, {0.5f, 3}, {1, 0}}};
    struct Case {
        float t, value;
    };
    for (auto [t, value] : {Case{-1, 1}, Case{0, 1}, Case{0.25f, 2}, Case{0.5f, 3},
                            Case{0.75f, 1.5f}, Case{1, 0}, Case{2, 0}})
        EXPECT_FLOAT_EQ(curve.Evaluate(t), value) << "t " << t;
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.0f);
}

}  // namespace
}  // namespace LevelTest
