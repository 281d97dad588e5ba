/*
 * Starts a test host over the content root and puts a GameAssets on top of its content system and
 * a separate prefab library. Tests issue loads, then step frames through RunUntil or Settle until
 * the content worker has delivered, and read the captured console to check warnings and errors.
 * SetUp and TearDown fix the order in which these objects are made and destroyed, since the asset
 * library refers to the others.
 */
#pragma once
// Shared fixture: the platform host over tests/data/assets/root, a prefab library that builds
// scenes from it, and the asset library under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/EngineHost.h"

namespace AssetsTest {

using namespace Tovarin::Scripts::AssetLibrary;

// A component with one registered field, so a test can see that a prefab's stored value arrived in
// the object built from it.
class Marker : public Platform::Component {
public:
    int value = 0;
};

inline constexpr const char* kCoinGuid = "11111111-2222-4333-8444-555555555555";
inline constexpr const char* kPingGuid = "22222222-3333-4444-8555-666666666666";
inline constexpr const char* kGoneGuid = "33333333-4444-4555-8666-777777777777";
inline constexpr const char* kTwinGuid = "44444444-5555-4666-8777-888888888888";
inline constexpr const char* kCrateGuid = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
inline constexpr const char* kPlainGuid = "bbbbbbbb-cccc-4ddd-8eee-ffffffffffff";

class AssetsTestBase : public ::testing::Test {
protected:
    // The data directory is a macro set by the build, so the tests do not depend on the working
    // directory.
    static std::filesystem::path Root() {
        return std::filesystem::path(RP_TEST_DATA_DIR) / "assets" / "root";
    }

    void SetUp() override {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.contentRoot = Root();
        // Marker is registered through the options, before the host exists and before a prefab
        // that uses it is parsed.
        options.classLists.push_back([](Platform::Registry& reg) {
            reg.Add<Marker>("Marker", "Tests.Marker")
                .Base<Platform::Component>()
                .Field("value", &Marker::value);
        });
        host = std::make_unique<Platform::EngineHost>(options);
        app = &host->App();
        catalog = host->Catalog();
        content = &host->Content();
        prefabs = std::make_unique<Platform::PrefabLibrary>();
        prefabs->SetCatalog(catalog);
        prefabs->InstallSceneBuilder(app->Scenes());
        // Takes references to the content system and the prefab library, so both must outlive it.
        assets = std::make_unique<GameAssets>(*content, *prefabs);
        // References instantiate through the shared library; its parsed forms name this
        // test's registry classes.
        Platform::PrefabLibrary::Default().SetCatalog(catalog);
    }

    // The asset library goes first because it refers to the other two. The prefab library goes
    // last because its scene builder is installed in the host's scene manager. After the host is
    // reset, app and content point to nothing.
    void TearDown() override {
        assets.reset();
        host.reset();
        prefabs.reset();
    }

    // Frames until `done` holds; the content worker gets the processor between frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200000) {
        // Returns at once when the condition already holds. The frame limit turns a load that
        // never ends into a false result, which ASSERT_TRUE reports.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app->RunFrame();
            std::this_thread::yield();
        }
        return done();
    }
    template <class T>
    bool Settle(const AssetHandle<T>& handle) {
        // An invalid handle counts as settled, or a refused load would use up all the frames. True
        // therefore does not mean success; the status has to be checked.
        return RunUntil([&] { return !handle.IsValid() || handle.IsDone(); });
    }
    template <class T>
    bool Settle(const Platform::Task<T>& task) {
        return RunUntil([&] { return task.IsCompleted(); });
    }

    // Matches a fragment anywhere in a line, but only at the given level.
    size_t Lines(Platform::ConsoleLevel level, std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : console.Lines()) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
        }
        return n;
    }
    // Counts all lines above plain logging, so zero means neither warnings nor errors.
    size_t ProblemLines() const {
        size_t n = 0;
        for (const auto& line : console.Lines()) {
            if (line.level != Platform::ConsoleLevel::Log) ++n;
        }
        return n;
    }
    Platform::Scene* ActiveScene() const { return app->Scenes().GetActiveScene(); }

    // Declared before the host, so it already captures while the host starts and still does while
    // it shuts down.
    Platform::ConsoleCapture console;
    std::unique_ptr<Platform::EngineHost> host;
    Platform::Application* app = nullptr;
    std::shared_ptr<const Platform::ContentCatalog> catalog;
    Platform::ContentSystem* content = nullptr;
    std::unique_ptr<Platform::PrefabLibrary> prefabs;
    std::unique_ptr<GameAssets> assets;
};

}  // namespace AssetsTest
