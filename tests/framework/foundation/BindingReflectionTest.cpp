/*
 * Tests finding classes through the registry and binding them to a container in bulk, together
 * with field copying, metadata lookup and the choice of the current container. The fixture
 * registers a small class hierarchy in two modules; the lookups walk those records, and the
 * binding helpers turn the result into bindings or pooled factories. Registration order matters,
 * because it decides the order of the lookups and of the instances resolved later. The last test
 * runs a real application with scenes to follow the container through a scene change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "framework/Scripts/Utilities/Binding/TypeExtension.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/SceneManager.h"
#include "tests/framework/foundation/FoundationFixture.h"

using namespace Tovarin::Scripts::Utilities::Extension;

namespace {

// A metadata record. It is attached to a class at registration and looked up again by its C++
// type.
struct ViewKey {
    std::string key;
};

struct IBehaviour {
    virtual ~IBehaviour() = default;
    virtual std::string Name() const = 0;
};
struct IExtra {
    virtual ~IExtra() = default;
};
struct BaseBehaviour : IBehaviour {
    std::string Name() const override { return "base"; }
};
// Leaves Name and Run pure, so it cannot be created and has to be absent from the lookups.
struct AbstractBehaviour : IBehaviour {
    virtual void Run() = 0;
};
// Registered before Alpha although its name sorts after it, so the expected lists tell
// registration order from alphabetical order. The second interface serves to show that both
// contracts lead to one instance.
struct Zeta : BaseBehaviour, IExtra {
    std::string Name() const override { return "zeta"; }
};
struct Alpha : BaseBehaviour {
    // Counts constructions, which tells eager from lazy binding. Being static it survives a test,
    // so the fixture sets it back to 0.
    static inline int made = 0;
    Alpha() { ++made; }
    std::string Name() const override { return "alpha"; }
};
// Implements the interface but is registered as a value type, which the lookups skip.
struct Point : IBehaviour {
    std::string Name() const override { return "point"; }
};
// Not registered by the fixture; a test adds it after a lookup was made.
struct Late : BaseBehaviour {
    std::string Name() const override { return "late"; }
};

// Serves as a constructor dependency, and as the class that is unknown to the registry until a
// test adds it.
struct Counter {
    int value = 0;
};
// Has no default constructor, so it can be made only by supplying the Counter that its Inject list
// names.
struct Dependent : BaseBehaviour {
    using Inject = Platform::Deps<Counter>;
    explicit Dependent(std::shared_ptr<Counter> c) : counter(std::move(c)) {}
    std::string Name() const override { return "dependent"; }
    std::shared_ptr<Counter> counter;
};

class BindingReflectionTest : public FoundationTest::FoundationFixture {
protected:
    BindingReflectionTest() {
        auto& r = Reg();
        // Applies to the registrations that follow, up to the next SetModule. Lookups limited to
        // one module depend on it.
        r.SetModule("Game.Core");
        r.AddInterface<IBehaviour>("IBehaviour", "Game.IBehaviour");
        r.AddInterface<IExtra>("IExtra", "Game.IExtra");
        r.Add<BaseBehaviour>("BaseBehaviour", "Game.BaseBehaviour")
            .Interface<IBehaviour>()
            .Meta(ViewKey{"base-view"});
        r.Add<AbstractBehaviour>("AbstractBehaviour", "Game.AbstractBehaviour")
            .Interface<IBehaviour>();
        r.Add<Zeta>("Zeta", "Game.Zeta").Base<BaseBehaviour>().Interface<IExtra>();
        r.SetModule("Game.More");
        r.Add<Alpha>("Alpha", "Game.More.Alpha").Base<BaseBehaviour>();
        r.Add<Point>("Point", "Game.More.Point").Interface<IBehaviour>().ValueType();
        // The recipe is stored with the class because bulk binding starts from registry records,
        // where the constructor's parameters are not otherwise known.
        r.Add<Dependent>("Dependent", "Game.More.Dependent")
            .Base<BaseBehaviour>()
            .Meta(Platform::BindingRecipe::Of<Dependent>());
        Alpha::made = 0;
    }

    // Going through the sequence is what runs the query, so later registrations and lookup errors
    // appear here and not where the sequence was made.
    std::vector<std::string> Names(const Sequence<const Platform::ClassInfo*>& types) {
        std::vector<std::string> out;
        for (const Platform::ClassInfo* info : types) out.push_back(info->ShortName());
        return out;
    }
};

TEST_F(BindingReflectionTest, DerivedTypesAreConcreteInRegistrationOrderAndLazy) {
    auto all = ReflectionUtils::GetAllDerivedTypes<IBehaviour>(false);
    auto bases = ReflectionUtils::GetAllDerivedTypes<BaseBehaviour>(false);
    // Stays within the module of BaseBehaviour, Game.Core, so Alpha and Dependent from Game.More
    // drop out. The two calls with false cover both modules.
    auto sameModule = ReflectionUtils::GetAllDriveType<BaseBehaviour>();
    // No interface, abstract class or value type; modules in load order, classes as declared.
    EXPECT_EQ(Names(all),
              (std::vector<std::string>{"BaseBehaviour", "Zeta", "Alpha", "Dependent"}));
    EXPECT_EQ(Names(bases), Names(all)) << "a concrete T lists itself";
    EXPECT_EQ(Names(sameModule), (std::vector<std::string>{"BaseBehaviour", "Zeta"}));

    Reg().Add<Late>("Late", "Game.More.Late").Base<BaseBehaviour>();
    EXPECT_EQ(Names(all).back(), "Late") << "each walk asks the registry again";

    // Asking for an unregistered class does not fail yet; the exception comes when the sequence is
    // walked.
    auto unregistered = ReflectionUtils::GetAllDerivedTypes<Counter>(false);
    EXPECT_THROW(Names(unregistered), Platform::KeyNotFoundError);
}

TEST_F(BindingReflectionTest, BulkBindingKeepsOrderAndSharesOneInstancePerClass) {
    Platform::DiContainer container;
    container.Bind<Counter>().AsSingle();
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<BaseBehaviour>(container);
    // Binding alone creates nothing. Instances appear in Start, once Counter and the other
    // bindings are all in place.
    EXPECT_EQ(Alpha::made, 0);
    container.Start();
    EXPECT_EQ(Alpha::made, 1) << "made when installation ends";

    std::vector<std::string> order;
    for (const auto& b : container.ResolveAll<IBehaviour>()) order.push_back(b->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"base", "zeta", "alpha", "dependent"}));

    auto zetaSelf = container.Resolve<Zeta>();
    auto zetaExtra = container.Resolve<IExtra>();
    // The interface pointer is cast back to Zeta before the comparison, because IExtra and Zeta
    // pointers to one object may hold different addresses.
    EXPECT_EQ(dynamic_cast<Zeta*>(zetaExtra.get()), zetaSelf.get());
    EXPECT_EQ(container.Resolve<Dependent>()->counter, container.Resolve<Counter>())
        << "constructor dependencies come from the stored recipe";
    EXPECT_EQ(Alpha::made, 1);
}

TEST_F(BindingReflectionTest, LazyBulkBindingMakesOnFirstRequestOnly) {
    Platform::DiContainer container;
    container.Bind<Counter>().AsSingle();
    // With both flags false the classes are bound to themselves alone and nothing is made at
    // Start.
    ContainerBindingUtils::BindAllDerivedTypes<BaseBehaviour>(container, false, false);
    container.Start();
    EXPECT_EQ(Alpha::made, 0);
    // Resolved twice, but made once: the first request creates the instance and the second gets
    // the same one.
    EXPECT_EQ(container.Resolve<Alpha>(), container.Resolve<Alpha>());
    EXPECT_EQ(Alpha::made, 1);
    EXPECT_FALSE(container.HasBinding<IBehaviour>()) << "bound to themselves only";
}

TEST_F(BindingReflectionTest, PooledFactoriesReuseReturnedInstances) {
    Platform::DiContainer container;
    container.Bind<Counter>().AsSingle();
    ContainerBindingUtils::BindIFactoryForAllDriveTypeFromPool<BaseBehaviour>(container);
    // One factory per concrete class: BaseBehaviour, Zeta, Alpha and Dependent.
    EXPECT_EQ(container.ResolveAll<PooledFactory>().size(), 4u);
    auto factory = ContainerBindingUtils::FindPooledFactory(container, Reg().Get<Dependent>());
    ASSERT_NE(factory, nullptr);
    auto a = factory->Create<IBehaviour>();
    // Comes from the same factory under another pointer type. The first instance is still out, so
    // a new one has to be made.
    auto b = factory->Create<Dependent>();
    EXPECT_EQ(a->Name(), "dependent");
    EXPECT_NE(static_cast<IBehaviour*>(b.get()), a.get());
    EXPECT_EQ(b->counter, container.Resolve<Counter>());
    factory->Despawn(b.get());
    // `a` has not been returned, so the pool holds just `b` and the next Create must hand out that
    // one.
    EXPECT_EQ(factory->NumInactive(), 1u);
    EXPECT_EQ(factory->Create<Dependent>(), b) << "the returned instance is handed out again";
    // The container's address serves as an object that this factory never made; such a pointer is
    // refused with an exception.
    EXPECT_THROW(factory->Despawn(&container), Platform::InvalidOperationError);
}

// Paired with Target so that each field shows one case: the same name and type, the same name with
// another type, and in Target a field with no partner.
struct Source {
    int shared = 1;
    std::string name = "src";
    float mismatch = 2.5f;
    std::shared_ptr<Counter> ref = std::make_shared<Counter>();
};
struct Target {
    int shared = 0;
    std::string name;
    int mismatch = 7;  // a float does not fit
    std::shared_ptr<Counter> ref;
    int own = 3;
};

TEST_F(BindingReflectionTest, CopyToCopiesFieldsThatShareNameAndType) {
    Reg().Add<Counter>("Counter", "Game.Counter");
    // Access follows from this registration and not from the C++ declaration: `name` is public in
    // the struct but recorded as non-public.
    Reg()
        .Add<Source>("Source", "Game.Source")
        .Field("shared", &Source::shared)
        .Field("name", &Source::name, Platform::FieldAccess::NonPublic)
        .Field("mismatch", &Source::mismatch)
        .Field("ref", &Source::ref);
    Reg()
        .Add<Target>("Target", "Game.Target")
        .Field("shared", &Target::shared)
        .Field("name", &Target::name)
        .Field("mismatch", &Target::mismatch)
        .Field("ref", &Target::ref)
        .Field("own", &Target::own);
    Source from;
    Target to;
    ReflectionUtils::CopyTo(&from, &to);
    EXPECT_EQ(to.shared, 1);
    EXPECT_EQ(to.name, "src") << "non-public fields are copied too";
    EXPECT_EQ(to.mismatch, 7);
    // The pointer is copied, not the Counter behind it, so both objects share one Counter
    // afterwards.
    EXPECT_EQ(to.ref, from.ref) << "shallow";
    EXPECT_EQ(to.own, 3);

    // Source has four registered fields; leaving out the non-public `name` gives 3.
    auto publicOnly = ReflectionUtils::GetRecursiveFields(Reg().Get<Source>(), FieldFlags::Public);
    EXPECT_EQ(publicOnly.size(), 3u);
}

template <class T>
struct Presenter : BaseBehaviour {};
// Not generic itself. It reaches the generic definition only through its base, which is what the
// ancestry check has to follow.
struct HomePresenter : Presenter<int> {};

TEST_F(BindingReflectionTest, GenericAncestryAndMetadataRecords) {
    // A record for the open generic, which has no C++ type of its own. Presenter<int> refers to it
    // by the full name given to GenericOf, so the two strings must be the same.
    const auto& generic = Reg().AddGenericDefinition("Presenter`1", "Game.Presenter`1");
    Reg()
        .Add<Presenter<int>>("Presenter`1", "Game.Presenter`1[Int32]")
        .Base<BaseBehaviour>()
        .GenericOf<int>("Game.Presenter`1");
    Reg()
        .Add<HomePresenter>("HomePresenter", "Game.HomePresenter")
        .Base<Presenter<int>>()
        .Meta(ViewKey{"home"});

    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(&Reg().Get<HomePresenter>(), generic));
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(&Reg().Get<Presenter<int>>(), generic));
    // The second argument may also be an ordinary class; the check then works as a plain test for
    // a base class.
    EXPECT_TRUE(
        TypeExtension::IsSubclassOfRawGeneric(&Reg().Get<Zeta>(), Reg().Get<BaseBehaviour>()));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(&Reg().Get<Zeta>(), generic));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(nullptr, generic));

    HomePresenter home;
    Zeta zeta;
    Alpha alpha;
    const BaseBehaviour* asBase = &zeta;
    // HomePresenter also inherits "base-view" from BaseBehaviour, but the record on the class
    // itself comes first.
    EXPECT_EQ(TypeExtension::GetCustomAttribute<ViewKey>(&home)->key, "home");
    EXPECT_EQ(TypeExtension::GetCustomAttribute<ViewKey>(asBase)->key, "base-view")
        << "run-time class, inherited record";
    EXPECT_EQ(TypeExtension::GetCustomAttribute<std::string>(&alpha), nullptr);
}

// Bound to a different value in each scene's container, so a resolved marker tells which scene the
// container belongs to.
struct SceneMarker {
    std::string scene;
};

TEST_F(BindingReflectionTest, CurrentContainerFollowsTheSceneContextAcrossASceneChange) {
    EXPECT_EQ(ContainerBindingUtils::GetCurrentContainer(), nullptr) << "no application";
    Platform::Application app;
    Platform::ProjectContext project(app);
    for (const char* name : {"Level1", "Level2"}) {
        // The installer runs later, when its scene loads, so the name is captured by value; the
        // loop variable is gone by then.
        project.RegisterSceneInstaller(name, [name](Platform::DiContainer& c, Platform::Scene&) {
            c.Bind<SceneMarker>().FromInstance(std::make_shared<SceneMarker>(SceneMarker{name}));
        });
    }
    project.Start();
    EXPECT_EQ(ContainerBindingUtils::GetCurrentContainer(),
              project.SceneContainer(*app.Scenes().GetActiveScene()))
        << "the start scene got its container at Start";

    Platform::Scene* level1 = app.Scenes().LoadScene("Level1");
    Platform::DiContainer* first = ContainerBindingUtils::GetCurrentContainer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, project.SceneContainer(*level1));
    EXPECT_EQ(first->Resolve<SceneMarker>()->scene, "Level1");
    // The extra argument makes no difference here: the same container comes back.
    EXPECT_EQ(ContainerBindingUtils::GetCurrentContainer(42), first);

    // While Level1 unloads its container is disposed before its objects go: the lookup must
    // not hand out that container.
    Platform::DiContainer* seenWhileUnloading = first;
    const int probe = app.Scenes().SceneUnloaded().Add([&](const std::string&) {
        seenWhileUnloading = ContainerBindingUtils::GetCurrentContainer();
    });
    Platform::Scene* level2 = app.Scenes().LoadScene("Level2");
    // The callback refers to a local variable, so it is removed before that variable goes out of
    // scope.
    app.Scenes().SceneUnloaded().Remove(probe);
    EXPECT_NE(seenWhileUnloading, first);

    Platform::DiContainer* second = ContainerBindingUtils::GetCurrentContainer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, project.SceneContainer(*level2));
    EXPECT_EQ(second->Resolve<SceneMarker>()->scene, "Level2");
    // The scene's container is a child of the project's container.
    EXPECT_EQ(second->Parent(), &project.Container());
}

}  // namespace
