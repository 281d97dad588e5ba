// The worked example of docs/adding-things.md, booted on the framework host: a table read from
// its CSV, a project signal, a service that reads its dependencies from its constructor, and a
// screen opened from its view prefab that shows the service's value.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "example/CoinCounterScreen.h"
#include "example/CoinRewardBlueprint.h"
#include "example/CoinWallet.h"
#include "example/CoinsEarnedSignal.h"
#include "example/WorkedExampleClasses.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/host/EngineHost.h"

namespace {

using namespace WorkedExample;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::BaseSceneInstaller;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas;

template <class T>
bool Settle(Platform::EngineHost& host, const Platform::Task<T>& task) {
    for (int i = 0; i < 100000 && !task.IsCompleted(); ++i) {
        host.RunFrames(1);
        std::this_thread::yield();  // table reading runs on a worker
    }
    return task.IsCompletedSuccessfully();
}

TEST(WorkedExample, TheTableSignalServiceAndScreenWorkTogetherOnTheFrameworkHost) {
    Platform::ConsoleCapture console;
    Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
    options.contentRoot = std::filesystem::path(RP_TEST_DATA_DIR) / "worked";
    options.classLists.push_back(RegisterWorkedExampleClasses);
    options.installers.push_back([](Platform::DiContainer& c) {
        c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();  // the audio service's
        c.BindInterfacesAndSelfTo<CoinWallet>().AsCached();
    });
    Platform::EngineHost host(Tovarin::Scripts::FrameworkHostOptions(options));
    host.Start();
    auto& c = host.Container();

    // The signal is declared by its registration alone.
    EXPECT_TRUE(c.Resolve<Platform::SignalBus>()->IsDeclared<CoinsEarnedSignal>());

    // The table is bound by the framework's table installer and filled from its CSV.
    auto load =
        c.Resolve<Quellspan::BlueprintControlFlow::BlueprintReaderManager>()->LoadBlueprint();
    ASSERT_TRUE(Settle(host, load)) << Platform::Detail::DescribeException(load.Exception());
    auto rewards = c.Resolve<CoinRewardBlueprint>();
    EXPECT_EQ(rewards->GetDataById("FirstWin")->Coins, 25);

    // A canvas hands its roots to the screen manager, as a scene installer does.
    auto* canvasGo = Platform::GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<RootUICanvas>();
    canvas->rootUIShowTransform =
        Platform::GameObject::Create("Show", canvasGo->GetTransform())->GetTransform();
    canvas->rootUIClosedTransform =
        Platform::GameObject::Create("Hidden", canvasGo->GetTransform())->GetTransform();
    canvas->rootUIOverlayTransform =
        Platform::GameObject::Create("Overlay", canvasGo->GetTransform())->GetTransform();
    BaseSceneInstaller(canvas).InstallBindings(c);

    auto open = c.Resolve<IScreenManager>()->OpenScreen<CoinCounterPresenter>();
    ASSERT_TRUE(Settle(host, open)) << Platform::Detail::DescribeException(open.Exception());
    auto* label = open.GetResult()->View()->txtCoins.Get();
    ASSERT_NE(label, nullptr) << "bound to the prefab's txtCoins child";
    EXPECT_EQ(label->GetText(), "0");

    auto wallet = c.Resolve<CoinWallet>();
    wallet->Reward("FirstWin");
    wallet->Reward("DailyGift");
    EXPECT_EQ(wallet->Coins.Value(), 35);
    EXPECT_EQ(label->GetText(), "35");
    EXPECT_THROW(wallet->Reward("Nothing"), Platform::KeyNotFoundError);

    for (const auto& line : console.Lines())
        EXPECT_NE(line.level, Platform::ConsoleLevel::Error) << line.text;
}

}  // namespace
