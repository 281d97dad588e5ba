/*
 * Checks an orthographic camera's mapping between world, screen and viewport, the sizes it
 * derives, and how the main camera is picked. The fixture sets the screen size anew for each test,
 * because that size is shared through Screen and one test changes it. Cameras are made as
 * components of new game objects, so a test that needs one gone destroys its object.
 */
#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace Platform {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    Camera* MakeCamera(const char* name, Vector3 at, float size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* cam = go->AddComponent<Camera>();
        // The size is half the view's height in world units: 5 shows 10 units from top to bottom.
        cam->SetOrthographicSize(size);
        return cam;
    }
    Application app;
};

struct ConversionCase {
    int width, height;
    float orthoSize;
    Vector3 cameraPos;
    Vector3 world;
    Vector3 screen;
};

// Screen y runs down from the top, and z is the distance in front of the camera. In the last case
// the point is 2 units right of the camera and 1 below it, at 50 px/unit: (200 + 100, 100 + 50),
// with z = 0 - (-1) = 1.
TEST_F(CameraTest, WorldAndScreenPointsMapBothWaysAtTwoSizes) {
    const ConversionCase cases[] = {
        // Portrait: 960 px over 10 units = 96 px/unit; centre (270, 480).
        {540, 960, 5, {0, 0, -10}, {0, 0, 0}, {270, 480, 10}},
        {540, 960, 5, {0, 0, -10}, {1, 2, 0}, {270 + 96, 480 - 192, 10}},
        {540, 960, 5, {3, -1, -10}, {3, -1, 5}, {270, 480, 15}},
        // Landscape, 200 px over 4 units = 50 px/unit; centre (200, 100).
        {400, 200, 2, {0, 0, 0}, {-4, 2, 0}, {0, 0, 0}},
        {400, 200, 2, {10, 10, -1}, {12, 9, 0}, {300, 150, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " world " << c.world.x << "," << c.world.y);
        Camera* cam = MakeCamera("cam", c.cameraPos, c.orthoSize);
        // Takes the place of the 540x960 screen size for this camera.
        cam->SetTargetSize(c.width, c.height);
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
        Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        EXPECT_NEAR(w.z, c.world.z, 1e-3);
        Object::DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, SizesFollowTheScreenAndTheViewport) {
    Camera* cam = MakeCamera("cam", {0, 0, -10}, 5);
    EXPECT_EQ(cam->PixelWidth(), 540);
    EXPECT_EQ(cam->PixelHeight(), 960);
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
    Screen::SetSize(1000, 500);
    EXPECT_EQ(cam->PixelWidth(), 1000);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    Rect world = cam->WorldRect();
    EXPECT_FLOAT_EQ(world.width, 20.0f);
    EXPECT_FLOAT_EQ(world.height, 10.0f);

    // Right half of the screen: the centre of the view is the centre of that half.
    cam->SetViewportRect(Rect(0.5f, 0, 0.5f, 1));
    // Half of 1000 px, starting at 500, which puts the centre at 500 + 250 = 750.
    EXPECT_EQ(cam->PixelWidth(), 500);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(s.x, 750);
    EXPECT_FLOAT_EQ(s.y, 250);
    Vector3 v = cam->WorldToViewportPoint(cam->ViewportToWorldPoint({0.25f, 0.75f, 0}));
    EXPECT_NEAR(v.x, 0.25f, 1e-5);
    EXPECT_NEAR(v.y, 0.75f, 1e-5);
    // A viewport reaching off the screen is clamped to it.
    cam->SetViewportRect(Rect(0.5f, 0, 2, 1));
    // From 0.5 on only half the screen is left, so the width of 2 is cut to 0.5.
    EXPECT_EQ(cam->PixelWidth(), 500);

    EXPECT_THROW(cam->SetOrthographicSize(0), OutOfRangeError);
}

// plain is created first but lacks the tag, so it is not picked. Disabled, inactive and destroyed
// cameras leave the list: at the end b is still inactive and a is destroyed, so only plain
// remains.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera("plain", {}, 5);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera("a", {}, 5);
    Camera* b = MakeCamera("b", {}, 5);
    a->GetGameObject()->SetTag("MainCamera");
    b->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a->SetEnabled(true);  // re-enabled: joins at the end, and is the only one
    EXPECT_EQ(Camera::Main(), a);
    Object::DestroyImmediate(a->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras()[0], plain);
}

}  // namespace
}  // namespace Platform
