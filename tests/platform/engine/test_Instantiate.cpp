/*
 * Tests copying of object trees: a template is built, Instantiate clones its objects and
 * components, and the copy is checked for independence from the source. References to objects
 * within the tree must lead to their copies, while outside references stay as they are. Components
 * added by name go through the process-wide registry, which also knows their fields.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class Weapon : public Component {
public:
    int damage = 1;
    std::vector<int> hits;
    Handle<Transform> tip;      // inside the tree: remapped to the copy
    Handle<GameObject> target;  // outside the tree: kept

protected:
    // Without this step the copied handle would still lead to the template's own tip.
    void OnCloned(const CloneMap& map) override { tip = map.Remap(tip); }
};

class NoCopy : public Component {
public:
    // A unique_ptr cannot be copied, which makes the whole component uncopyable.
    std::unique_ptr<int> owned;
};

class InstantiateTest : public EngineTestBase {};

TEST_F(InstantiateTest, CopyIsDeepAndRemapsReferencesInsideTheTree) {
    GameObject* world = GameObject::Create("target");
    GameObject* t = GameObject::Create("sword", app->Scenes().TemplateScene());
    t->SetTag("Weapon");
    t->SetLayer(6);
    t->GetTransform()->SetLocalPosition({1, 2, 0});
    GameObject* tip = GameObject::Create("tip", t->GetTransform());
    tip->SetActive(false);
    auto* w = t->AddComponent<Weapon>();
    w->damage = 7;
    w->hits = {1, 2};
    w->tip = tip->GetTransform();
    w->target = world;
    tip->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());  // templates stay dormant

    GameObject* parent = GameObject::Create("holder");
    parent->GetTransform()->SetPosition({10, 0, 0});
    // Only a parent is given, so the template's local position (1,2,0) is kept and the parent's
    // (10,0,0) shifts it to (11,2,0).
    GameObject* copy = Object::Instantiate(t, parent->GetTransform());
    auto* cw = copy->GetComponent<Weapon>();
    ASSERT_NE(cw, nullptr);
    EXPECT_NE(cw, w);
    EXPECT_EQ(cw->damage, 7);
    cw->hits.push_back(3);
    // The hit was added to the copy alone; a shared list would show 3 entries here.
    EXPECT_EQ(w->hits.size(), 2u);
    EXPECT_EQ(cw->tip.Get(), copy->GetTransform()->Find("tip"));
    EXPECT_EQ(cw->target.Get(), world);
    EXPECT_EQ(copy->Tag(), "Weapon");
    EXPECT_EQ(copy->Layer(), 6);
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(11, 2, 0));  // local placement kept
    EXPECT_FALSE(copy->GetTransform()->Find("tip")->GetGameObject()->ActiveSelf());

    GameObject* placed =
        Object::Instantiate(t, Vector3(5, 5, 0), Vector3(0, 0, 90), parent->GetTransform());
    // An explicit position is taken as a world position even with a parent. Read as local, it
    // would come out at (15,5,0).
    EXPECT_EQ(placed->GetTransform()->Position(), Vector3(5, 5, 0));
    EXPECT_NEAR(placed->GetTransform()->EulerAngles().z, 90, 1e-4f);

    // Copying a component clones the object it sits on and returns the matching component of the
    // clone. With no parent given, the clone goes to the active scene.
    Weapon* fromComponent = Object::Instantiate(cw);
    EXPECT_EQ(fromComponent->GetGameObject()->GetScene(), app->Scenes().GetActiveScene());
    EXPECT_EQ(fromComponent->damage, 7);

    copy->GetTransform()->Find("tip")->GetGameObject()->SetActive(true);
    // The tips of the other two copies are still inactive and have not awoken, so only one pair is
    // logged.
    EXPECT_EQ(log, (Log{"tip.Awake", "tip.OnEnable"}));  // copies are live
}

TEST_F(InstantiateTest, UncopyableComponentFailsCleanly) {
    GameObject* t = GameObject::Create("t");
    t->AddComponent<NoCopy>();
    int roots = app->Scenes().GetActiveScene()->RootCount();
    EXPECT_THROW(Object::Instantiate(t), NotSupportedError);
    // The failed copy leaves no half-built object behind among the scene's roots.
    EXPECT_EQ(app->Scenes().GetActiveScene()->RootCount(), roots);
}

struct Spinner : Component {
    float speed = 1;
    std::string label;
};

TEST_F(InstantiateTest, ComponentsByRegisteredNameAreAddedAndCopiedThroughTheirFields) {
    Registry& reg = Registry::Instance();
    // The registry is shared by the whole process, so each class is added only if it is not there
    // yet. Component comes first because Spinner names it as its base.
    if (!reg.Find<Component>()) RegisterEngineClasses(reg);
    if (!reg.Find<Spinner>())
        reg.Add<Spinner>("Spinner", "Tests.Spinner")
            .Base<Component>()
            .Field("speed", &Spinner::speed)
            .Field("label", &Spinner::label);

    GameObject* go = GameObject::Create("s");
    // The class is known only by name at this point, so the result has to be cast before its
    // fields can be set.
    auto* s = dynamic_cast<Spinner*>(go->AddComponent("Spinner"));
    ASSERT_NE(s, nullptr);
    s->speed = 4;
    s->label = "fast";
    auto* copy = Object::Instantiate(go)->GetComponent<Spinner>();
    EXPECT_EQ(copy->speed, 4);
    EXPECT_EQ(copy->label, "fast");
    EXPECT_THROW(go->AddComponent("NoSuchComponent"), KeyNotFoundError);
    // Being a known name is not enough: a transform cannot be added this way, and every object
    // here already has one.
    EXPECT_THROW(go->AddComponent("Transform"), Error);
}

}  // namespace
