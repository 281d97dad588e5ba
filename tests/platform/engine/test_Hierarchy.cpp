/*
 * Covers the object tree: how transforms convert between local and world placement, how lookups
 * walk children and parents, and how handles behave once their object is destroyed. Most tests
 * build a small tree by hand and compare results with values worked out from it. Whether an object
 * is active, counting its ancestors, decides what the lookups return unless inactive objects are
 * asked for.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class HierarchyTest : public EngineTestBase {};

// Compares each axis with a small tolerance, since rotating and scaling in floating point leaves
// rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, ReparentKeepsWorldOrLocalPlacement) {
    GameObject* parent = GameObject::Create("p");
    // Position, rotation and scale all differ from the defaults, so leaving any one of them out of
    // the conversion gives a wrong result below.
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform()->SetLocalScale({2, 2, 1});

    GameObject* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({12, 4, 0});
    a->GetTransform()->SetEulerAngles({0, 0, 30});
    a->GetTransform()->SetParent(parent->GetTransform());  // world stays
    ExpectNear(a->GetTransform()->Position(), {12, 4, 0});
    EXPECT_NEAR(a->GetTransform()->EulerAngles().z, 30, 1e-4f);
    ExpectNear(a->GetTransform()->LocalPosition(), {2, -1, 0});  // (2,4) rotated -90, halved
    // 30 in the world minus the parent's 90 gives -60, reported as a negative angle and not as
    // 300. The local scale becomes 1/2 for the same reason: it cancels the parent's 2.
    EXPECT_NEAR(a->GetTransform()->LocalEulerAngles().z, -60, 1e-4f);
    ExpectNear(a->GetTransform()->LocalScale(), {0.5f, 0.5f, 1});

    GameObject* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({1, 0, 0});
    b->GetTransform()->SetParent(parent->GetTransform(), false);  // local stays
    ExpectNear(b->GetTransform()->LocalPosition(), {1, 0, 0});
    // Local (1,0) is doubled to (2,0), turned by 90 degrees to (0,2), then moved by the parent's
    // (10,0) to (10,2).
    ExpectNear(b->GetTransform()->Position(), {10, 2, 0});

    // Back to the root keeps the world placement too.
    a->GetTransform()->SetParent(nullptr);
    ExpectNear(a->GetTransform()->Position(), {12, 4, 0});
    // An object without a parent becomes a root of a scene, here the active one.
    EXPECT_EQ(a->GetScene(), app->Scenes().GetActiveScene());
}

TEST_F(HierarchyTest, WorldRotationRoundTripsThroughTiltedParents) {
    GameObject* p = GameObject::Create("p");
    // With tilts on three axes the angles cannot simply be added or subtracted, so this catches
    // shortcuts that would pass for rotation about one axis.
    p->GetTransform()->SetLocalEulerAngles({30, 45, 10});
    GameObject* c = GameObject::Create("c", p->GetTransform());
    c->GetTransform()->SetEulerAngles({10, 20, 30});
    ExpectNear(c->GetTransform()->EulerAngles(), {10, 20, 30});
    Vector3 world = c->GetTransform()->TransformPoint({1, 2, 3});
    // The two point conversions must be inverses of each other under the combined rotation of
    // parent and child.
    ExpectNear(c->GetTransform()->InverseTransformPoint(world), {1, 2, 3});
}

TEST_F(HierarchyTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    // Accepting this would close a loop in the tree, and any walk up to the root would then go on
    // forever. An object as its own parent is the shortest such loop.
    EXPECT_THROW(a->GetTransform()->SetParent(b->GetTransform()), InvalidOperationError);
    EXPECT_THROW(a->GetTransform()->SetParent(a->GetTransform()), InvalidOperationError);
    // The refused calls leave the existing link as it was.
    EXPECT_EQ(b->GetTransform()->Parent(), a->GetTransform());
}

class Marker : public Component {};
// Not attached to any object, so searching for it must visit the whole tree and return null.
class Other : public Component {};

TEST_F(HierarchyTest, GetComponentInChildrenIsDepthFirstInChildOrder) {
    //  root
    //   +- a (inactive) -> a1
    //   +- b -> b1
    //   +- c
    GameObject* root = GameObject::Create("root");
    auto* t = root->GetTransform();
    GameObject* a = GameObject::Create("a", t);
    GameObject* a1 = GameObject::Create("a1", a->GetTransform());
    GameObject* b = GameObject::Create("b", t);
    GameObject* b1 = GameObject::Create("b1", b->GetTransform());
    GameObject* c = GameObject::Create("c", t);
    // Added in the reverse of the expected order, so the results can match only if they follow the
    // tree and not the order of creation. The root gets none, which makes "b" the first active
    // match.
    for (GameObject* g : {c, b1, b, a1, a}) g->AddComponent<Marker>();
    // Only "a" is switched off itself; "a1" becomes inactive through it, so the default searches
    // leave out both.
    a->SetActive(false);

    auto names = [](const std::vector<Marker*>& v) {
        std::vector<std::string> out;
        for (auto* m : v) out.push_back(m->Name());
        return out;
    };
    EXPECT_EQ(names(root->GetComponentsInChildren<Marker>()),
              (std::vector<std::string>{"b", "b1", "c"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Marker>(true)),
              (std::vector<std::string>{"a", "a1", "b", "b1", "c"}));
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->Name(), "b");
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->Name(), "a");
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), nullptr);
    // The search upwards begins with the object itself, so its own component wins over the one on
    // "b".
    EXPECT_EQ(b1->GetComponentInParent<Marker>()->Name(), "b1");
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), nullptr);  // inactive chain
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->Name(), "a1");

    EXPECT_EQ(t->Find("b/b1"), b1->GetTransform());
    EXPECT_EQ(t->Find("c"), c->GetTransform());
    EXPECT_EQ(t->Find("b1"), nullptr);  // direct children only
    // The path starts at the root's name, while Find takes a path relative to the transform it is
    // called on.
    EXPECT_EQ(b1->Path(), "root/b/b1");
}

TEST_F(HierarchyTest, FindSeesOnlyActiveObjectsOfLoadedScenes) {
    GameObject* a = GameObject::Create("target");
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
    GameObject* b = GameObject::Create("target");
    EXPECT_EQ(GameObject::Find("target"), b);
    GameObject::Create("target", app->Scenes().TemplateScene());
    b->SetActive(false);
    // Three objects now share the name: two are inactive and one is a template, so none qualifies.
    EXPECT_EQ(GameObject::Find("target"), nullptr);  // templates are never found
    b->SetTag("Player");
    b->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
}

TEST_F(HierarchyTest, HandlesReportDestroyedObjectsEvenWhenTheSlotIsReused) {
    GameObject* go = GameObject::Create("x");
    auto* m = go->AddComponent<Marker>();
    Handle<GameObject> hg = go;
    Handle<Marker> hm = m;
    // A handle to a derived component converts to one for its base, and must notice the
    // destruction just the same.
    Handle<Component> hc = hm;
    Object::DestroyImmediate(go);
    EXPECT_FALSE(hg.IsAlive());
    EXPECT_FALSE(hm.IsAlive());
    EXPECT_EQ(hc.Get(), nullptr);
    // Using a dead handle throws instead of reaching freed memory; Get is the way to ask without
    // an exception.
    EXPECT_THROW((void)hg->Name(), InvalidOperationError);
    // New objects are likely to take over the freed slots. The old handles must stay dead and not
    // start pointing at the newcomers.
    for (int i = 0; i < 8; ++i) GameObject::Create("new")->AddComponent<Marker>();
    EXPECT_FALSE(hg.IsAlive());
    EXPECT_FALSE(hm.IsAlive());
    EXPECT_FALSE(Handle<GameObject>().IsAlive());
}

}  // namespace
