/*
 * Exercises the container from binding to teardown: scopes, constructor injection, object sources,
 * errors, installers, lifecycle hooks and bindings built at run time. Fixtures leave evidence of
 * what happened to them, either as strings appended to the static Journal or as names and numbers
 * they return, and the tests compare that evidence with an expected sequence. Journal outlives a
 * single test, so a test that reads it clears it first. The lifecycle tests share one order of
 * calls: bind or install, start, tick, dispose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

using namespace Platform;

namespace {

// What the fixtures did, in order.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class IFirst {
public:
    virtual ~IFirst() = default;
    virtual std::string First() const = 0;
};
class ISecond {
public:
    virtual ~ISecond() = default;
    virtual std::string Second() const = 0;
};

// Two bases with state, so a wrong cast shows up as a wrong answer (or under ASan).
class Both : public IFirst, public ISecond {
public:
    using Interfaces = Platform::Interfaces<IFirst, ISecond>;
    std::string First() const override { return "first:" + name; }
    std::string Second() const override { return "second:" + name; }
    std::string name = "both";
};

struct Counter {
    static inline int made = 0;
    Counter() { ++made; }
};

}  // namespace

TEST(DiContainerScopes, TransientCachedAndSingleShareAsDocumented) {
    DiContainer c;
    c.Bind<Counter>();  // transient
    // Both temporary pointers live until the end of the comparison, so the second object cannot
    // reuse the first one's address and pass for the same object.
    EXPECT_NE(c.Resolve<Counter>(), c.Resolve<Counter>());

    // An IFirst pointer and an ISecond pointer into one Both hold different addresses and
    // unrelated types. The comparisons here and in the next block therefore cast back to Both
    // before asking whether the object is the same.
    DiContainer cached;
    cached.Bind<IFirst, Both>().AsCached();
    cached.Bind<ISecond, Both>().AsCached();
    auto a = cached.Resolve<IFirst>();
    EXPECT_EQ(a, cached.Resolve<IFirst>());
    // One object per binding: the two bindings do not share.
    EXPECT_NE(dynamic_cast<Both*>(a.get()), dynamic_cast<Both*>(cached.Resolve<ISecond>().get()));

    DiContainer single;
    single.Bind<IFirst, Both>().AsSingle();
    single.Bind<ISecond, Both>().AsSingle();
    // One object per concrete class across bindings.
    EXPECT_EQ(dynamic_cast<Both*>(single.Resolve<IFirst>().get()),
              dynamic_cast<Both*>(single.Resolve<ISecond>().get()));
}

TEST(DiContainerScopes, InterfacesAndSelfShareOneObjectThroughEveryContract) {
    DiContainer c;
    // Makes one binding with three contracts: Both itself plus IFirst and ISecond, taken from its
    // Interfaces list. The cached object belongs to the binding, so the three contracts share it.
    c.BindInterfacesAndSelfTo<Both>().AsCached();
    auto self = c.Resolve<Both>();
    // Changing the name through one contract and reading it through the other two shows that they
    // reach the same object, not equal copies.
    self->name = "x";
    EXPECT_EQ(c.Resolve<IFirst>()->First(), "first:x");
    EXPECT_EQ(c.Resolve<ISecond>()->Second(), "second:x");
    // The static_cast moves the address to the ISecond part of the object, which is where the
    // pointer handed out for that contract has to point.
    EXPECT_EQ(static_cast<ISecond*>(self.get()), c.Resolve<ISecond>().get());

    DiContainer onlyInterfaces;
    onlyInterfaces.BindInterfacesTo<Both>().AsSingle();
    EXPECT_TRUE(onlyInterfaces.HasBinding<ISecond>());
    EXPECT_FALSE(onlyInterfaces.HasBinding<Both>());
}

// --- constructor injection --------------------------------------------------------------------

namespace {

class ILog {
public:
    virtual ~ILog() = default;
    virtual std::string Name() const = 0;
};
class ConsoleLog : public ILog {
public:
    std::string Name() const override { return "console"; }
};
class QuietLog : public ILog {
public:
    std::string Name() const override { return "quiet"; }
};
class IRule {
public:
    virtual ~IRule() = default;
    virtual int Id() const = 0;
};
// Each number gives a separate class, so Rule<3> and Rule<1> can be bound side by side and still
// be told apart by Id.
template <int N>
class Rule : public IRule {
public:
    int Id() const override { return N; }
};
// Has no pure virtual function, so it can be constructed. Most tests leave it unbound to stand for
// an absent dependency, while FailedConstructionLeavesTheContainerUsable binds it to itself.
class IMissing {
public:
    virtual ~IMissing() = default;
};

class Service {
public:
    using Inject = Deps<ILog, Optional<IMissing>, Optional<IFirst>, All<IRule>,
                        std::vector<std::shared_ptr<IRule>>, DiContainer>;
    // The parameters line up one by one with the entries of Inject, so a change to either order
    // has to be made in both. All<IRule> and the spelled-out vector entry both arrive as a vector
    // of shared pointers.
    Service(std::shared_ptr<ILog> log, std::shared_ptr<IMissing> missing,
            std::shared_ptr<IFirst> first, std::vector<std::shared_ptr<IRule>> rules,
            std::vector<std::shared_ptr<IRule>> rulesAgain, DiContainer& container)
        : log(std::move(log)),
          missing(std::move(missing)),
          first(std::move(first)),
          rules(std::move(rules)),
          rulesAgain(std::move(rulesAgain)),
          container(&container) {}
    std::shared_ptr<ILog> log;
    std::shared_ptr<IMissing> missing;
    std::shared_ptr<IFirst> first;
    std::vector<std::shared_ptr<IRule>> rules;
    std::vector<std::shared_ptr<IRule>> rulesAgain;
    DiContainer* container;
};

// Reduces a list to its numbers so that one comparison covers content, length and order. Entries
// are dereferenced without a check, so the list must hold no null pointers.
std::vector<int> Ids(const std::vector<std::shared_ptr<IRule>>& rules) {
    std::vector<int> ids;
    for (const auto& r : rules) ids.push_back(r->Id());
    return ids;
}

}  // namespace

TEST(DiContainerInjection, ConstructorGetsRequiredOptionalListAndContainer) {
    DiContainer c;
    c.Bind<ILog, ConsoleLog>().AsSingle();
    c.Bind<IFirst, Both>().AsSingle();
    c.Bind<IRule, Rule<3>>().AsCached();
    c.Bind<IRule, Rule<1>>().AsCached();
    c.Bind<IRule, Rule<2>>().AsCached();
    c.Bind<Service>().AsSingle();

    auto s = c.Resolve<Service>();
    EXPECT_EQ(s->log->Name(), "console");
    // IMissing is unbound and optional, so it arrives as null, whereas IFirst, also optional but
    // bound, arrives filled.
    EXPECT_EQ(s->missing, nullptr);
    ASSERT_NE(s->first, nullptr);
    EXPECT_EQ(s->first->First(), "first:both");
    EXPECT_EQ(Ids(s->rules), (std::vector<int>{3, 1, 2}));  // binding order, not type order
    EXPECT_EQ(Ids(s->rulesAgain), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(s->rules[0], s->rulesAgain[0]);  // cached bindings
    EXPECT_EQ(s->container, &c);
}

TEST(DiContainerInjection, ResolveAllListsAncestorsFirstEachInBindingOrder) {
    DiContainer project;
    project.Bind<IRule, Rule<2>>();
    project.Bind<IRule, Rule<1>>();
    auto scene = project.CreateChild();
    scene->Bind<IRule, Rule<9>>();
    scene->Bind<IRule, Rule<5>>();
    // The scene's list starts with the project's 2 and 1 and goes on with its own 9 and 5. The
    // project's list below stays at two entries, because a parent does not look into its children.
    EXPECT_EQ(Ids(scene->ResolveAll<IRule>()), (std::vector<int>{2, 1, 9, 5}));
    EXPECT_EQ(Ids(project.ResolveAll<IRule>()), (std::vector<int>{2, 1}));
    // Asking for a list of something unbound gives an empty list, where Resolve would throw.
    EXPECT_TRUE(project.ResolveAll<IMissing>().empty());
}

TEST(DiContainerInjection, ChildAnswersFromParentAndOwnBindingsShadowIt) {
    DiContainer project;
    project.Bind<ILog, ConsoleLog>().AsSingle();
    auto scene = project.CreateChild();
    // With no binding of its own, the scene hands out the project's very object and does not build
    // a second one from the same binding.
    EXPECT_EQ(scene->Resolve<ILog>(), project.Resolve<ILog>());
    // Binding after the first Resolve still takes effect: the next lookup finds the scene's own
    // entry before it reaches the parent, and the project's answer does not change.
    scene->Bind<ILog, QuietLog>().AsSingle();
    EXPECT_EQ(scene->Resolve<ILog>()->Name(), "quiet");
    EXPECT_EQ(project.Resolve<ILog>()->Name(), "console");
}

namespace {

// Special and Ordinary have the same Inject list and constructor, so a different log in one of
// them can come only from the condition on the binding.
class Special {
public:
    using Inject = Deps<ILog>;
    explicit Special(std::shared_ptr<ILog> log) : log(std::move(log)) {}
    std::shared_ptr<ILog> log;
};
class Ordinary {
public:
    using Inject = Deps<ILog>;
    explicit Ordinary(std::shared_ptr<ILog> log) : log(std::move(log)) {}
    std::shared_ptr<ILog> log;
};
class Machine {
public:
    using Inject = Deps<All<IRule>>;
    explicit Machine(std::vector<std::shared_ptr<IRule>> rules) : rules(std::move(rules)) {}
    std::vector<std::shared_ptr<IRule>> rules;
};

}  // namespace

TEST(DiContainerInjection, WhenInjectedIntoLimitsABindingToOneClass) {
    DiContainer c;
    c.Bind<ILog, QuietLog>().WhenInjectedInto<Special>();
    c.Bind<ILog, ConsoleLog>();
    c.Bind<Special>();
    c.Bind<Ordinary>();
    EXPECT_EQ(c.Resolve<Special>()->log->Name(), "quiet");  // its own binding wins
    EXPECT_EQ(c.Resolve<Ordinary>()->log->Name(), "console");
    // A direct request has no receiving class, so the binding limited to Special is not a
    // candidate. That leaves one ILog binding, and the request is not ambiguous.
    EXPECT_EQ(c.Resolve<ILog>()->Name(), "console");

    // A list given to one class only.
    c.Bind<IRule, Rule<1>>().WhenInjectedInto<Machine>();
    c.Bind<IRule, Rule<2>>().WhenInjectedInto<Machine>();
    c.Bind<Machine>();
    EXPECT_EQ(Ids(c.Resolve<Machine>()->rules), (std::vector<int>{1, 2}));
    // The two rules exist for Machine alone. Asked for from outside, the list is empty and a
    // single Resolve fails as if nothing were bound.
    EXPECT_TRUE(c.ResolveAll<IRule>().empty());
    EXPECT_THROW(c.Resolve<IRule>(), KeyNotFoundError);
}

TEST(DiContainerInjection, UnbindAndRebindDuringInstallation) {
    DiContainer c;
    c.Bind<ILog, ConsoleLog>().AsSingle();
    c.Rebind<ILog, QuietLog>().AsSingle();
    EXPECT_EQ(c.Resolve<ILog>()->Name(), "quiet");
    // A list of one shows that Rebind removed the ConsoleLog binding. Had it merely added a
    // second, Resolve above would have been ambiguous.
    EXPECT_EQ(c.ResolveAll<ILog>().size(), 1u);

    // Unbind drops one contract of a binding and keeps the others.
    c.BindInterfacesAndSelfTo<Both>().AsCached();
    // The result says whether something was removed: true the first time, false on the repeat
    // because IFirst is already gone.
    EXPECT_TRUE(c.Unbind<IFirst>());
    EXPECT_FALSE(c.Unbind<IFirst>());
    EXPECT_THROW(c.Resolve<IFirst>(), KeyNotFoundError);
    // The surviving contracts still lead to one cached object, so removing IFirst did not split
    // the binding.
    EXPECT_EQ(c.Resolve<ISecond>().get(), static_cast<ISecond*>(c.Resolve<Both>().get()));

    // Only the child's own bindings go.
    auto child = c.CreateChild();
    EXPECT_FALSE(child->Unbind<ILog>());
    EXPECT_EQ(child->Resolve<ILog>()->Name(), "quiet");
}

// --- sources ----------------------------------------------------------------------------------

TEST(DiContainerSources, InstanceFactoryResourceAndNewComponent) {
    DiContainer project;
    auto instance = std::make_shared<Both>();
    instance->name = "given";
    project.Bind<IFirst, Both>().FromInstance(instance);
    EXPECT_EQ(project.Resolve<IFirst>()->First(), "first:given");
    // An instance of a class whose Both part does not start at its address.
    struct Lead {
        virtual ~Lead() = default;
        long lead[4] = {};
    };
    // Lead comes first and has data and a virtual table of its own, so the Both part lies further
    // into the object.
    struct Padded : Lead, Both {};
    auto padded = std::make_shared<Padded>();
    // A fatal check, because with equal addresses the casts tested below would pass even if the
    // container ignored the offset.
    ASSERT_NE(static_cast<void*>(static_cast<Both*>(padded.get())),
              static_cast<void*>(padded.get()));
    padded->name = "padded";
    DiContainer offset;
    offset.BindInterfacesAndSelfTo<Both>().FromInstance(padded);
    EXPECT_EQ(offset.Resolve<ISecond>()->Second(), "second:padded");
    EXPECT_EQ(offset.Resolve<Both>().get(), static_cast<Both*>(padded.get()));
    // A null instance is refused while binding, before a Resolve could hand it out.
    EXPECT_THROW(offset.Bind<Both>().FromInstance(std::shared_ptr<Both>()), ArgumentMissingError);

    int calls = 0;
    // The lambda counts through a reference to the local above. Without a scope the binding is
    // transient, so two requests run the factory twice.
    project.Bind<ILog, QuietLog>().FromFactory([&] {
        ++calls;
        return std::make_shared<QuietLog>();
    });
    // A factory may also take the container and resolve what it needs. Here IFirst gives the
    // instance named "given", the new object becomes "given+", and Second returns "second:given+".
    project.Bind<ISecond, Both>().AsCached().FromFactory([](DiContainer& c) {
        auto made = std::make_shared<Both>();
        made->name = std::dynamic_pointer_cast<Both>(c.Resolve<IFirst>())->name + "+";
        return made;
    });
    project.Resolve<ILog>();
    project.Resolve<ILog>();
    EXPECT_EQ(calls, 2);  // transient factory
    EXPECT_EQ(project.Resolve<ISecond>()->Second(), "second:given+");

    // Hooks set on the project container serve its children.
    std::vector<std::string> asked;
    // The result is type-erased, so the hook must return the address of an object of the class
    // asked for. Both is made as Both here, so its address needs no adjusting.
    project.SetResourceLoader([&](DiContainer&, std::type_index type, const std::string& path) {
        asked.push_back(path + (type == typeid(Both) ? ":Both" : ":?"));
        return std::shared_ptr<void>(std::make_shared<Both>());
    });
    project.SetNewComponentFactory([&](DiContainer&, std::type_index, const std::string& name) {
        asked.push_back("object " + name);
        return std::shared_ptr<void>(std::make_shared<Both>());
    });
    auto scene = project.CreateChild();
    scene->Bind<Both>().AsSingle().FromResource("GameConfigs/Cfg");
    // The interface contracts go to this binding while Both itself stays with the resource binding
    // above, so neither request is ambiguous. The two bindings build separate objects, hence one
    // entry in asked for each hook.
    scene->BindInterfacesTo<Both>().AsCached().FromNewComponentOnNewGameObject("Fps");
    EXPECT_EQ(scene->Resolve<Both>(), scene->Resolve<Both>());
    scene->Resolve<IFirst>();
    scene->Resolve<ISecond>();  // same cached binding: the hook runs once
    EXPECT_EQ(asked, (std::vector<std::string>{"GameConfigs/Cfg:Both", "object Fps"}));
}

// --- errors -----------------------------------------------------------------------------------

namespace {

// Declared ahead because the two classes name each other; Deps<CycleB> and the shared_ptr
// parameter need no more than the name at this point.
class CycleB;
class CycleA {
public:
    using Inject = Deps<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
class CycleB {
public:
    using Inject = Deps<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};
class NeedsMissing {
public:
    using Inject = Deps<IMissing>;
    explicit NeedsMissing(std::shared_ptr<IMissing>) {}
};

// Runs the call and returns the text of the E it throws. An exception of another type passes
// through and fails the test. If nothing is thrown, a failure is recorded and the empty result
// also fails the callers' searches. ADD_FAILURE is used because FAIL returns without a value and
// so cannot appear in a function returning a string.
template <class E, class F>
std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "expected an error";
    return {};
}

}  // namespace

TEST(DiContainerErrors, MessagesNameTheTypes) {
    DiContainer c;
    c.Bind<NeedsMissing>();
    const std::string unbound = MessageOf<KeyNotFoundError>([&] { c.Resolve<NeedsMissing>(); });
    EXPECT_NE(unbound.find("IMissing"), std::string::npos) << unbound;
    EXPECT_NE(unbound.find("needed by"), std::string::npos) << unbound;
    EXPECT_NE(unbound.find("NeedsMissing"), std::string::npos) << unbound;

    // The cycle has to be caught in each scope. Transient objects are never stored, so without
    // detection CycleA and CycleB would go on requesting each other until the stack ran out.
    for (auto scope : {BindingScope::Transient, BindingScope::Cached, BindingScope::Single}) {
        DiContainer cyc;
        // The binding handles are kept so that the scope can be set afterwards; for Transient they
        // are left as they are.
        auto a = cyc.Bind<CycleA>();
        auto b = cyc.Bind<CycleB>();
        if (scope == BindingScope::Cached) a.AsCached(), b.AsCached();
        if (scope == BindingScope::Single) a.AsSingle(), b.AsSingle();
        const std::string circular =
            MessageOf<InvalidOperationError>([&] { cyc.Resolve<CycleA>(); });
        EXPECT_NE(circular.find("Circular"), std::string::npos) << circular;
        EXPECT_NE(circular.find("CycleA -> "), std::string::npos) << circular;
        EXPECT_NE(circular.find("CycleB"), std::string::npos) << circular;
    }

    DiContainer twice;
    twice.Bind<ILog, ConsoleLog>();
    twice.Bind<ILog, QuietLog>();
    const std::string ambiguous = MessageOf<InvalidOperationError>([&] { twice.Resolve<ILog>(); });
    EXPECT_NE(ambiguous.find("ILog"), std::string::npos) << ambiguous;
    EXPECT_NE(ambiguous.find("ConsoleLog"), std::string::npos) << ambiguous;
    EXPECT_NE(ambiguous.find("QuietLog"), std::string::npos) << ambiguous;
    // TryResolve forgives a missing binding, as the IMissing check below shows, but two candidates
    // are still an error. ResolveAll accepts both.
    EXPECT_THROW(twice.TryResolve<ILog>(), InvalidOperationError);
    EXPECT_EQ(twice.ResolveAll<ILog>().size(), 2u);
    EXPECT_EQ(twice.TryResolve<IMissing>(), nullptr);

    DiContainer other;
    // Binding an abstract class to itself is accepted here; the error comes when an object is
    // requested.
    other.Bind<ILog>();  // abstract, no source
    EXPECT_THROW(other.Resolve<ILog>(), InvalidOperationError);
    // This container and its ancestors have no resource loader, so the request ends in
    // NotSupportedError.
    other.Bind<Both>().FromResource("X");
    EXPECT_THROW(other.Resolve<Both>(), NotSupportedError);
    // A factory that returns null counts as a failure, so the caller gets an exception and not an
    // empty pointer.
    other.Bind<IFirst, Both>().FromFactory([] { return std::shared_ptr<Both>(); });
    EXPECT_THROW(other.Resolve<IFirst>(), InvalidOperationError);
    other.Dispose();
    EXPECT_THROW(other.Resolve<Both>(), InvalidOperationError);
    EXPECT_THROW(other.Bind<Both>(), InvalidOperationError);
}

TEST(DiContainerErrors, FailedConstructionLeavesTheContainerUsable) {
    DiContainer c;
    c.Bind<NeedsMissing>().AsCached();
    // Construction breaks off while the argument is being resolved. The same container must then
    // build the class normally once IMissing is bound below.
    EXPECT_THROW(c.Resolve<NeedsMissing>(), KeyNotFoundError);
    c.Bind<IMissing>();
    EXPECT_NE(c.Resolve<NeedsMissing>(), nullptr);  // no stale cycle marker, no stale instance
}

// --- installation and eager instances ---------------------------------------------------------

namespace {

// Writes its name to the journal when built, so Made<2> shows up as "made2". The number makes each
// one a separate class with a binding of its own.
template <int N>
struct Made {
    static std::string Name() { return "made" + std::to_string(N); }
    Made() { Journal().push_back(Name()); }
};
struct NeedsLazy {
    using Inject = Deps<Made<9>>;
    // The argument exists before this body runs, so "made9" comes before "needsLazy" in the
    // journal.
    explicit NeedsLazy(std::shared_ptr<Made<9>>) { Journal().push_back("needsLazy"); }
};

class FirstInstaller : public Installer {
public:
    // This form takes no container and gets it from Container(), which works while an installation
    // is running. Called directly, as in InstallerContainerIsOnlyValidWhileInstalling, it throws.
    void InstallBindings() override {
        Journal().push_back("install first");
        Container().Bind<Made<2>>().AsSingle().NonLazy();
        Container().Bind<Made<9>>().AsSingle();  // lazy, reached through NeedsLazy
        Container().Bind<NeedsLazy>().AsCached().NonLazy();
        Container().Bind<Made<7>>().AsCached();  // lazy, never asked for
    }
};
class NestedInstaller : public Installer {
public:
    void InstallBindings(DiContainer& c) override {
        Journal().push_back("install nested");
        c.Bind<Made<2>>().AsSingle().NonLazy();  // same class as the first installer's
        c.Bind<Made<3>>().AsCached().NonLazy();
    }
};
class SecondInstaller : public Installer {
public:
    explicit SecondInstaller(std::string tag) : tag_(std::move(tag)) {}
    void InstallBindings(DiContainer& c) override {
        Journal().push_back("install " + tag_);
        c.Bind<Made<1>>().AsCached().NonLazy();
        // The nested installer runs right here, so its bindings follow Made<1> in binding order
        // and its journal line follows this installer's own.
        c.Install<NestedInstaller>();
    }

private:
    std::string tag_;
};

}  // namespace

TEST(DiContainerInstall, EagerInstancesComeAfterEveryInstallerInBindingOrder) {
    Journal().clear();
    DiContainer c;
    c.Install<FirstInstaller>();
    // This installer needs a constructor argument, so an object is passed to Install in place of a
    // type.
    SecondInstaller second("second");
    c.Install(second);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"install first", "install second", "install nested"}));
    // Builds the eager bindings in binding order: Made<2>, then NeedsLazy, which pulls in Made<9>
    // first, then Made<1> and Made<3>. Made<7> is lazy and nobody asks for it, so "made7" never
    // appears.
    c.FinishInstall();
    // Made<2> is Single: the nested installer's binding shares the first one's object.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"install first", "install second", "install nested",
                                        "made2", "made9", "needsLazy", "made1", "made3"}));
    EXPECT_EQ(c.GetState(), DiContainer::State::Installed);
    // An eager binding added after FinishInstall is not lost: Initialize builds it, which makes
    // "made5" the newest entry.
    c.Bind<Made<5>>().AsCached().NonLazy();
    c.Initialize();
    EXPECT_EQ(Journal().back(), "made5");
    EXPECT_EQ(c.GetState(), DiContainer::State::Initialized);
}

TEST(DiContainerInstall, InstallerContainerIsOnlyValidWhileInstalling) {
    FirstInstaller installer;
    EXPECT_THROW(installer.InstallBindings(), InvalidOperationError);
}

// --- hooks ------------------------------------------------------------------------------------

namespace {

class Hooked : public IInitializable,
               public ITickable,
               public ILateTickable,
               public IDisposableHook {
public:
    explicit Hooked(std::string name) : name_(std::move(name)) {}
    void Initialize() override { Journal().push_back("init " + name_); }
    void Tick() override { Journal().push_back("tick " + name_); }
    void LateTick() override { Journal().push_back("late " + name_); }
    void Dispose() override { Journal().push_back("dispose " + name_); }
    // Records the moment the object is freed, so the tests can tell running the Dispose hook apart
    // from releasing the object.
    ~Hooked() override { Journal().push_back("free " + name_); }

private:
    std::string name_;
};
// The letter makes each instantiation a separate class and also becomes its one-character name in
// the journal.
template <char N>
class Named : public Hooked {
public:
    Named() : Hooked(std::string(1, N)) {}
};
// Throws from both hooks and writes nothing to the journal, so its calls can be seen only through
// the console.
class Failing : public IInitializable, public ITickable {
public:
    void Initialize() override { throw FormatError("bad init"); }
    void Tick() override { throw FormatError("bad tick"); }
};

}  // namespace

TEST(DiContainerHooks, OrderFollowsExecutionOrderThenBindingAndDisposeReverses) {
    Journal().clear();
    {
        // The inner block makes the container's destructor run before the last check, which shows
        // that destruction after an explicit Dispose does not run the hooks again.
        DiContainer c;
        c.BindInterfacesTo<Named<'a'>>().AsSingle();
        c.BindInterfacesAndSelfTo<Named<'b'>>().AsCached().WithExecutionOrder(10);
        c.BindInterfacesTo<Named<'c'>>().AsSingle();
        // Sets the order by class, after the binding was made. With c at -5, b at 10 and a given
        // none, the hooks run c, a, b.
        c.BindExecutionOrder<Named<'c'>>(-5);
        c.Bind<Named<'s'>>().AsSingle().NonLazy();  // bound to itself only: no hooks
        c.Start();
        c.Tick();
        c.LateTick();
        EXPECT_EQ(Journal(),
                  (std::vector<std::string>{"init c", "init a", "init b", "tick c", "tick a",
                                            "tick b", "late c", "late a", "late b"}));
        Journal().clear();
        // Hooks undo the execution order, but objects are freed against the order of creation. The
        // eager s was built first, then a, b and c as bound, so they go c, b, a, s.
        c.Dispose();
        // Hooks in reverse, then the objects go newest first.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose b", "dispose a", "dispose c",
                                                       "free c", "free b", "free a", "free s"}));
        Journal().clear();
        c.Tick();  // a disposed container does nothing
    }
    EXPECT_TRUE(Journal().empty());
}

TEST(DiContainerHooks, AHookThatThrowsIsLoggedAndTheOthersRun) {
    Journal().clear();
    ConsoleCapture console;
    DiContainer c;
    // Bound before z, so z's entries show that the loop went on after the exception. "bad tick"
    // also shows that a failed Initialize does not take the object out of ticking.
    c.BindInterfacesTo<Failing>().AsSingle();
    c.BindInterfacesTo<Named<'z'>>().AsSingle();
    c.Start();
    c.Tick();
    EXPECT_TRUE(console.Contains("Initialize of '"));
    EXPECT_TRUE(console.Contains("bad init"));
    EXPECT_TRUE(console.Contains("bad tick"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init z", "tick z"}));
}

TEST(DiContainerHooks, BindingsMadeAfterStartJoinAtTheNextTick) {
    Journal().clear();
    DiContainer c;
    c.BindInterfacesTo<Named<'a'>>().AsSingle();
    c.Start();
    c.BindInterfacesTo<Named<'l'>>().AsCached();
    c.Bind<Made<4>>().AsCached().NonLazy();
    // Binding on a started container builds and initializes nothing by itself, not even for a
    // NonLazy binding.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init a"}));
    // The tick catches up before it runs the hooks: Made<4> is built, then l is initialized, and a
    // and l tick together.
    c.Tick();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"init a", "made4", "init l", "tick a", "tick l"}));
}

TEST(DiContainerHooks, SceneContainersEndBeforeTheProjectNewestFirst) {
    Journal().clear();
    // Held by unique_ptr so that the project can be ended below while the test still holds its
    // scenes.
    auto project = std::make_unique<DiContainer>();
    project->BindInterfacesTo<Named<'p'>>().AsSingle();
    project->Start();
    auto first = project->CreateChild();
    first->BindInterfacesTo<Named<'1'>>().AsSingle();
    first->Start();
    auto second = project->CreateChild();
    second->BindInterfacesTo<Named<'2'>>().AsSingle();
    second->Start();
    Journal().clear();

    // A scene ending on its own leaves the project running.
    second.reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose 2", "free 2"}));
    Journal().clear();
    project->Tick();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tick p"}));  // scenes tick on their own
    Journal().clear();

    auto third = project->CreateChild();
    third->BindInterfacesTo<Named<'3'>>().AsSingle();
    third->Start();
    Journal().clear();
    // The project ends its live scenes first, newest to oldest, so 3 goes before 1, and then its
    // own objects. Scene objects may therefore still use project objects while they are disposed.
    project.reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose 3", "free 3", "dispose 1", "free 1",
                                                   "dispose p", "free p"}));
    EXPECT_EQ(first->GetState(), DiContainer::State::Disposed);
    // The test's handle keeps the ended scene container in existence, so its link to the destroyed
    // project has to be cleared, or it would dangle.
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_THROW(first->Resolve<Named<'1'>>(), InvalidOperationError);
}

// --- run-time binding -------------------------------------------------------------------------

TEST(DiContainerRecipe, BindsAClassKnownOnlyAtRunTime) {
    Journal().clear();
    const BindingRecipe recipe = BindingRecipe::Of<Named<'r'>>();
    DiContainer c;
    // The first flag binds the class itself and the second its interfaces; the call with false and
    // true further down leaves Both unbound.
    c.BindRecipe(recipe, true, true).AsCached().NonLazy();
    c.Start();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init r"}));
    auto self = c.ResolveErased(TypeIdOf<Named<'r'>>(), true);
    auto tick = c.ResolveErased(TypeIdOf<ITickable>(), true);
    // A void pointer carries no type, so it is turned back into Named<'r'> before the step to
    // ITickable. Casting straight to ITickable would skip the move to that base.
    EXPECT_EQ(static_cast<ITickable*>(static_cast<Named<'r'>*>(self.get())), tick.get());

    // A contract cast written by hand, as registry-driven code would.
    BindingRecipe manual{
        TypeIdOf<Both>(),
        [](DiContainer&) -> std::shared_ptr<void> { return std::make_shared<Both>(); },
        CastOf<Both, Both>(),
        {ContractCast{TypeIdOf<ISecond>(), [](void* p) -> void* {
                          // The incoming address is that of a whole Both. The inner cast restores
                          // that type, and the outer one moves to the ISecond part.
                          return static_cast<ISecond*>(static_cast<Both*>(p));
                      }}}};
    c.BindRecipe(manual, false, true).AsSingle();
    EXPECT_EQ(c.Resolve<ISecond>()->Second(), "second:both");
    EXPECT_FALSE(c.HasBinding<Both>());
    // Counter lists no interfaces, so with the class itself left out there is no contract to bind
    // it under, and the call is refused.
    EXPECT_THROW(c.BindRecipe(BindingRecipe::Of<Counter>(), false, true), InvalidOperationError);
}

namespace {

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual std::string Tag() const = 0;
};
class Noise {
public:
    virtual ~Noise() = default;
    int level = 3;
};
// The interface is not the first base, so a wrong cast gives a wrong tag.
class PlainEvent : public Noise, public IEvent {
public:
    std::string Tag() const override { return "plain"; }
};
// Interfaces names IEvent alone, leaving out IInitializable, yet the registry test expects
// Initialize to run. The hook is thus picked up without being listed.
class InjectedEvent : public Noise, public IEvent, public IInitializable {
public:
    using Inject = Deps<ILog>;
    using Interfaces = Platform::Interfaces<IEvent>;
    explicit InjectedEvent(std::shared_ptr<ILog> log) : log(std::move(log)) {}
    std::string Tag() const override { return "injected:" + log->Name(); }
    void Initialize() override { Journal().push_back("init injected"); }
    std::shared_ptr<ILog> log;
};

}  // namespace

TEST(DiContainerRecipe, ClassesFoundThroughTheRegistry) {
    Journal().clear();
    Registry reg;
    reg.AddInterface<IEvent>("IEvent", "Test.IEvent");
    reg.Add<Noise>("Noise", "Test.Noise");
    // PlainEvent has a default constructor and stores no recipe, so RecipeOf has to work from this
    // record. InjectedEvent, which needs an ILog, carries a recipe in its Meta.
    reg.Add<PlainEvent>("PlainEvent", "Test.PlainEvent").Base<Noise>().Interface<IEvent>();
    reg.Add<InjectedEvent>("InjectedEvent", "Test.InjectedEvent")
        .Base<Noise>()
        .Interface<IEvent>()
        .Meta(BindingRecipe::Of<InjectedEvent>());

    DiContainer c;
    c.Bind<ILog, QuietLog>().AsSingle();
    for (const char* name : {"Test.PlainEvent", "Test.InjectedEvent"})
        c.BindRecipe(RecipeOf(*reg.FindByFullName(name)), true, true).AsCached();
    c.Start();
    std::vector<std::string> tags;
    // Calls through IEvent after the erased casts. A pointer left at the Noise part would not
    // reach the right Tag, so correct strings confirm both casts as well as the binding order.
    for (const auto& e : c.ResolveAll<IEvent>()) tags.push_back(e->Tag());
    EXPECT_EQ(tags, (std::vector<std::string>{"plain", "injected:quiet"}));
    EXPECT_EQ(c.Resolve<PlainEvent>().get(),
              dynamic_cast<PlainEvent*>(c.ResolveAll<IEvent>()[0].get()));
    // The stored recipe brought the hook along.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init injected"}));
}
