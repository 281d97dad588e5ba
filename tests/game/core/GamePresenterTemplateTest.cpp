// A game screen wraps the scene loads it starts in the fade: covered before the start signal,
// uncovered after the finish signal, and uncovered again when the load fails.
#include <gmock/gmock.h>

#include "GameFixture.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "platform/ui/Image.h"

namespace GameTest {
namespace {

using Game::Scripts::Gameplay::Services::SceneTransitionService;
using ::testing::ElementsAre;
namespace Signals = Tovarin::Scripts::UIModule::ScreenFlow::Signals;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;

class TestHomeView : public Game::Scripts::MVP::BaseScreenViewTemplate {};
// The smallest screen that can be opened: BindData has nothing to wait for, so the tests exercise
// what the template itself does.
class TestHomePresenter : public Game::Scripts::MVP::BaseScreenPresenterTemplate<TestHomeView> {
public:
    using BaseScreenPresenterTemplate::BaseScreenPresenterTemplate;
    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }
};

// Opens a test screen over a fade service with a hand-made panel, and notes how opaque that panel
// is whenever a scene load signals its start or finish.
class GamePresenterTemplateTest : public GameFixture {
protected:
    void RegisterExtra(Platform::Registry& reg) override {
        auto view = reg.Add<TestHomeView>("TestHomeView", "Tests.TestHomeView");
        view.Base<Platform::Component>();
        // Adds the base view's own fields to the registration, since TestHomeView declares none of
        // its own.
        Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
        reg.Add<TestHomePresenter>("TestHomePresenter", "Tests.TestHomePresenter")
            .Meta(P::ScreenInfoAttribute("Home"));
    }
    // Called from within the base SetUp, so misc exists by the time the derived SetUp goes on.
    void InstallProjectExtra(Platform::DiContainer& c) override {
        Tovarin::Scripts::UIModule::Utilities::GameQueueAction::GameQueueActionInstaller::Install(
            c);
        misc = std::make_shared<Game::Scripts::Blueprints::MiscParamBlueprint>();
        misc->TimeSceneTransitionIn = 0.3f;
        misc->TimeSceneTransitionOut = 0.25f;
        c.Bind<Game::Scripts::Blueprints::MiscParamBlueprint>().FromInstance(misc);
        // One cached service for the project, made without waiting for a first request. The
        // fixture and the screen therefore work with the same fade.
        c.Bind<SceneTransitionService>()
            .AsCached()
            .FromFactory(Platform::NewComponentFactory<SceneTransitionService>("SceneTransition"))
            .NonLazy();
    }
    void SetUp() override {
        // The base comes first, because the project container, the bus and the screen manager used
        // below exist only after it.
        GameFixture::SetUp();
        fade = project->Container().Resolve<SceneTransitionService>();
        auto* panelObject =
            Platform::GameObject::Create("FadePanel", fade->GetGameObject()->GetTransform());
        panel = panelObject->AddComponent<Platform::Image>();
        // The panel starts clear and inactive, the same state the tests expect after a fade has
        // ended.
        panel->SetColor(Platform::Color{0, 0, 0, 0});
        panelObject->SetActive(false);
        fade->fadePanel = panel;
        bus->Subscribe<Signals::StartLoadingNewSceneSignal>([this](const auto&) {
            // The cast drops the fraction, so an alpha of 0.99 is noted as 0 and "alpha=1" proves
            // that the panel was fully opaque at the signal.
            events.push_back("start:alpha=" + std::to_string(int(panel->GetColor().a)));
        });
        bus->Subscribe<Signals::FinishLoadingNewSceneSignal>([this](const auto&) {
            events.push_back("finish:alpha=" + std::to_string(int(panel->GetColor().a)));
        });
        // Opening takes frames, so the host is run until the task completes, and only then is the
        // result read.
        auto open = Screens()->OpenScreen<TestHomePresenter>();
        ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }));
        home = open.GetResult();
        ASSERT_NE(home, nullptr);
    }
    // The test's own references to the screen and the fade service go before the host is taken
    // down.
    void TearDown() override {
        home.reset();
        fade.reset();
        GameFixture::TearDown();
    }
    std::shared_ptr<Game::Scripts::Blueprints::MiscParamBlueprint> misc;
    std::shared_ptr<SceneTransitionService> fade;
    Platform::Image* panel = nullptr;
    std::shared_ptr<TestHomePresenter> home;
    std::vector<std::string> events;
};

TEST_F(GamePresenterTemplateTest, TheScreenCoversThenLoadsThenUncovers) {
    ASSERT_TRUE(home->sceneTransitionService.IsAlive());
    EXPECT_NE(home->iGameAssets, nullptr);
    auto load = home->OpenScene("1.MainScene");
    // No frame has run since the call: the fade has begun, yet the start signal has not fired, so
    // the load is waiting for the cover.
    EXPECT_TRUE(fade->IsRunning());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_NE(load.GetResult(), nullptr);
    // The finish signal also comes at full alpha, which shows that uncovering starts only after
    // it.
    EXPECT_THAT(events, ElementsAre("start:alpha=1", "finish:alpha=1"));
    EXPECT_EQ(app->Scenes().GetActiveScene()->Name(), "1.MainScene");
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(fade->IsRunning());
}

TEST_F(GamePresenterTemplateTest, AFailedLoadStillUncoversTheScreenAndReportsTheFailure) {
    auto load = home->OpenScene("NoSuchScene");
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
    EXPECT_EQ(load.Status(), Platform::TaskStatus::Faulted);
    // There is no finish entry after a failed load, so the uncovering checked below cannot depend
    // on that signal.
    EXPECT_THAT(events, ElementsAre("start:alpha=1"));
    EXPECT_FALSE(fade->IsRunning());
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    // The next scene change fades again.
    auto next = home->OpenScene("1.MainScene");
    // Shows that the failed attempt left nothing behind that would keep a new fade from starting.
    EXPECT_TRUE(fade->IsRunning());
    ASSERT_TRUE(RunUntil([&] { return next.IsCompleted(); }));
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(GamePresenterTemplateTest, AReloadFromFrozenTimeRunsAtNormalSpeed) {
    auto first = home->OpenScene("1.MainScene");
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted(); }));
    // Drops the entries of the first load, so the list below holds the reload's alone.
    events.clear();
    Platform::Time::SetTimeScale(0);
    auto reload = home->ReloadCurrentScene();
    // Checked before any frame runs: the reload restores the speed within the call itself. At
    // scale 0 scaled time stands still, and a fade counting on it would not end.
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    // The limit of 2000 frames makes a stuck reload fail soon, instead of running to the default
    // of 100000.
    ASSERT_TRUE(RunUntil([&] { return reload.IsCompleted(); }, 2000));
    EXPECT_TRUE(reload.IsCompletedSuccessfully());
    EXPECT_THAT(events, ElementsAre("start:alpha=1", "finish:alpha=1"));
}

}  // namespace
}  // namespace GameTest
