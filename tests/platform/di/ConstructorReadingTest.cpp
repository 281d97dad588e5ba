// Constructor dependencies read from the constructor itself, without an Inject list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"

using namespace Platform;

namespace {

// Construction log shared by the fixtures below, whose constructors append their class names. It
// is a function-local static, so it is built on first use and keeps its contents from one test to
// the next.
std::vector<std::string>& Made() {
    static std::vector<std::string> made;
    return made;
}

class IRule {
public:
    virtual ~IRule() = default;
    virtual std::string Name() const = 0;
};
struct RuleA : IRule {
    RuleA() { Made().push_back("RuleA"); }
    std::string Name() const override { return "A"; }
};
struct RuleB : IRule {
    RuleB() { Made().push_back("RuleB"); }
    std::string Name() const override { return "B"; }
};
struct Log {
    Log() { Made().push_back("Log"); }
};
struct Clock {
    Clock() { Made().push_back("Clock"); }
};

// Every kind of argument the container can read, and a default constructor it must not prefer.
class Service {
public:
    Service() = default;
    // Takes four kinds of argument: a shared object, a shared const object, a list and the
    // container itself. The container comes by reference and is kept as a plain address, so a
    // Service must not use it after the container is gone.
    Service(std::shared_ptr<Log> log, std::shared_ptr<const Clock> clock,
            std::vector<std::shared_ptr<IRule>> rules, DiContainer& container)
        : log(std::move(log)),
          clock(std::move(clock)),
          rules(std::move(rules)),
          container(&container) {}
    std::shared_ptr<Log> log;
    std::shared_ptr<const Clock> clock;
    std::vector<std::shared_ptr<IRule>> rules;
    DiContainer* container = nullptr;
};

// A base whose Inject list its derived class's constructor does not take.
class BasePresenter {
public:
    using Inject = Deps<Log>;
    explicit BasePresenter(std::shared_ptr<Log> log) : log(std::move(log)) {}
    virtual ~BasePresenter() = default;
    std::shared_ptr<Log> log;
};
// Inherits the name Inject, still Deps<Log>, but its own constructor needs two pointers. Building
// it from the inherited list would leave the clock without a value.
class DerivedPresenter : public BasePresenter {
public:
    DerivedPresenter(std::shared_ptr<Log> log, std::shared_ptr<Clock> clock)
        : BasePresenter(std::move(log)), clock(std::move(clock)) {}
    std::shared_ptr<Clock> clock;
};
// A derived class that takes its base's list keeps using it.
class SameListPresenter : public BasePresenter {
public:
    using BasePresenter::BasePresenter;
};

// An explicit list still wins where it says more than the types (an optional dependency).
class WithOptional {
public:
    using Inject = Deps<Optional<Clock>, Log>;
    WithOptional(std::shared_ptr<Clock> clock, std::shared_ptr<Log> log)
        : clock(std::move(clock)), log(std::move(log)) {}
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Log> log;
};

// A plain data struct is made empty, never filled from the container.
struct Data {
    // With no constructor declared, Data is an aggregate, so Data{somePointer} would compile. That
    // makes it easy to mistake this member for a constructor argument.
    std::shared_ptr<Log> log;
    int count = 3;
};

class ConstructorReadingTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, which gives a new container, but the
    // static log survives and has to be emptied here.
    ConstructorReadingTest() { Made().clear(); }
    DiContainer container;
};

TEST_F(ConstructorReadingTest, FillsEveryArgumentKindOfTheWidestConstructorLeftToRight) {
    container.Bind<Log>().AsCached();
    container.Bind<Clock>().AsCached();
    container.Bind<IRule, RuleA>().AsCached();
    container.Bind<IRule, RuleB>().AsCached();
    container.Bind<Service>().AsCached();

    auto service = container.Resolve<Service>();
    ASSERT_TRUE(service->log);
    EXPECT_EQ(service->log, container.Resolve<Log>());
    EXPECT_EQ(service->clock, container.Resolve<Clock>());
    ASSERT_EQ(service->rules.size(), 2u);
    EXPECT_EQ(service->rules[0]->Name(), "A");
    EXPECT_EQ(service->rules[1]->Name(), "B");
    EXPECT_EQ(service->container, &container);
    // The sequence follows the parameter list, and RuleA precedes RuleB because it was bound
    // first. Log and Clock appear once although they are resolved again above, since their
    // bindings are cached.
    EXPECT_EQ(Made(), (std::vector<std::string>{"Log", "Clock", "RuleA", "RuleB"}));
}

TEST_F(ConstructorReadingTest, AMissingDependencyIsTheContainersErrorNamingIt) {
    container.Bind<Log>().AsCached();
    // Clock is left unbound. Log, the argument before it, is bound, so reading left to right stops
    // at the clock.
    container.Bind<Service>();
    try {
        container.Resolve<Service>();
        FAIL() << "resolved without a clock";
    } catch (const KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Clock"), std::string::npos) << e.what();
    }
}

TEST_F(ConstructorReadingTest, ABaseListTheConstructorDoesNotTakeGivesWayToTheConstructor) {
    container.Bind<Log>().AsCached();
    container.Bind<Clock>().AsCached();
    auto derived = container.Instantiate<DerivedPresenter>();
    EXPECT_EQ(derived->log, container.Resolve<Log>());
    EXPECT_EQ(derived->clock, container.Resolve<Clock>());
    // The inherited constructor takes one Log pointer, which is what Deps<Log> supplies, so list
    // and constructor agree here.
    auto same = container.Instantiate<SameListPresenter>();
    EXPECT_EQ(same->log, container.Resolve<Log>());
}

TEST_F(ConstructorReadingTest, AnExplicitListKeepsOptionalDependencies) {
    container.Bind<Log>().AsCached();
    auto made = container.Instantiate<WithOptional>();
    // Clock has no binding in this test; Optional turns that into a null pointer where a plain
    // entry would throw.
    EXPECT_EQ(made->clock, nullptr);
    EXPECT_EQ(made->log, container.Resolve<Log>());
}

TEST_F(ConstructorReadingTest, AggregatesAndDefaultOnlyClassesAreMadeEmpty) {
    container.Bind<Log>().AsCached();
    auto data = container.Instantiate<Data>();
    EXPECT_EQ(data->log, nullptr);
    EXPECT_EQ(data->count, 3);
    // Log is bound, so filling Data would have left "Log" in the list. This check has to precede
    // the next line, which constructs a Log and appends to it.
    EXPECT_TRUE(Made().empty());
    EXPECT_TRUE(container.Instantiate<Log>());
}

}  // namespace
