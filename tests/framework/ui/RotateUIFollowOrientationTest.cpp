// The orientation rotator: each orientation turns the listed objects about z over half a second,
// keeping their x and y, and a newer orientation overrides a turn still running.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Scripts/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"
#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"

namespace {

using Tovarin::Scripts::UIModule::Utilities::UIStuff::RotateUIFollowOrientation;
using Tovarin::Scripts::Utilities::DetectRotateOrientation;
using O = Tovarin::Scripts::Utilities::DeviceOrientation;

// Brings an angle into the range from 0 up to 360 so that equal directions compare equal. fmod
// keeps the sign, so -90 stays -90 and then becomes 270, and -30 becomes 330.
float Wrap(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Feeds orientations to a rotator that watches a detector's state and turns two objects, then
// reads their local angles after a set number of frames. The constructor wires detector, objects
// and rotator together before any frame runs; the rotator subscribes in the first frame, so each
// test steps one before it changes the orientation.
class RotateUIFollowOrientationTest : public ::testing::Test {
protected:
    RotateUIFollowOrientationTest() {
        Platform::InstallTweens(app);
        detector =
            Platform::GameObject::Create("Detector")->AddComponent<DetectRotateOrientation>();
        // The scripted orientation must stay: the desktop detector would put its own back.
        detector->isAlive = false;
        detector->state->SetValue(O::Portrait);
        for (const char* name : {"A", "B"}) {
            auto* go = Platform::GameObject::Create(name);
            // Non-zero x and y make it visible if a turn disturbs them; -30 is read back as 330
            // after wrapping.
            go->GetTransform()->SetLocalEulerAngles({-30, 20, 0});
            objects.push_back(go);
        }
        rotator =
            Platform::GameObject::Create("Rotator")->AddComponent<RotateUIFollowOrientation>();
        rotator->detectRotateOrientation = detector;
        for (auto* go : objects) rotator->listObjects.emplace_back(go);
    }
    // Rounds up to whole frames and adds two for the start and end of a turn: 0.5 s gives 30 + 2 =
    // 32 frames.
    void Seconds(float s) { app.RunFrames(static_cast<long>(std::ceil(s * 60)) + 2); }
    void ExpectAngles(float z) {
        for (auto* go : objects) {
            auto e = go->GetTransform()->LocalEulerAngles();
            EXPECT_NEAR(Wrap(e.x), 330, 0.01f) << go->Name();
            EXPECT_NEAR(Wrap(e.y), 20, 0.01f) << go->Name();
            EXPECT_NEAR(Wrap(e.z), Wrap(z), 0.01f) << go->Name();
        }
    }

    Platform::Application app;
    DetectRotateOrientation* detector = nullptr;
    RotateUIFollowOrientation* rotator = nullptr;
    std::vector<Platform::GameObject*> objects;
};

TEST_F(RotateUIFollowOrientationTest, EachOrientationTurnsTheObjectsToItsAngle) {
    app.RunFrames(1);  // first frame: subscribes and takes the present value
    Seconds(0.5f);
    ExpectAngles(0);
    // The three orientations that lead back to 0 each follow a landscape one, so reaching 0 takes
    // a real turn and cannot pass by standing still.
    const std::pair<O, float> cases[] = {
        {O::PortraitUpsideDown, 180}, {O::LandscapeLeft, -90},
        {O::LandscapeRight, 90},      {O::FaceUp, 0},
        {O::LandscapeLeft, -90},      {O::FaceDown, 0},
        {O::LandscapeRight, 90},      {O::Unknown, 0},
    };
    for (auto [orientation, angle] : cases) {
        SCOPED_TRACE(Tovarin::Scripts::Utilities::ToString(orientation));
        rotator->RotateScreen(orientation);
        // RotateScreen writes the detector's state at once; only the turn itself takes time.
        EXPECT_EQ(detector->state->Value(), orientation);
        Seconds(0.5f);
        ExpectAngles(angle);
    }
}

TEST_F(RotateUIFollowOrientationTest, TurnTakesHalfASecondAndANewerOrientationWins) {
    app.RunFrames(1);
    rotator->RotateScreen(O::LandscapeRight);
    app.RunFrames(15);  // a quarter second: on the way
    float midway = Wrap(objects[0]->GetTransform()->LocalEulerAngles().z);
    // Halfway through a turn to 90 the exact angle depends on the easing, so the bounds are wide
    // and only rule out a turn not begun or already over.
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 80);
    rotator->RotateScreen(O::LandscapeLeft);
    Seconds(0.5f);
    ExpectAngles(-90);
    Seconds(1);  // the older turn must not finish afterwards
    ExpectAngles(-90);
}

TEST_F(RotateUIFollowOrientationTest, DestroyedObjectsAreSkippedAndADestroyedRotatorStops) {
    app.RunFrames(1);
    Platform::Object::DestroyImmediate(objects[1]);
    // Only the test's own list is shortened, so that ExpectAngles does not touch the destroyed
    // object. The rotator's list still has the entry and must pass over it.
    objects.pop_back();
    rotator->RotateScreen(O::PortraitUpsideDown);
    Seconds(0.5f);
    ExpectAngles(180);
    Platform::Object::DestroyImmediate(rotator->GetGameObject());
    // With the rotator gone this change has no one to act on it: the object stays at 180 and does
    // not go to 90.
    detector->state->SetValue(O::LandscapeRight);
    Seconds(0.5f);
    ExpectAngles(180);
}

}  // namespace
