// The scene director on the real asset library over a small content folder: start and finish
// signals around each change, the current scene name while the start listeners run, the order of
// load and unload, and the release of what the scene left had loaded for itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/EngineHost.h"

namespace {

using namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers;
using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
namespace A = Tovarin::Scripts::AssetLibrary;
using ::testing::ElementsAre;

// Runs a SceneDirector over a real host, content folder and asset library, and records the signals
// it sends as lines of text in log. LoadFirst brings up a starting scene and empties the log; a
// test then starts a change, lets Settle step frames until the task ends, and checks the log, the
// active scene and which content is still held. SetUp builds the parts in the order they depend on
// each other, and TearDown takes them apart with the director first.
class SceneDirectorTest : public ::testing::Test {
protected:
    static std::filesystem::path Root() {
        return std::filesystem::path(RP_TEST_DATA_DIR) / "ui-flow" / "root";
    }
    void SetUp() override {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.contentRoot = Root();
        // The name is static and would otherwise carry over from one test to the next, so its
        // clearing is handed to the host as a reset.
        options.resets.push_back([] { SceneDirector::CurrentSceneName.clear(); });
        host = std::make_unique<Platform::EngineHost>(options);
        app = &host->App();
        catalog = host->Catalog();
        content = &host->Content();
        prefabs = std::make_unique<Platform::PrefabLibrary>();
        prefabs->SetCatalog(catalog);
        prefabs->InstallSceneBuilder(app->Scenes());
        // GameAssets is given the content system and the prefab library by reference, so both must
        // exist before it.
        assets = std::make_shared<A::GameAssets>(*content, *prefabs);
        bus = std::make_shared<Platform::SignalBus>();
        // Both signals are declared before anything subscribes to them or the director can fire
        // them.
        bus->DeclareSignal<StartLoadingNewSceneSignal>();
        bus->DeclareSignal<FinishLoadingNewSceneSignal>();
        bus->Subscribe<StartLoadingNewSceneSignal>(
            [this](const StartLoadingNewSceneSignal& s) { log.push_back("start " + Describe(s)); });
        bus->Subscribe<FinishLoadingNewSceneSignal>([this](const FinishLoadingNewSceneSignal& s) {
            log.push_back("finish " + Describe(s));
        });
        director = std::make_unique<SceneDirector>(bus, assets);
    }
    // Users go before what they use: the director, then the assets. The prefab library goes after
    // the host, whose scene manager was given its scene builder. The raw app and content pointers
    // are dead once the host is reset.
    void TearDown() override {
        director.reset();
        assets.reset();
        host.reset();
        prefabs.reset();
    }

    // One template serves both signals because they have the same three fields. Current
    // {"1.MainScene"}, target {"2.Gameplay"} and active "2.Gameplay" give
    // "[1.MainScene][2.Gameplay]2.Gameplay".
    template <class S>
    static std::string Describe(const S& s) {
        auto join = [](const std::vector<std::string>& v) {
            std::string out = "[";
            for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
            return out + "]";
        };
        return join(s.CurrentScreenName) + join(s.TargetScreenName) + s.ActiveScreenName;
    }
    // Steps frames until the task ends, yielding so that other threads can make progress. The
    // frame limit turns a stuck load into a false result instead of a hang. A faulted task counts
    // as completed too, so callers check for success separately.
    template <class T>
    bool Settle(const Platform::Task<T>& task, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            app->RunFrame();
            std::this_thread::yield();
        }
        // Let activations and fire-and-forget releases run out.
        for (int i = 0; i < 3; ++i) app->RunFrame();
        return task.IsCompleted();
    }
    std::string Active() const {
        auto* s = app->Scenes().GetActiveScene();
        return s ? s->Name() : "-";
    }
    // The ASSERT lines leave only this helper, not the calling test. The log is emptied at the end
    // so that tests see just the signals of the change they make.
    void LoadFirst(const std::string& scene) {
        auto first = director->LoadSingleSceneAsync(scene);
        ASSERT_TRUE(Settle(first));
        ASSERT_TRUE(first.IsCompletedSuccessfully());
        log.clear();
    }

    Platform::ConsoleCapture console;
    std::unique_ptr<Platform::EngineHost> host;
    Platform::Application* app = nullptr;
    std::shared_ptr<const Platform::ContentCatalog> catalog;
    Platform::ContentSystem* content = nullptr;
    std::unique_ptr<Platform::PrefabLibrary> prefabs;
    std::shared_ptr<A::GameAssets> assets;
    std::shared_ptr<Platform::SignalBus> bus;
    std::unique_ptr<SceneDirector> director;
    std::vector<std::string> log;
};

