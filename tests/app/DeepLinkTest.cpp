// A link that opens the game becomes the deep-link signal once the whole project has started; a
// link that arrives while running becomes it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/device/DeepLinks.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace {

using Vesperin::Scripts::Signals::FeatureDeepLinkActiveSignal;

// One list shared by the hook and the signal handler, so their relative order can be compared.
// Both hold it through a shared pointer, which keeps it alive as long as either needs it.
struct Events {
    std::vector<std::string> lines;
};

// Its initialise hook runs as late as a hook can be ordered, short of the deep links'.
class LateStarter : public Platform::IInitializable {
public:
    explicit LateStarter(std::shared_ptr<Events> events) : events_(std::move(events)) {}
    void Initialize() override { events_->lines.push_back("late hook"); }

private:
    std::shared_ptr<Events> events_;
};

TEST(DeepLinkTest, TheLaunchLinkFiresOnceAfterEveryOtherHookAndALaterLinkFiresAgain) {
    auto options = Platform::EngineHost::ForTests();
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("rp-deeplink-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run with the same seed may have left behind.
    std::filesystem::remove_all(dir);
    options.dataDir = dir.string();
    options.deepLink = "game://x";
    auto events = std::make_shared<Events>();
    {
        // The inner scope destroys the host before its data folder is deleted.
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        // Added before StartProgram, so that the subscription exists by the time the launch link
        // fires.
        host.Project().AddInstaller([events](Platform::DiContainer& c) {
            c.Resolve<Platform::SignalBus>()->Subscribe<FeatureDeepLinkActiveSignal>(
                [events](const FeatureDeepLinkActiveSignal& s) {
                    events->lines.push_back("link " + s.Url);
                });
            c.BindInterfacesTo<LateStarter>().FromInstance(std::make_shared<LateStarter>(events));
            // One below the largest order leaves just the maximum itself to run later.
            c.BindExecutionOrder<LateStarter>(std::numeric_limits<int>::max() - 1);
        });
        RagdollPuzzle::StartProgram(host);
        host.RunFrames(3);
        // Comparing the whole list checks two things at once: the link came after the hook, and it
        // came once.
        EXPECT_EQ(events->lines, (std::vector<std::string>{"late hook", "link game://x"}));

        host.App().Services().Get<Platform::DeepLinks>()->Activate("game://y?level=3");
        host.RunFrames(1);
        EXPECT_EQ(events->lines.back(), "link game://y?level=3");
        // Two earlier lines plus the new one make 3, so the launch link was not sent again.
        EXPECT_EQ(events->lines.size(), 3u);
    }
    std::filesystem::remove_all(dir);
}

TEST(DeepLinkTest, NoLaunchLinkFiresNothing) {
    auto options = Platform::EngineHost::ForTests();
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("rp-nolink-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    options.dataDir = dir.string();
    // Declared outside the host's scope because the handler holds a reference to it.
    int links = 0;
    {
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        host.Project().AddInstaller([&links](Platform::DiContainer& c) {
            c.Resolve<Platform::SignalBus>()->Subscribe<FeatureDeepLinkActiveSignal>(
                [&links](const FeatureDeepLinkActiveSignal&) { ++links; });
        });
        RagdollPuzzle::StartProgram(host);
        host.RunFrames(3);
    }
    // Checked after the host is gone, so a link fired during shutdown would count too.
    EXPECT_EQ(links, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
