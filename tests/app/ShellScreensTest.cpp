// The head-up display and the win popup in the program, driven by taps on their buttons.
#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Services/ScreenCapture/FeatureScreenCaptureService.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/engine/Layers.h"
#include "platform/render/Camera.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace ShellTest {
namespace {

namespace Sig = Game::Scripts::Signal;
namespace Signals = Tovarin::Scripts::UIModule::ScreenFlow::Signals;

// Plays a level in the running program, sends it taps on buttons found by path or signals on the
// scene's bus, and checks what follows in the screens, the saved text and the pixels of
// screenshots. SetUp listens for the start of scene loads and keeps a count and the last target,
// which Reloaded and the win popup tests read. To prove a reload, a test takes MachineId() before
// the tap and hands it to Reloaded after it. The last test needs no level and works on a capture
// service of its own.
class ShellScreensTest : public ShellFixture {
protected:
    Platform::GameObject* HudRoot() {
        auto* hud = Top<GUI::GameSceneUIPresenter>();
        return hud ? hud->View()->GetGameObject() : nullptr;
    }
    void TapHud(const std::string& path) { Tap(CenterOf(HudRoot(), path)); }
    // The machine's address stands for one run of the level: it stays the same through a pause and
    // changes when the level is loaded anew. It is only compared, and holds no ownership.
    const void* MachineId() { return Machine().get(); }
    std::string ActiveScene() { return host->App().Scenes().GetActiveScene()->Name(); }
    std::string CurrentLevel() {
        return Get<Game::Scripts::UserData::GameDataState>()->CurrentLevel;
    }
    // The win popup on top, after a kill of a figure that has a head.
    GUI::WinPopupPresenter* Win() {
        auto runner = SceneContainer().Resolve<Game::Scripts::Gameplay::GamePlaySystem>();
        auto* figure = runner->CurrentLevelObject()->GetTransform()->Find("Stickman");
        if (figure && !figure->Find("head")) Platform::GameObject::Create("head", figure);
        SceneBus().Fire(Sig::RagdollKilledSignal{});
        // ASSERT_TRUE can't be used in a method that returns a value, so a popup that fails to
        // open is reported here and comes back as null, which the callers check.
        EXPECT_TRUE(RunUntil([&] { return Top<GUI::WinPopupPresenter>() != nullptr; }));
        Frames(20);  // the popup's opening animation
        return Top<GUI::WinPopupPresenter>();
    }
    // The level is loaded again (the director's start signal for "2.Gameplay") and plays in a
    // new gameplay scene (its copy of the level, at hand now, spawns inside the scene load).
    bool Reloaded(const void* before) {
        // Called right after the tap, so the old machine must still be there: the reload takes
        // effect in later frames, not inside the tap.
        EXPECT_EQ(MachineId(), before);
        // The count runs from SetUp on, so this shows that some load has begun. Which run is the
        // new one is settled by the comparison with the old address below.
        if (!RunUntil([&] { return loadsStarted > 0; })) return false;
        return RunUntil([&] {
            auto* scene = host->App().Scenes().GetActiveScene();
            // Between two scenes there may be no active one, or one with another name. Both give a
            // null container here and the wait goes on.
            auto* c = scene && scene->Name() == "2.Gameplay"
                          ? host->Project().SceneContainer(*scene)
                          : nullptr;
            auto machine = c ? c->TryResolve<GS::GameStateMachine>() : nullptr;
            // A different address alone isn't enough, since the new machine can exist before its
            // level plays. The cast of a null or other state gives null, so both count as not yet.
            return machine && machine.get() != before &&
                   dynamic_cast<GS::PlayingState*>(machine->CurrentFeatureGameState().get());
        });
    }
    void SetUp() override {
        ShellFixture::SetUp();
        Get<Platform::SignalBus>()->Subscribe<Signals::StartLoadingNewSceneSignal>(
            [this](const Signals::StartLoadingNewSceneSignal& s) {
                // The last name in the list is the one kept. A signal with an empty list still
                // counts as a load but leaves the earlier target in place.
                if (!s.TargetScreenName.empty()) lastTarget = s.TargetScreenName.back();
                ++loadsStarted;
            });
    }
    int loadsStarted = 0;
    std::string lastTarget;
};

TEST_F(ShellScreensTest, TheDisplayShowsTheLevelAndTheProgressTowardTheNextSkin) {
    PlayLevel("1");
    auto* view = Top<GUI::GameSceneUIPresenter>()->View();
    EXPECT_EQ(view->txtLevel->GetText(), "Level 1");
    EXPECT_EQ(view->beginLevelText->GetText(), "0");
    EXPECT_EQ(view->endLevelText->GetText(), "10");
    auto image = Screenshot("hud.png");
    // Each channel may be off by 6: for the back button's red of 59, values from 53 to 65 pass.
    auto near = [](Platform::SpriteData::Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 6 && std::abs(p.g - g) <= 6 && std::abs(p.b - b) <= 6;
    };
    // Back (blue) at the top left, restart (orange) at the bottom left, skip (green) at the
    // bottom right, the level's pill (dark) at the top centre.
    auto back = image->GetPixel(60, 75);
    EXPECT_TRUE(near(back, 59, 130, 214))
        << int(back.r) << "," << int(back.g) << "," << int(back.b);
    auto restart = image->GetPixel(40, 905);
    EXPECT_TRUE(near(restart, 243, 154, 43))
        << int(restart.r) << "," << int(restart.g) << "," << int(restart.b);
    auto skip = image->GetPixel(500, 905);
    EXPECT_TRUE(near(skip, 63, 179, 90)) << int(skip.r) << "," << int(skip.g) << "," << int(skip.b);
    auto pill = image->GetPixel(180, 60);
    EXPECT_LT(pill.r + pill.g + pill.b, 250) << "the level's pill";
}

TEST_F(ShellScreensTest, SkipNeedsTheRewardThenMovesOnToTheNextLevelAndUnlocksIt) {
    AddSecondLevel();
    PlayLevel("1");
    const void* before = MachineId();
    // No ad network is there: the reward is not granted and the player stays on the level.
    TapHud("BottomBar/skipButton");
    // A reload that must not happen can't be waited for, so the test gives it 30 frames in which
    // to show up.
    Frames(30);
    EXPECT_EQ(MachineId(), before);
    EXPECT_EQ(CurrentLevel(), "1");

    // A placement on this list gets its reward without an ad, so the same tap that was refused
    // above now goes through.
    Get<ServiceImplementation::Configs::Ads::AdServicesConfig>()
        ->RewardedAdFreePlacements.push_back("btn_next_level");
    TapHud("BottomBar/skipButton");
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(CurrentLevel(), "2");
    auto progress = Get<Game::Scripts::UserData::GameProgressDataController>();
    EXPECT_TRUE(progress->Data->LevelUnlocked["2"]);
    // Looks in the stored text rather than the data in memory: the test calls no save itself, so
    // the skip must have written it.
    EXPECT_NE(host->MemoryStore()->GetString("LD-GameProgressData").find("\"CurrentLevel\":\"2\""),
              std::string::npos);
}

TEST_F(ShellScreensTest, HomeOpensTheMainScene) {
    PlayLevel("1");
    TapHud("TopBar/homeButton");
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "1.MainScene"; }));
}

