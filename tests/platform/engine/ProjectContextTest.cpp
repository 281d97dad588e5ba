/*
 * Checks how a project-wide container and per-scene containers follow the application's life.
 * Installers are registered first, Start builds the project container, and loading a scene with a
 * registered installer creates a child container that is disposed when another scene replaces it.
 * Frame hooks, signal subscriptions and components created through bindings are each observed
 * across such a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/Application.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

using namespace Platform;

namespace {

// Shared by the Ticker objects, which write through it without a null check. The fixture sets it
// before each test body and clears it afterwards; a test's local application and context are
// destroyed before the clearing, so dispose hooks still have a log.
std::vector<std::string>* gLog = nullptr;

// One object serves three hook interfaces, so a single BindInterfacesTo binding enters it for
// ticking, late ticking and disposal.
struct Ticker : ITickable, ILateTickable, IDisposableHook {
    Ticker() = default;
    explicit Ticker(std::string n) : name(std::move(n)) {}
    void Tick() override { gLog->push_back(name + ".tick"); }
    void LateTick() override { gLog->push_back(name + ".late"); }
    void Dispose() override { gLog->push_back(name + ".dispose"); }
    std::string name;
};

struct Counter {
    int value = 0;
};

// Has no default constructor: the container must read the Inject list and pass a Counter when it
// creates the component.
struct CounterView : Component {
    using Inject = Deps<Counter>;
    explicit CounterView(std::shared_ptr<Counter> c) : counter(std::move(c)) {}
    std::shared_ptr<Counter> counter;
};

struct Ping {
    int n = 0;
};

class ProjectContextTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ProjectContextTest, SceneContainersTickAfterProjectAndDisposeOnUnload) {
    Application app;
    // Declared after the application, so it is destroyed first, while the application it refers to
    // still exists.
    ProjectContext project(app);
    project.AddInstaller([](DiContainer& c) {
        SignalBusInstaller::Install(c);
        c.BindInterfacesTo<Ticker>().FromInstance(std::make_shared<Ticker>("project")).AsCached();
    });
    // The installer is tied to the scene name, so loading "Other" later adds no ticker.
    project.RegisterSceneInstaller("Level", [](DiContainer& c, Scene&) {
        c.BindInterfacesTo<Ticker>().FromInstance(std::make_shared<Ticker>("level")).AsCached();
    });
    project.Start();

    Scene* level = app.Scenes().LoadScene("Level");
    ASSERT_NE(level, nullptr);
    DiContainer* sceneContainer = project.SceneContainer(*level);
    ASSERT_NE(sceneContainer, nullptr);
    EXPECT_EQ(sceneContainer->Parent(), &project.Container());
    ASSERT_NE(SceneContext::Find(*level), nullptr);
    EXPECT_EQ(SceneContext::Find(*level)->Container(), sceneContainer);

    log.clear();
    app.RunFrame();
    // The order holds within each stage: both ticks come before either late tick, with the project
    // ahead of the scene each time.
    EXPECT_EQ(log, (std::vector<std::string>{"project.tick", "level.tick", "project.late",
                                             "level.late"}));

    log.clear();
    app.Scenes().LoadScene("Other");
    // Disposal happens inside LoadScene itself, as no frame has run since the log was cleared.
    EXPECT_EQ(log, (std::vector<std::string>{"level.dispose"}));
    app.RunFrame();
    // With the level's ticker still registered, the last entry would be "level.late".
    EXPECT_EQ(log.back(), "project.late");
}

TEST_F(ProjectContextTest, SceneBusIsScopedToTheScene) {
    Application app;
    ProjectContext project(app);
    project.AddInstaller([](DiContainer& c) {
        SignalBusInstaller::Install(c);
        DeclareSignal<Ping>(c);
    });
    int received = 0;
    project.RegisterSceneInstaller("Level", [&](DiContainer& c, Scene&) {
        // The subscription is made through the scene container, so it ends with the scene even
        // though nothing here unsubscribes it.
        c.Resolve<SignalBus>()->Subscribe<Ping>([&](const Ping&) { ++received; });
    });
    project.Start();
    app.Scenes().LoadScene("Level");
    auto bus = project.Container().Resolve<SignalBus>();
    bus->Fire<Ping>();
    EXPECT_EQ(received, 1);
    app.Scenes().LoadScene("Other");
    // The project bus is still alive and fires normally, but the count stays at 1.
    bus->Fire<Ping>();
    EXPECT_EQ(received, 1) << "the scene's subscriptions end with it";
}

TEST_F(ProjectContextTest, NewComponentOnNewObjectGetsItsDependencies) {
    Application app;
    ProjectContext project(app);
    // Needed before the binding can create the component; the next test shows the error when this
    // call is left out.
    RegisterNewComponent<CounterView>();
    project.AddInstaller([](DiContainer& c) {
        c.Bind<Counter>().AsSingle();
        c.Bind<CounterView>().FromNewComponentOnNewGameObject("Counter View").AsCached().NonLazy();
    });
    project.Start();
    auto view = project.Container().Resolve<CounterView>();
    ASSERT_TRUE(view);
    // Pointer equality shows that the view received the container's single Counter and not a
    // second one.
    EXPECT_EQ(view->counter, project.Container().Resolve<Counter>());
    EXPECT_EQ(view->GetGameObject()->Name(), "Counter View");
    app.Scenes().LoadScene("Next");
    EXPECT_TRUE(ObjectHandle(view->GetGameObject()).IsAlive()) << "project objects survive loads";
}

TEST_F(ProjectContextTest, UnregisteredNewComponentFailsClearly) {
    Application app;
    ProjectContext project(app);
    struct Plain : Component {};
    project.AddInstaller(
        [](DiContainer& c) { c.Bind<Plain>().FromNewComponentOnNewGameObject().AsCached(); });
    // Start lies outside the try block, so it must succeed: the missing registration is reported
    // only when the component is resolved.
    project.Start();
    try {
        project.Container().Resolve<Plain>();
        FAIL();
    } catch (const NotSupportedError& e) {
        EXPECT_NE(std::string(e.what()).find("RegisterNewComponent"), std::string::npos);
    }
}
