/*
 * Starts a whole game host for a test and lets the test drive it frame by frame through taps and
 * signals. Boot comes first: it builds the host, loads the scene and fills the pointers that the
 * other helpers use. SetLevels then writes the level table and the progress, before a screen that
 * shows them is opened. The ad double and the progress record are bound into the container as
 * instances, so the test and the game work on the same objects. Nothing moves between calls unless
 * frames are run, which Tap, Frames and RunUntil do.
 */
#pragma once
// The game shell's screens on the headless host with the off-screen renderer and the real
// content folder: the framework's root installer, the game's tables (the "Level" table filled
// from rows the test gives), the progress record and its rules, and an ad policy that records
// what it was asked and answers at once. The screens open in the "UIFlowTest" scene, whose root
// canvas the screen manager uses; taps are pointer events at the centre of a view's rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/GameClasses.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ShellTest {

namespace Managers = Tovarin::Scripts::UIModule::ScreenFlow::Managers;
namespace Signals = Tovarin::Scripts::UIModule::ScreenFlow::Signals;
using Vesperin::Scripts::Services::FeatureAdsServices;

// Records every ad asked for and answers at once: interstitials end without an ad, rewarded ads
// are granted unless `grantRewarded` is false (then they fail).
class RecordingAds : public FeatureAdsServices {
public:
    // The base class gets null services and empty values. The overrides below use just the two
    // members of this class, so they need none of those services.
    RecordingAds()
        : FeatureAdsServices(nullptr, nullptr, nullptr, {}, {}, nullptr, nullptr, {}, nullptr,
                             nullptr, nullptr, nullptr, nullptr) {}
    // No banner or MREC: the screens' placement calls do nothing.
    void ShowMediationBanner(int, int) override {}
    void ShowCollapsibleBannerAd(int, int) override {}
    void HideBannerAd() override {}
    void HideCollapsibleBannerAd() override {}
    void ShowMREC(std::type_index, Core::AdsServices::AdViewPosition) override {}
    void CheckToShowCollapseOrMRect(std::type_index, Core::AdsServices::AdViewPosition) override {}
    void HideMREC(Core::AdsServices::AdViewPosition) override {}
    bool ShowInterstitialAd(const std::string& placement, std::function<void(bool)> done,
                            bool) override {
        // The request is recorded before the callback runs, so the callback already sees it in the
        // list. The callback gets false and runs before this call returns.
        asked.push_back("interstitial:" + placement);
        if (done) done(false);
        return false;
    }
    void ShowRewardedAd(const std::string& placement, std::function<void()> onComplete,
                        std::function<void()> onFail) override {
        asked.push_back("rewarded:" + placement);
        // Exactly one outcome is chosen per request, and an empty callback is skipped. The flag is
        // read on each call, so a test can refuse one ad and grant the next.
        if (grantRewarded) {
            if (onComplete) onComplete();
        } else if (onFail) {
            onFail();
        }
    }
    // Entries read "kind:placement", such as "rewarded:unlock_level", in the order they were asked
    // for.
    std::vector<std::string> asked;
    bool grantRewarded = true;
};

// The column order here must match the values written by LevelRows, which fills Id, Icon, Order,
// LevelPrefab and StartDelay and leaves the other columns empty.
inline const char* kLevelHeader =
    "Id,Icon,Order,LevelPrefab,ObjectLists,StartDelay,OnActionDelay,WinDelay,StarterId,"
    "StarterSourceId,StarterBehaviourActionId,StarterValue,DoBehaviourId,DoBehaviourSourceId,"
    "DoBehaviourActionId,DoBehaviourValue,WinBehaviourId,WinBehaviourSourceId,"
    "WinBehaviourActionId,WinBehaviourValue\n";