TEST_F(SceneDirectorTest, LoadingASceneBracketsTheChangeAndReleasesWhatTheSceneLeftHeld) {
    LoadFirst("1.MainScene");
    ASSERT_EQ(Active(), "1.MainScene");
    // Content the main scene asked for with automatic release, and content kept for the run.
    auto mainOnly = assets->LoadAssetAsync<std::string>("Notes/MainOnly");
    // False turns automatic release off, so this asset must outlive the scene in which it was
    // loaded, unlike the one above.
    auto kept = assets->LoadAssetAsync<std::string>("Notes/Kept", false);
    ASSERT_TRUE(Settle(mainOnly.ToTask()));
    ASSERT_TRUE(Settle(kept.ToTask()));

    auto load = director->LoadSingleSceneByKeyAsync("2.Gameplay");
    ASSERT_TRUE(Settle(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully())
        << Platform::Detail::DescribeException(load.Exception());
    // The whole log is compared, so a signal sent twice or in the wrong order fails as well.
    EXPECT_THAT(log, ElementsAre("start [1.MainScene][2.Gameplay]2.Gameplay",
                                 "finish [1.MainScene][2.Gameplay]2.Gameplay"));
    EXPECT_EQ(SceneDirector::CurrentSceneName, "2.Gameplay");
    EXPECT_EQ(Active(), "2.Gameplay");
    EXPECT_EQ(app->Scenes().GetSceneByName("1.MainScene"), nullptr);
    // Validity of the handle is the evidence of release: the one loaded with the default setting
    // is dead, while the one kept for the run still holds.
    EXPECT_FALSE(mainOnly.IsValid()) << "the scene left releases what it loaded for itself";
    EXPECT_TRUE(kept.IsValid());
    EXPECT_FALSE(assets->LoadedScenes().contains("1.MainScene"));
    EXPECT_NE(Platform::GameObject::Find("GameplayRoot"), nullptr);
}

TEST_F(SceneDirectorTest, AHeldSceneComesBackInactiveAndTheSceneLeftGoesOnceItIsLive) {
    LoadFirst("1.MainScene");
    auto mainOnly = assets->LoadAssetAsync<std::string>("Notes/MainOnly");
    ASSERT_TRUE(Settle(mainOnly.ToTask()));
    std::vector<std::string> events;
    // Added after the first scene is up, so the list holds only the unloads caused by the change
    // under test.
    app->Scenes().SceneUnloaded().Add(
        [&](const std::string& name) { events.push_back("unloaded " + name); });
    // The last argument asks for a scene that is loaded but not yet live.
    auto load =
        director->LoadSingleSceneByKeyAsync("2.Gameplay", Platform::LoadSceneMode::Single, false);
    ASSERT_TRUE(Settle(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully())
        << Platform::Detail::DescribeException(load.Exception());
    auto instance = load.GetResult();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsActivated()) << "activeOnLoad false hands back a held scene";
    // The finish signal marks the end of loading, not of activation: it has been sent although the
    // new scene is still held.
    EXPECT_THAT(log, ElementsAre("start [1.MainScene][2.Gameplay]2.Gameplay",
                                 "finish [1.MainScene][2.Gameplay]2.Gameplay"));
    // Until the new scene is activated the old one has to stay, or no scene would be active in the
    // meantime.
    EXPECT_EQ(Active(), "1.MainScene");

    auto activate = instance->ActivateAsync();
    ASSERT_TRUE(Settle(activate));
    EXPECT_TRUE(instance->IsActivated());
    // The unload comes from the activation; nothing else in the test asks for the old scene to go.
    EXPECT_THAT(events, ElementsAre("unloaded 1.MainScene"));
    EXPECT_FALSE(mainOnly.IsValid()) << "the content of the scene left goes with it";
    EXPECT_FALSE(assets->LoadedScenes().contains("1.MainScene"));
}

TEST_F(SceneDirectorTest, ReloadUnloadsFirstAndNamesTheSceneInBothLists) {
    LoadFirst("2.Gameplay");
    auto mainRootBefore = Platform::GameObject::Find("GameplayRoot");
    ASSERT_NE(mainRootBefore, nullptr);
    // A handle follows this one object. Looking up the name again after the reload would find the
    // new copy and could not tell the two apart.
    Platform::Handle<Platform::GameObject> before(mainRootBefore);
    auto reload = director->ReloadCurrentScene();
    ASSERT_TRUE(Settle(reload));
    ASSERT_TRUE(reload.IsCompletedSuccessfully())
        << Platform::Detail::DescribeException(reload.Exception());
    // The scene is both the one left and the one entered, so its name stands in both lists.
    EXPECT_THAT(log, ElementsAre("start [2.Gameplay][2.Gameplay]2.Gameplay",
                                 "finish [2.Gameplay][2.Gameplay]2.Gameplay"));
    EXPECT_FALSE(before.IsAlive()) << "a fresh copy of the scene";
    EXPECT_NE(Platform::GameObject::Find("GameplayRoot"), nullptr);
    EXPECT_EQ(Active(), "2.Gameplay");
}

TEST_F(SceneDirectorTest, AFailedLoadEndsAfterTheStartSignalWithTheNewNameKept) {
    LoadFirst("1.MainScene");
    auto load = director->LoadSingleSceneByKeyAsync("9.Missing");
    ASSERT_TRUE(Settle(load));
    // Settle returned true only because the task had ended; the failure shows here.
    EXPECT_TRUE(load.IsFaulted());
    (void)load.Exception();
    // No finish line follows, so a listener that waits for the finish signal gets none after a
    // failed load.
    EXPECT_THAT(log, ElementsAre("start [1.MainScene][9.Missing]9.Missing"));
    // The name is changed before the load and is not put back when the load fails, so it can name
    // a scene that is not there.
    EXPECT_EQ(SceneDirector::CurrentSceneName, "9.Missing");
}

}  // namespace