TEST_F(ShellScreensTest, BackOpensTheLevelListOverTheStoppedLevelAndItsBackResumesIt) {
    PlayLevel("1");
    const void* machine = MachineId();
    TapHud("TopBar/backButton");
    ASSERT_TRUE(RunUntil([&] {
        auto* list = Top<Game::Scripts::UI::SelectLevelOnGameplayPresenter>();
        return list && list->ScreenView();
    }));
    EXPECT_EQ(Platform::Time::TimeScale(), 0);
    EXPECT_EQ(ActiveScene(), "2.Gameplay");
    Frames(30);
    // The list covers the level: its blue title bar runs across the top.
    auto image = Screenshot("level-list-over-level.png");
    auto bar = image->GetPixel(270, 100);
    EXPECT_TRUE(bar.b > 170 && bar.r < 100) << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);

    Top<Game::Scripts::UI::SelectLevelOnGameplayPresenter>()->BtnBackOnClick();
    EXPECT_TRUE(RunUntil([&] { return Top<GUI::GameSceneUIPresenter>() != nullptr; }));
    EXPECT_EQ(Platform::Time::TimeScale(), 1);
    // The same address as before the list opened, so the level went on and was not loaded again.
    EXPECT_EQ(MachineId(), machine);
}

TEST_F(ShellScreensTest, TheKillHidesTheDisplayAndALevelScriptCanShowItAgain) {
    PlayLevel("1");
    auto* view = Top<GUI::GameSceneUIPresenter>()->View();
    auto enabled = [&](GUI::GameScreenUIView::ButtonHandle& b) { return b->btnOnClick->Enabled(); };
    SceneBus().Fire(Sig::HiddenUISignal{});
    // Read with no frame run since the signal, so hiding must take effect within Fire and not by a
    // fade.
    EXPECT_EQ(view->ViewRoot()->Alpha(), 0);
    EXPECT_FALSE(enabled(view->backButton));
    EXPECT_FALSE(enabled(view->restartButton));
    EXPECT_FALSE(enabled(view->skipButton));
    EXPECT_TRUE(enabled(view->homeButton));
    EXPECT_TRUE(enabled(view->shopButton));
    // A tap on the hidden restart button does nothing.
    const void* machine = MachineId();
    TapHud("BottomBar/restartButton");
    Frames(30);
    EXPECT_EQ(MachineId(), machine);

    SceneBus().Fire(Sig::UnHiddenUISignal{});
    EXPECT_TRUE(enabled(view->restartButton));
    Seconds(0.25);
    EXPECT_EQ(view->ViewRoot()->Alpha(), 1);
}

