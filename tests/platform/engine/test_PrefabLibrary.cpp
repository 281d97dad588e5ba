/*
 * Builds object trees from JSON prefab files in the test data folder and checks the names, field
 * values and references that come out, along with the errors for malformed files. The fixture
 * registers the engine's classes and two small components by name, since prefab files refer to
 * component types and fields by name. Tests then call Load or LoadResource for a parsed prefab, or
 * Instantiate for live objects in the fixture's application. Registry and ContentRoot are shared
 * by the whole process, so SetUp fills them and TearDown puts them back. Many expected values
 * mirror the data files, so code and data have to change together.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/PrefabReferences.h"

namespace Platform {
namespace {

class Body : public Component {
public:
    float mass = 1;
};

// Has one field for each kind of value a prefab can fill here: number, string, object handle,
// component handle, raw Transform pointer and a list of handles. The two AtAwake fields are not
// registered, so only Awake writes to them.
class Spinner : public Component {
public:
    float speed = 0;
    std::string label;
    Handle<GameObject> target;
    Handle<Body> body;
    Transform* pivot = nullptr;
    std::vector<Handle<GameObject>> links;

    // Starts at -1, unlike the speeds of 720 and 90 the tests expect, so a value still at -1 shows
    // that Awake has not run.
    float speedAtAwake = -1;
    bool targetAliveAtAwake = false;

protected:
    // Copies what is visible at this moment, so a test can tell later whether the fields were
    // filled before Awake or after it.
    void Awake() override {
        speedAtAwake = speed;
        targetAliveAtAwake = target.IsAlive();
    }
};

class PrefabLibraryTest : public EngineTest::EngineTestBase {
protected:
    void SetUp() override {
        ContentRoot::Set(std::filesystem::path(RP_TEST_DATA_DIR) / "prefab");
        auto& reg = Registry::Instance();
        // Emptied first because adding a name that is already registered throws. The engine's
        // classes follow, ahead of Body and Spinner, which name Component as their base.
        reg.Clear();
        RegisterEngineClasses(reg);
        reg.Add<Body>("Body", "Test.Body").Base<Component>().Field("mass", &Body::mass);
        reg.Add<Spinner>("Spinner", "Test.Spinner")
            .Base<Component>()
            .Field("speed", &Spinner::speed)
            .Field("label", &Spinner::label)
            .Field("target", &Spinner::target)
            .Field("body", &Spinner::body)
            .Field("pivot", &Spinner::pivot)
            .Field("links", &Spinner::links);
        // Body is the target type of Spinner's body field, so it is registered for references as
        // well as for creation by name.
        PrefabReferences::Register<Body>("Body");
    }
    void TearDown() override {
        // The application goes first, so its objects are destroyed while their classes are still
        // registered.
        app.reset();
        Registry::Instance().Clear();
        ContentRoot::ResetToDefault();
    }

    // Searches direct children only and returns the first match, or nullptr if there is none. A
    // grandchild such as Blade has to be looked up from its own parent.
    static GameObject* Child(GameObject* go, std::string_view name) {
        for (int i = 0; i < go->GetTransform()->ChildCount(); ++i) {
            GameObject* c = go->GetTransform()->GetChild(i)->GetGameObject();
            if (c->Name() == name) return c;
        }
        return nullptr;
    }

    // gtest makes a new fixture for each test, so the cache starts empty and its count can be
    // checked exactly.
    PrefabLibrary library;
};

TEST_F(PrefabLibraryTest, BuildsTheTreeWithReferencesAndNestedOverrides) {
    GameObject* level = library.Instantiate("Prefabs/Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "Level");
    ASSERT_EQ(level->GetTransform()->ChildCount(), 3);

    GameObject* hero = Child(level, "Hero");
    GameObject* sawA = Child(level, "SawA");
    GameObject* sawB = Child(level, "Saw");  // keeps the nested prefab's own name
    // Stops the test if a child is missing, because the lines below dereference all three
    // pointers.
    ASSERT_TRUE(hero && sawA && sawB);
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->Layer(), 8);
    EXPECT_EQ(hero->GetComponent<Body>()->mass, 70);

    // The first instance: its overrides on top of the nested prefab's values.
    EXPECT_EQ(sawA->Tag(), "Trap");
    EXPECT_EQ(sawA->Layer(), 4);
    EXPECT_EQ(sawA->GetTransform()->LocalPosition().x, 3);
    auto* spinA = sawA->GetComponent<Spinner>();
    EXPECT_EQ(spinA->speed, 720);
    EXPECT_EQ(spinA->label, "saw");
    EXPECT_EQ(spinA->target.Get(), hero);  // an override reference resolves in the outer file
    GameObject* bladeA = Child(sawA, "Blade");
    ASSERT_NE(bladeA, nullptr);
    // Inactive here but active in the second instance, so an override on an inner object touches
    // only its own copy.
    EXPECT_FALSE(bladeA->ActiveSelf());
    EXPECT_EQ(bladeA->Tag(), "Sharp");
    EXPECT_EQ(spinA->body.Get(), bladeA->GetComponent<Body>());  // component picked by type
    EXPECT_EQ(spinA->pivot, bladeA->GetTransform());
    EXPECT_EQ(bladeA->GetTransform()->LocalPosition().y, 1.5f);
    EXPECT_EQ(bladeA->GetTransform()->LocalEulerAngles().z, 45);
    EXPECT_EQ(bladeA->GetTransform()->LocalScale().x, 2);
    EXPECT_EQ(bladeA->GetComponent<Body>()->mass, 2.5f);

    // The second instance keeps the nested prefab's values and its own internal references.
    auto* spinB = sawB->GetComponent<Spinner>();
    EXPECT_FALSE(sawB->ActiveSelf());
    EXPECT_EQ(spinB->speed, 90);
    GameObject* bladeB = Child(sawB, "Blade");
    // The target leads to the Blade of the same instance, while SawA's was redirected to Hero. A
    // link shared between instances would end at the wrong saw.
    EXPECT_EQ(spinB->target.Get(), bladeB);
    EXPECT_TRUE(bladeB->ActiveSelf());

    // References from the outer file into nested instances, as a list.
    auto* root = level->GetComponent<Spinner>();
    // The size is asserted before the list is indexed, since reading past its end is undefined.
    ASSERT_EQ(root->links.size(), 3u);
    EXPECT_EQ(root->links[0].Get(), hero);
    EXPECT_EQ(root->links[1].Get(), bladeA);
    EXPECT_EQ(root->links[2].Get(), sawB);
}

TEST_F(PrefabLibraryTest, AwakeSeesFieldsAndReferencesAlreadySet) {
    GameObject* level = library.Instantiate("Prefabs/Level");
    auto* spin = Child(level, "SawA")->GetComponent<Spinner>();
    // 720 is the overriding speed, not the 90 of the plain instance, so Awake has to run after
    // overrides are applied. The target is Hero, outside the saw's own subtree, so references
    // across the tree must be in place by then too.
    EXPECT_EQ(spin->speedAtAwake, 720);
    EXPECT_TRUE(spin->targetAliveAtAwake);
    // The inactive instance has not awoken at all.
    EXPECT_EQ(Child(level, "Saw")->GetComponent<Spinner>()->speedAtAwake, -1);
}

TEST_F(PrefabLibraryTest, ParsesEachFileOnceAndInstancesAreIndependent) {
    auto first = library.Load("Prefabs/Level");
    // Equal results for the same key show that the second call came from the cache rather than a
    // new parse.
    EXPECT_EQ(library.Load("Prefabs/Level"), first);
    EXPECT_TRUE(library.IsCached("Prefabs/Saw"));  // nested prefabs are cached too
    // Level and Saw make two entries: Saw is nested twice but cached once.
    EXPECT_EQ(library.CachedCount(), 2u);
    // Nested objects count too: Level, Hero and two saws with one Blade each give 1 + 1 + 2 * 2 =
    // 6.
    EXPECT_EQ(first->ObjectCount(), 6u);

    GameObject* a = library.Instantiate(*first);
    GameObject* b = library.Instantiate(*first, a->GetTransform());
    EXPECT_EQ(b->GetTransform()->Parent(), a->GetTransform());
    GameObject* heroB = Child(b, "Hero");
    // Both copies come from one parsed prefab, so b's saw must point at b's Hero. A link kept from
    // the first build would lead to a's.
    EXPECT_EQ(Child(b, "SawA")->GetComponent<Spinner>()->target.Get(), heroB);
    EXPECT_NE(heroB, Child(a, "Hero"));
}

TEST_F(PrefabLibraryTest, ErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* key;
        std::vector<std::string> fragments;
    };
    // The misspelt names are quoted from the data files and must stay as they are. The fragment
    // "object 'Level/SawA" has no closing quote, so a longer path below SawA matches as well.
    const Case cases[] = {
        {"Bad/UnknownField", {"UnknownField.json", "object 'Level/Trap'", "no field 'sped'"}},
        {"Bad/UnknownComponent",
         {"UnknownComponent.json", "object 'Level/Trap'", "unknown component type 'Spiner'"}},
        {"Bad/UnknownKey",
         {"UnknownKey.json", "object 'Level/Trap'", "unknown object key 'actve'"}},
        {"Bad/UnknownRef",
         {"UnknownRef.json", "object 'Level/Trap'", "field 'target'", "id 'nobody'"}},
        {"Bad/BadValue", {"BadValue.json", "object 'Level/Trap'", "field 'speed'"}},
        {"Bad/WrongRefType", {"WrongRefType.json", "field 'body'", "'a' is not a Body"}},
        {"Bad/RefIntoValue", {"RefIntoValue.json", "field 'speed'", "cannot take a reference"}},
        {"Bad/BadOverride",
         {"BadOverride.json", "object 'Level/SawA", "no object with id 'wheel'"}},
        {"Bad/BadOverrideField", {"BadOverrideField.json", "no field 'sped'"}},
        {"Bad/DuplicateId", {"DuplicateId.json", "object 'Level/B'", "duplicate id 'a'"}},
        {"Bad/MissingNested", {"MissingNested.json", "object 'Level/Gone'", "Prefabs/Nothing"}},
        {"Bad/LoopA", {"nests itself", "Bad/LoopA -> Bad/LoopB -> Bad/LoopA"}},
    };
    Scene* scene = app->Scenes().GetActiveScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            library.Instantiate(c.key);
            // Reached only when nothing was thrown. ADD_FAILURE records that without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const FormatError& e) {
            for (const auto& f : c.fragments) {
                EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
            }
        }
        // A failed build leaves nothing behind.
        EXPECT_EQ(scene->RootCount(), 0);
    }
}

TEST_F(PrefabLibraryTest, KeysAreCheckedAndMissingPrefabsReported) {
    // The content root is the prefab folder itself, so this key would lead back to the existing
    // Saw file. It is refused for its form, not because nothing is there.
    EXPECT_THROW(library.Load("../prefab/Prefabs/Saw"), InvalidKeyError);
    EXPECT_THROW(library.Load("/etc/passwd"), InvalidKeyError);
    EXPECT_THROW(library.LoadResource("../Prefabs/Saw"), InvalidKeyError);
    // A well-formed key with no file behind it throws a different type, so callers can tell the
    // two apart.
    EXPECT_THROW(library.Load("Prefabs/Nothing"), KeyNotFoundError);
}

TEST_F(PrefabLibraryTest, LoadsResourcesFolderPrefabs) {
    // The loaded prefab is a temporary that lives until the end of this statement, long enough for
    // Instantiate to read it.
    GameObject* popup = library.Instantiate(*library.LoadResource("Views/Popup"));
    EXPECT_EQ(popup->Name(), "Popup");
    EXPECT_NE(Child(popup, "Title"), nullptr);
}

TEST_F(PrefabLibraryTest, SceneBuilderLoadsTheScenesFile) {
    // Makes the library the scene manager's builder, so the LoadScene calls below fill their
    // scenes from content files.
    library.InstallSceneBuilder(app->Scenes());
    Scene* scene = app->Scenes().LoadScene("Demo");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2);
    // Roots are taken by position, so this also fixes their order: Ground first, then the spawner.
    GameObject* ground = scene->GetRootGameObjects()[0];
    GameObject* spawner = scene->GetRootGameObjects()[1];
    EXPECT_EQ(ground->Name(), "Ground");
    EXPECT_EQ(spawner->GetComponent<Spinner>()->target.Get(), ground);  // across roots
    EXPECT_TRUE(spawner->GetComponent<Spinner>()->targetAliveAtAwake);

    // A missing scene comes back as nullptr, whereas Load on the library throws for a missing
    // prefab.
    EXPECT_EQ(app->Scenes().LoadScene("NoSuchScene"), nullptr);
    EXPECT_EQ(app->Scenes().GetActiveScene(), scene);  // the failed load changed nothing
}

}  // namespace
}  // namespace Platform
