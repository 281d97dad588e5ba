/*
 * Gives a test its own application, physics and prefab library on top of process-wide state: the
 * content root, the class registry and the skeleton cache. SetUp fills the root and registry
 * before it creates the objects, and TearDown drops the library and then the application before it
 * clears that state. A test therefore sees no classes or cached skeletons left by an earlier one.
 * The helpers only place objects; simulated time passes when Frames runs.
 */
#pragma once
// A running application with physics, the class registry filled for prefabs, and the repo's
// content folder, so tests build the same figure and rope the game loads.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/AnimClasses.h"
#include "platform/anim/SkeletonData.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderClasses.h"

namespace Platform::AnimTest {

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ContentRoot::Set(std::filesystem::path(RP_SOURCE_DIR) / "content");
        auto& reg = Registry::Instance();
        reg.Clear();
        RegisterEngineClasses(reg);
        RegisterRenderClasses(reg);
        RegisterAnimClasses(reg);
        app = std::make_unique<Application>();
        Physics2DSystem::Install(*app);
        library = std::make_unique<PrefabLibrary>();
    }
    void TearDown() override {
        library.reset();
        app.reset();
        Registry::Instance().Clear();
        SkeletonData::ClearCache();
        ContentRoot::ResetToDefault();
    }
    // Frames of one fixed step each.
    void Frames(int n) {
        // Each step is 0.02 s, so Frames(50) is one second of game time.
        for (int i = 0; i < n; ++i) app->RunFrame(0.02);
    }
    GameObject* Ground(float y) {
        GameObject* g = GameObject::Create("Ground");
        g->GetTransform()->SetPosition({0, y, 0});
        // The box is 1 high around the object's position, so Ground(-3) has its top face at -2.5.
        g->AddComponent<BoxCollider2D>()->size = {40, 1};
        return g;
    }
    GameObject* Figure(Vector3 at) {
        GameObject* f = library->Instantiate("Prefabs/StickFigure");
        // Placed before a frame has run, so the parts built in the first frame start from this
        // position.
        f->GetTransform()->SetPosition(at);
        return f;
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<PrefabLibrary> library;
};

}  // namespace Platform::AnimTest
