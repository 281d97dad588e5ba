// A scripted tap at a screen point, turned into a world point by the main camera, finds the
// collider under it: the path the game's tap input takes.
#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using namespace Platform;

TEST(CameraTap, ScreenTapResolvesToTheColliderUnderIt) {
    EngineHostOptions options = EngineHost::ForTests();
    // Tied to the camera size below: 960 px over 16 units and 540 px over 9 units both give 60 px
    // per unit. Changing one of these numbers shifts the screen points worked out by hand.
    options.width = 540;
    options.height = 960;
    EngineHost host(options);
    host.Start();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    // Ten units away from the colliders' plane at z = 0, which is the depth tapAt passes to
    // ScreenToWorldPoint.
    camObj->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 8;  // 16 world units tall, 9 wide

    GameObject* box = GameObject::Create("Box");
    box->GetTransform()->SetPosition({-2, 3, 0});
    box->AddComponent<BoxCollider2D>()->size = {1, 1};
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetPosition({2, -4, 0});
    // Kinematic bodies are not moved by gravity, so the ball stays at (2, -4) while frames run.
    ball->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
    host.Run(2);

    ASSERT_EQ(Camera::Main(), cam);
    PointerInput& input = *PointerInput::Current();
    ScriptedPointer pointer(input);
    // Sends a world point through the camera to the screen, then takes the position the input
    // reports back to the world. A frame must run before the press can be read. The release gets a
    // frame of its own, so the next tap is a new press.
    auto tapAt = [&](Vector3 world) -> Collider2D* {
        Vector3 screen = cam->WorldToScreenPoint(world);
        pointer.Press({screen.x, screen.y});
        host.Run(1);
        EXPECT_TRUE(input.GetPointerDown());
        Vector3 hit =
            cam->ScreenToWorldPoint({input.PointerPosition().x, input.PointerPosition().y, 10});
        pointer.Release();
        host.Run(1);
        return Physics2D::OverlapPoint({hit.x, hit.y});
    };

    // Screen points computed by hand: 60 px per world unit, origin at the centre.
    Vector3 boxOnScreen = cam->WorldToScreenPoint({-2, 3, 0});
    // That gives (150, 300). Screen y grows downwards, so a point above the centre has the smaller
    // y.
    EXPECT_NEAR(boxOnScreen.x, 270 - 2 * 60, 0.5);
    EXPECT_NEAR(boxOnScreen.y, 480 - 3 * 60, 0.5);

    // Both taps are off-centre but inside. The box spans -2.5 to -1.5 in x and 2.5 to 3.5 in y,
    // and the second point lies about 0.22 from the ball's centre, within its radius of 0.5.
    Collider2D* first = tapAt({-2.3f, 3.2f, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "Box");
    Collider2D* second = tapAt({2.2f, -4.1f, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGameObject()->Name(), "Ball");
    EXPECT_EQ(tapAt({0, 0, 0}), nullptr) << "empty space hits nothing";
}