TEST_F(ShellScreensTest, NextOnTheWinPopupUnlocksAndSavesTheNextLevelAndLoadsIt) {
    AddSecondLevel();
    PlayLevel("1");
    auto* popup = Win();
    ASSERT_NE(popup, nullptr);
    auto image = Screenshot("win-popup.png");
    // The ribbon (green) across the top of the panel, the cream panel beside the snapshot.
    auto ribbon = image->GetPixel(50, 160);
    EXPECT_TRUE(std::abs(ribbon.r - 47) < 8 && std::abs(ribbon.g - 158) < 8 &&
                std::abs(ribbon.b - 79) < 8)
        << int(ribbon.r) << "," << int(ribbon.g) << "," << int(ribbon.b);
    auto panel = image->GetPixel(120, 500);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.g, 235);

    const void* before = MachineId();
    Tap(CenterOf(popup->View()->GetGameObject(), "Panel/nextLevelButton"));
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(lastTarget, "2.Gameplay");
    EXPECT_EQ(CurrentLevel(), "2");
    auto progress = Get<Game::Scripts::UserData::GameProgressDataController>();
    EXPECT_TRUE(progress->Data->LevelUnlocked["2"]);
    EXPECT_EQ(progress->Data->CurrentLevel, "2");
    // Saved at once: a second start resumes there.
    const std::string stored = host->MemoryStore()->GetString("LD-GameProgressData");
    EXPECT_NE(stored.find("\"CurrentLevel\":\"2\""), std::string::npos) << stored;
}

TEST_F(ShellScreensTest, ReplayOnTheWinPopupPlaysTheSameLevelAgain) {
    // With no level 2, staying on level 1 would prove nothing; it is there so that replay could go
    // wrong.
    AddSecondLevel();
    PlayLevel("1");
    auto* popup = Win();
    ASSERT_NE(popup, nullptr);
    const void* before = MachineId();
    Tap(CenterOf(popup->View()->GetGameObject(), "Panel/replayButton"));
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(lastTarget, "2.Gameplay");
    EXPECT_EQ(CurrentLevel(), "1");
}