// Rows for levels 1..count, Id = Order, in table order.
inline std::string LevelRows(int count) {
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        char id[16];
        // Asset names are padded to two digits while Id and Order are not: level 7 gives
        // "7,icons/level07,7,levels/level07".
        std::snprintf(id, sizeof id, "%02d", i);
        rows += std::to_string(i) + ",icons/level" + id + "," + std::to_string(i) +
                ",levels/level" + id + ",,0,,,,,,,,,,,,,,\n";
    }
    return rows;
}

class ShellFixture : public ::testing::Test {
protected:
    using ScreenManager = Managers::ScreenManager;

    // Returns void because the ASSERT checks near its end need that. The default size is the one
    // named in the tests' snapshots.
    void Boot(int width = 540, int height = 960) {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.offscreen = true;
        options.width = width;
        options.height = height;
        options.classLists.push_back(Vesperin::Scripts::RegisterFeatureClasses);
        options.classLists.push_back(Game::Scripts::RegisterGameClasses);
        options.installers.push_back([this](Platform::DiContainer& c) {
            Vesperin::Scripts::Installers::FeatureSignalInstaller::Install(c);
            c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
            // The fixture keeps the pointer it binds, so what SetLevels writes later is what the
            // controller resolved from this container reads.
            progressData = std::make_shared<Game::Scripts::UserData::GameProgressData>();
            progressData->Init();
            c.Bind<Game::Scripts::UserData::GameProgressData>().FromInstance(progressData);
            c.Bind<Game::Scripts::UserData::GameProgressDataController>().AsCached();
            c.Bind<Game::Scripts::UserData::GameDataState>().AsCached();
            c.Bind<FeatureAdsServices>().FromInstance(ads);
        });
        host =
            std::make_unique<Platform::EngineHost>(Tovarin::Scripts::FrameworkHostOptions(options));
        // Registered before the scene is loaded further down, as the screen manager's bindings
        // come from this installer.
        host->Project().RegisterSceneInstaller(
            "UIFlowTest", [](Platform::DiContainer& c, Platform::Scene& scene) {
                Managers::RootUICanvas* canvas = nullptr;
                for (auto* root : scene.GetRootGameObjects())
                    if (!canvas) canvas = root->GetComponent<Managers::RootUICanvas>();
                Managers::BaseSceneInstaller(canvas).InstallBindings(c);
            });
        host->Start();
        // The prefab library is a shared default object, so it is pointed at this host's catalog
        // before a test creates views from it.
        Platform::PrefabLibrary::Default().SetCatalog(host->Catalog());
        auto& c = host->Container();
        bus = c.Resolve<Platform::SignalBus>();
        bus->Subscribe<Signals::StartLoadingNewSceneSignal>(
            [this](const Signals::StartLoadingNewSceneSignal& s) {
                // Records the first target name of each scene load; a signal with no names is
                // ignored, since front() on an empty list is undefined.
                if (!s.TargetScreenName.empty()) sceneLoads.push_back(s.TargetScreenName.front());
            });
        levels = c.Resolve<Game::Scripts::Blueprints::LevelBlueprint>();
        progress = c.Resolve<Game::Scripts::UserData::GameProgressDataController>();
        gameDataState = c.Resolve<Game::Scripts::UserData::GameDataState>();
        auto load = c.Resolve<Managers::SceneDirector>()->LoadSingleSceneAsync("UIFlowTest");
        // The load moves on as frames run, so it is polled, not blocked on. Completed can also
        // mean failed, which the next check tells apart and reports with the exception.
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        ASSERT_TRUE(load.IsCompletedSuccessfully())
            << Platform::Detail::DescribeException(load.Exception());
        // Drops what loading the test scene itself may have recorded, so tests can compare the
        // list with exactly the loads they caused.
        sceneLoads.clear();
        screens = c.Resolve<Managers::IScreenManager>();
    }
    // Ends the host while the rest of the fixture is alive. Its callbacks hold this fixture's
    // address, and sceneLoads, declared after the host, would otherwise be destroyed before it.
    void TearDown() override { host.reset(); }

