// Signals declared with their class: the root bus declares them, a scene's bus shares them.
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/di/ProjectSignal.h"
#include "platform/di/SignalBusInstaller.h"

using namespace Platform;

namespace {

struct Won {
    int level = 0;
};
struct WonAgain : Won {};  // derived, without a record of its own
struct SceneOnly {};

class ProjectSignalTest : public ::testing::Test {
protected:
    ProjectSignalTest() {
        auto& reg = Registry::Instance();
        reg.Clear();
        reg.Add<Won>("Won", "Tests.Won").Meta(ProjectSignal::Of<Won>());
        reg.Add<WonAgain>("WonAgain", "Tests.WonAgain").Base<Won>();
        reg.Add<SceneOnly>("SceneOnly", "Tests.SceneOnly");
    }
    ~ProjectSignalTest() override { Registry::Instance().Clear(); }
};

TEST_F(ProjectSignalTest, TheRootBusDeclaresThemAndASceneBusReachesTheSameSubscribers) {
    DiContainer project;
    SignalBusInstaller::Install(project);
    auto root = project.Resolve<SignalBus>();
    EXPECT_TRUE(root->IsDeclared<Won>());
    EXPECT_FALSE(root->IsDeclared<WonAgain>());
    EXPECT_FALSE(root->IsDeclared<SceneOnly>());

    DiContainer scene(&project);
    SignalBusInstaller::Install(scene);
    auto sceneBus = scene.Resolve<SignalBus>();
    ASSERT_NE(sceneBus, root);
    int heard = 0;
    root->Subscribe<Won>([&](const Won& w) { heard += w.level; });
    // Not declared again on the scene's bus, so a fire there reaches the project's subscribers.
    sceneBus->Fire(Won{7});
    EXPECT_EQ(heard, 7);
}

}  // namespace