TEST_F(ShellScreensTest, HomeOnTheWinPopupLeavesForTheMainSceneAndTheSnapshotIsReleased) {
    PlayLevel("1");
    auto* popup = Win();
    ASSERT_NE(popup, nullptr);
    // A weak pointer, since a shared one would keep the texture alive and the last check could not
    // pass.
    std::weak_ptr<Platform::Texture2D> snapshot = popup->View()->rawImage->GetTexture();
    // Without this, a popup that had no picture at all would pass the last check too.
    ASSERT_FALSE(snapshot.expired());
    Tap(CenterOf(popup->View()->GetGameObject(), "Panel/homeButton"));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "1.MainScene"; }));
    Frames(2);
    EXPECT_TRUE(snapshot.expired()) << "the snapshot goes once nothing shows it";
}

// The capture service alone: the mask from layer names, the capture camera's size.
class RecordingLog : public Tovarin::Scripts::Utilities::LogService::ILogService {
public:
    void Log(std::string_view t, Tovarin::Scripts::Utilities::LogService::LogLevel) override {
        lines.emplace_back(t);
    }
    void LogWithColor(std::string_view t, std::optional<Platform::Color>) override {
        lines.emplace_back(t);
    }
    void Warning(std::string_view t) override { lines.emplace_back(t); }
    void Error(std::string_view t) override { lines.emplace_back(t); }
    void Exception(const std::exception& e) override { lines.emplace_back(e.what()); }
    void Exception(const std::exception& e, std::string_view) override {
        lines.emplace_back(e.what());
    }
    // Messages of all kinds in the order of the calls, without level or colour. A test that
    // compares the whole list also proves that nothing else was logged.
    std::vector<std::string> lines;
};

TEST_F(ShellScreensTest, TheCaptureServiceMasksByLayerNameAndMatchesTheScreensPixelSize) {
    auto log = std::make_shared<RecordingLog>();
    Vesperin::Scripts::Services::ScreenCapture::FeatureScreenCaptureService capture(log);
    // A name that is no layer is logged and left out; the names around it still go into the mask.
    capture.ModifyCullingMask({"Default", "Nowhere", "Agent"});
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Layer 'Nowhere' invalid."}));
    EXPECT_EQ(capture.CullingMask(), Platform::LayerMask::GetMask({"Default", "Agent"}).value);
    // The mask is built anew on each call, so an empty list clears it and nothing of Default or
    // Agent stays.
    capture.ModifyCullingMask(std::vector<std::string>{});
    EXPECT_EQ(capture.CullingMask(), 0u);

    auto* main = Platform::GameObject::Create("Main")->AddComponent<Platform::Camera>();
    main->SetOrthographicSize(10);
    main->SetTargetSize(1080, 1920);
    auto texture = capture.CaptureToTextureWithWorldPos(*main, 512, 512, 3, 4, 99);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_EQ(texture->GetPixel(0, 0).a, 255) << "an opaque picture";
    // The capture keeps the main camera's scale. Size 10 is half the view's height, so 1920 pixels
    // show 20 units; 512 pixels show 20 * 512 / 1920 = 5.33 units, and half of that is the
    // expected 2.67.
    EXPECT_NEAR(capture.CaptureCamera()->OrthographicSize(), 10.0f * 512 / 1920, 1e-4);
    EXPECT_EQ(capture.CaptureCamera()->GetTransform()->Position().x, 3);
    EXPECT_EQ(capture.CaptureCamera()->GetTransform()->Position().y, 4);
    EXPECT_FALSE(capture.CaptureCamera()->Enabled()) << "it renders only when asked";
}

}  // namespace
}  // namespace ShellTest
