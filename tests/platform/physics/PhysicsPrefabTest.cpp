// Physics components built from prefab JSON through the class registry, then simulated.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Json.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/Rigidbody2D.h"

using namespace Platform;

namespace {

// The bob's anchor (-1, 0) is local to the bob at (1, 2), so the hinge sits at (0, 2), exactly on
// the pivot, and the arm is 1 long. Moving either object or the anchor breaks the numbers the
// first test computes. References use the "id" values, while the test looks children up by "name".
const char* kPendulum = R"({
  "name": "Pendulum",
  "children": [
    {"id": "ground", "name": "Ground", "layer": 6, "transform": {"position": [0, -5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"size": {"x": 20, "y": 1}}}]},
    {"id": "pivot", "name": "Pivot", "transform": {"position": [0, 2, 0]},
     "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}}]},
    {"id": "bob", "name": "Bob", "transform": {"position": [1, 2, 0]},
     "components": [
       {"type": "Rigidbody2D", "fields": {"mass": 2, "gravityScale": 1,
                                          "sharedMaterial": {"friction": 0.1, "bounciness": 0.5}}},
       {"type": "BoxCollider2D", "fields": {"size": {"x": 0.5, "y": 0.5}}},
       {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "pivot"},
                                           "anchor": {"x": -1, "y": 0},
                                           "useLimits": true,
                                           "limits": {"min": -30, "max": 30}}}
     ]}
  ]
})";

class PhysicsPrefabTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so it is emptied before registering and again
    // in TearDown. That way no test depends on classes another one left behind.
    void SetUp() override {
        auto& reg = Registry::Instance();
        reg.Clear();
        RegisterEngineClasses(reg);
        RegisterPhysicsClasses(reg);
    }
    void TearDown() override { Registry::Instance().Clear(); }
};

}  // namespace

TEST_F(PhysicsPrefabTest, FieldsFromJsonReachTheComponents) {
    Application app;
    PrefabLibrary library;
    auto asset = library.Add("test/pendulum", ParseJson(kPendulum, "pendulum"), "pendulum");
    GameObject* root = library.Instantiate(*asset);
    GameObject* bob = root->GetTransform()->Find("Bob")->GetGameObject();
    auto* body = bob->GetComponent<Rigidbody2D>();
    auto* hinge = bob->GetComponent<HingeJoint2D>();
    // Stops here if a component is missing, because the lines below dereference both pointers.
    ASSERT_TRUE(body && hinge);
    EXPECT_FLOAT_EQ(body->mass, 2);
    ASSERT_TRUE(body->sharedMaterial);
    EXPECT_FLOAT_EQ(body->sharedMaterial->bounciness, 0.5f);
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_FLOAT_EQ(hinge->limits.min, -30);
    // The JSON holds only the id "pivot". This checks that instantiation turned it into a live
    // reference to the new Pivot object.
    ASSERT_TRUE(hinge->connectedBody.IsAlive());
    EXPECT_EQ(hinge->connectedBody->GetGameObject()->Name(), "Pivot");
    EXPECT_EQ(root->GetTransform()->Find("Ground")->GetGameObject()->Layer(), 6);

    // Released from horizontal, the bob swings down until the 30 degree limit stops it.
    for (int i = 0; i < 180; ++i) app.RunFrame();
    Vector3 p = bob->GetTransform()->Position();
    // The angle of the bob around the pivot at (0, 2), which is why only y is shifted. It starts
    // at atan2(0, 1) = 0, and at the lower limit the bob is near (0.87, 1.5), giving -30.
    float angle = std::atan2(p.y - 2.0f, p.x) * 180.0f / 3.14159265f;
    // The extra 1.5 degrees leaves room for the solver, which holds limits only approximately.
    EXPECT_GT(angle, -31.5f) << "the hinge limit holds";
    EXPECT_LT(angle, 0.5f) << "gravity pulled the bob down";
    EXPECT_NEAR(std::hypot(p.x, p.y - 2.0f), 1.0f, 0.05f) << "the hinge keeps its length";
}

TEST_F(PhysicsPrefabTest, UnknownFieldNamesThePrefab) {
    Application app;
    PrefabLibrary library;
    auto doc = ParseJson(
        R"({"name": "X", "components": [{"type": "Rigidbody2D", "fields": {"weight": 3}}]})", "x");
    // Both Add and Instantiate are inside the try, so the error may come from either. FAIL()
    // records the failure and returns from the test, so it does not end up in the catch block
    // below.
    try {
        auto asset = library.Add("test/bad", doc, "bad.json");
        library.Instantiate(*asset);
        FAIL() << "an unknown field must fail";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("weight"), std::string::npos) << e.what();
    }
}
