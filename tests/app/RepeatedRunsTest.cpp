// Many runs in one process. A long session replays levels in one run of the program, the gameplay
// scene loaded anew for each play (the soak tool does it for every level): whatever a play makes
// must go with it. And a program booted again in the same process (tests, tools) starts as the
// first did, without the statics the first left behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

#include "app/GameHost.h"
#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "platform/content/ContentRoot.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/LiveObjects.h"

namespace {

struct Held {
    std::size_t objects, skins;
    bool operator==(const Held&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Held& h) {
        return out << h.objects << " objects, " << h.skins << " skinned skeletons";
    }
};

Held Take(GameHost& host) {
    return {Platform::LiveObjectCount(),
            host.Container()
                .Resolve<Game::Scripts::Gameplay::Skin::SkeletonSkinService>()
                ->RegisteredCount()};
}

// After the first plays have made what stays for the run (pools, caches), more plays leave the
// live objects and the project services' lists where they were.
TEST(RepeatedRunsTest, MorePlaysOfALevelLeaveWhatTheProgramHoldsFlat) {
    GameHostOptions options = GameHost::ForTests();
    options.draw = false;
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartToHome(host);
    const RagdollPuzzle::Solution solution =
        RagdollPuzzle::LoadSolution(Platform::ContentRoot::Get() / "Solutions" / "level01.json");
    auto play = [&] {
        RagdollPuzzle::OpenLevel(host, solution.level);
        RagdollPuzzle::LevelRun run(host, &solution, solution.killBy);
        while (run.Step()) {
        }
        EXPECT_TRUE(run.Result().killed);
    };
    play();
    play();
    const Held before = Take(host);
    for (int i = 0; i < 4; ++i) play();
    EXPECT_EQ(Take(host), before);
}

TEST(RepeatedRunsTest, ASecondBootStartsWithoutTheFirstBootsSceneName) {
    using Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    {
        GameHost host(GameHost::ForTests());
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartToHome(host);
        ASSERT_FALSE(SceneDirector::CurrentSceneName.empty());
    }
    GameHost host(GameHost::ForTests());
    RagdollPuzzle::InstallProgram(host);
    EXPECT_EQ(SceneDirector::CurrentSceneName, "");
    RagdollPuzzle::StartToHome(host);
    EXPECT_EQ(SceneDirector::CurrentSceneName, Game::Scripts::Gameplay::GameConstants::Main);
}

}  // namespace