    // The levels 1..count, those up to `unlockedUpTo` unlocked, the stored level `current`.
    void SetLevels(int count, int unlockedUpTo, const std::string& current) {
        levels->Deserialize(std::string(kLevelHeader) + LevelRows(count));
        // A locked level is one with no entry in the map, so old entries are cleared first.
        // SetLevels(13, 7, "7") leaves levels 8 to 13 locked.
        progressData->LevelUnlocked.clear();
        for (int i = 1; i <= unlockedUpTo; ++i)
            progressData->LevelUnlocked[std::to_string(i)] = true;
        // The stored level and the running level are separate fields. Both are set here so that a
        // test starts with them equal.
        progressData->CurrentLevel = current;
        gameDataState->CurrentLevel = current;
    }

    // The active scene's container, which holds the screen bindings. It needs a finished Boot, as
    // both the scene and its container are dereferenced.
    Platform::DiContainer& SceneContainer() {
        auto* scene = host->App().Scenes().GetActiveScene();
        return *host->Project().SceneContainer(*scene);
    }

    // Frames until `done` holds; screens and levels load on the content worker, which a loaded
    // machine can keep off the processor for many frames, so the cap is generous.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before each frame, so a condition that already holds costs no frame; the
            // check after the loop covers the last frame run.
            if (done()) return true;
            host->Run(1);
            std::this_thread::yield();
        }
        return done();
    }
    void Frames(int n) { host->Run(n); }

    // The centre of a view's rectangle on the screen (after a drawn frame).
    Platform::Vector2 CentreOf(Platform::GameObject* object) {
        auto* rect = object ? object->GetComponent<Platform::RectTransform>() : nullptr;
        // A null object or one without a rectangle fails the test here and gives a default point,
        // so a missing cell is reported instead of crashing.
        EXPECT_NE(rect, nullptr);
        if (!rect) return {};
        auto screen = Platform::UiSystem::Current()->ScreenRect(rect);
        EXPECT_TRUE(screen.has_value()) << object->Name() << " is not drawn";
        if (!screen) return {};
        return {screen->x + screen->width / 2, screen->y + screen->height / 2};
    }
    void TapAt(Platform::Vector2 point) {
        // The pointer object lives until the release has been handled. Frames run after the press
        // and again after the release, so the UI gets them as two separate events and has reacted
        // by the time this returns.
        Platform::ScriptedPointer pointer(*Platform::PointerInput::Current());
        pointer.Press(point);
        Frames(2);
        pointer.Release(point);
        Frames(2);
    }
    void Tap(Platform::GameObject* object) { TapAt(CentreOf(object)); }

    std::shared_ptr<Platform::Texture2D> Snapshot(const std::string& name) {
        // Reads what was last drawn, so run frames after a change before calling this. The
        // returned image is the one saved, and tests sample their pixels from it.
        auto image = host->Sdl()->ReadPixels();
        auto out = std::filesystem::path(RP_BUILD_DIR) / "shots" / (name + ".png");
        std::filesystem::create_directories(out.parent_path());
        image->SavePng(out);
        return image;
    }

    Platform::ConsoleCapture console;
    // Created with the fixture and not in Boot, so it exists before the installer binds it.
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    std::unique_ptr<Platform::EngineHost> host;
    // This pointer and those below it, apart from progressData, are resolved from the host's
    // container; all are null until Boot has run.
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<Game::Scripts::Blueprints::LevelBlueprint> levels;
    std::shared_ptr<Game::Scripts::UserData::GameProgressData> progressData;
    std::shared_ptr<Game::Scripts::UserData::GameProgressDataController> progress;
    std::shared_ptr<Game::Scripts::UserData::GameDataState> gameDataState;
    std::shared_ptr<Managers::IScreenManager> screens;
    std::vector<std::string> sceneLoads;
};

}  // namespace ShellTest
