// The gameplay scene's states and the win sequence in the program: the level is played, the
// figure's death enters the win state, which passes the level, blocks input while the camera
// zooms out, then queues the win popup with the kill snapshot and gives input back.
#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"

namespace ShellTest {
namespace {

using Game::Scripts::Signal::RagdollKilledSignal;

class WinSequenceTest : public ShellFixture {
protected:
    Platform::GameObject* InputObject() {
        if (!input) input = Platform::EventSystem::Current()->GetGameObject();
        return input.Get();
    }
    Platform::Handle<Platform::GameObject> input;
    Platform::Camera* UICamera() { return Screens()->RootUICanvas()->UICamera(); }
    // Gives the level's figure a "head" at a world point (the snapshot is centred on it).
    Platform::GameObject* GiveHead(Platform::Vector3 at) {
        auto runner = SceneContainer().Resolve<Game::Scripts::Gameplay::GamePlaySystem>();
        auto* figure = runner->CurrentLevelObject()->GetTransform()->Find("Stickman");
        EXPECT_NE(figure, nullptr);
        auto* head = Platform::GameObject::Create("head", figure);
        head->GetTransform()->SetPosition(at);
        return head;
    }
};

TEST_F(WinSequenceTest, TheKillPassesTheLevelBlocksInputZoomsOutThenShowsTheWinPopup) {
    PlayLevel("1");
    auto levels = Get<Vesperin::Scripts::Models::FeatureLevelDataControllerData>();
    auto progress = Get<Game::Scripts::UserData::GameProgressDataController>();
    const int wins = progress->Data->CountWinLevel;
    const float size = UICamera()->OrthographicSize();
    ASSERT_TRUE(InputObject()->ActiveSelf());
    GiveHead({0, 0, 0});
    Screenshot("hud.png");

    SceneBus().Fire(RagdollKilledSignal{});
    EXPECT_TRUE(InState<GS::WinState>());
    EXPECT_EQ(levels->GetLevelData(1)->LevelStatus,
              Vesperin::Scripts::Models::FeatureLevelItemData::Status::Passed);
    EXPECT_EQ(progress->Data->CountWinLevel, wins + 1);
    EXPECT_FALSE(InputObject()->ActiveSelf()) << "no touch reaches a screen during the zoom";

    Seconds(1.1);
    EXPECT_NEAR(UICamera()->OrthographicSize(), size * 1.1f, 0.01f);
    EXPECT_FALSE(InputObject()->ActiveSelf());
    EXPECT_EQ(Top<GUI::WinPopupPresenter>(), nullptr);

    ASSERT_TRUE(RunUntil([&] { return Top<GUI::WinPopupPresenter>() != nullptr; }));
    EXPECT_TRUE(InputObject()->ActiveSelf()) << "input is back once the popups are queued";
    auto* popup = Top<GUI::WinPopupPresenter>();
    auto* view = popup->View();
    ASSERT_NE(view, nullptr);
    auto* raw = view->rawImage.Get();
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->GetGameObject()->ActiveSelf()) << "the kill snapshot is shown";
    ASSERT_NE(raw->GetTexture(), nullptr);
    EXPECT_EQ(raw->GetTexture()->Width(), 500);
    EXPECT_EQ(raw->GetTexture()->Height(), 500);

    // The kill means nothing more: the win is entered once per scene.
    SceneBus().Fire(RagdollKilledSignal{});
    EXPECT_EQ(progress->Data->CountWinLevel, wins + 1);
    Screenshot("win-popup.png");
}

}  // namespace
}  // namespace ShellTest

namespace ShellTest {
namespace {

TEST_F(WinSequenceTest, AStepThatFailsStillGivesInputBackAndTheWinPopupComes) {
    PlayLevel("1");
    // The rate check reads the level id as a number; this one is not.
    Get<Game::Scripts::UserData::GameDataState>()->CurrentLevel = "bonus";
    ASSERT_TRUE(InputObject()->ActiveSelf());
    SceneBus().Fire(RagdollKilledSignal{});
    ASSERT_FALSE(InputObject()->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return Top<GUI::WinPopupPresenter>() != nullptr; }));
    EXPECT_TRUE(InputObject()->ActiveSelf());
    EXPECT_NE(Top<GUI::WinPopupPresenter>()->View()->thumbnail.Get(), nullptr);
}

TEST_F(WinSequenceTest, InputComesBackWhenTheGameLeavesTheLevelDuringTheSequence) {
    PlayLevel("1");
    ASSERT_TRUE(InputObject()->ActiveSelf());
    SceneBus().Fire(RagdollKilledSignal{});
    Seconds(1);
    ASSERT_FALSE(InputObject()->ActiveSelf());
    // The game leaves the level mid-way; the event system is the project's and outlives it.
    auto home = Get<SceneDirector>()->LoadSingleSceneAsync("1.MainScene");
    ASSERT_TRUE(RunUntil([&] { return home.IsCompleted(); }));
    Frames(2);
    EXPECT_TRUE(InputObject()->ActiveSelf());
}

}  // namespace
}  // namespace ShellTest
