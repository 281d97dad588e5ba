// The level runner on a small Level-shaped table and prefab: starter rows after their delays on
// the virtual clock, chained rows only on request, win rows on the kill, object ids, the pause
// flag following the current screen, and levels that cannot be set up.
#include <gmock/gmock.h>

#include "GameFixture.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Level/LevelControllerPresenter.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "platform/render/Camera.h"

namespace GameTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;

// Empty on purpose: the presenter needs a view type of its own, but the pause test looks at no
// content.
class SettingsTestView : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView {
};
// The smallest popup that can lie over the gameplay screen. The pause test opens it to tell what
// any popup does from what the win popup does in addition.
class SettingsTestPresenter : public P::BasePopupPresenter<SettingsTestView> {
public:
    using Inject = Platform::Deps<Platform::SignalBus>;
    using BasePopupPresenter::BasePopupPresenter;
    // There is nothing to bind, so the finished task keeps the opening from waiting on this
    // presenter.
    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }
};

// Starter rows s1..s5 (s1 on the record's own line fills the level's StartDelay too), one chained
// row for s2 (the first starter row of "chain"), win rows on three lines; a blank continuation
// line; then levels that cannot be set up.
const char* kLevels =
    "1,icons/l1,1,levels/test_level,,0,,,s1,Ball,record,first,s2,Ball,record,chained,w1,Stickman,"
    "record,win1\n"
    ",,,,,0.5,,,s2,Ghost,chain,,,,,,w2,,record,win2\n"
    ",,,,,abc,,,s3,Twin,record,nan-delay,,,,,,,,\n"
    ",,,,,,,,,,,,,,,,,,,\n"
    ",,,,,0.2,,,s4,Ball,boom,x,,,,,w3,Root,record,win3\n"
    ",,,,,0.2,,,s5,Ball,record,after-boom,,,,,,,,\n"
    "2,icons/l2,2,levels/missing,,,,,,,,,,,,,,,,\n"
    "3,icons/l3,3,levels/broken_level,,,,,,,,,,,,,,,,\n"
    "4,icons/l4,4,levels/bad_field_level,,,,,,,,,,,,,,,,\n"
    "x,icons/lx,4,levels/test_level,,,,,,,,,,,,,,,,\n";

class LevelRunnerTest : public GameFixture {
protected:
    void RegisterExtra(Platform::Registry& reg) override {
        // The view has no fields of its own but still registers those of BaseView, and the
        // presenter carries its popup name as class metadata.
        auto view = reg.Add<SettingsTestView>("SettingsTestView", "Tests.SettingsTestView");
        view.Base<Platform::Component>();
        Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
        reg.Add<SettingsTestPresenter>("SettingsTestPresenter", "Tests.SettingsTestPresenter")
            .Meta(P::PopupInfoAttribute("Settings"));
    }

    // Loads level `id` and runs until it is set up; notes the frame of LoadGameCompleteSignal
    // and what the journal held at that moment.
    void PlayLevel(const std::string& id) {
        // The table has to be filled before the gameplay scene loads, because setting up the level
        // reads its row.
        LoadLevels(kLevels);
        LoadGameplay(id);
        ASSERT_NE(scene, nullptr);
        // Subscribing is possible only once the scene and its bus exist. It is still early enough,
        // because the signal comes in a later frame than LoadGameplay's return.
        SceneBus().Subscribe<G::Signal::LoadGameCompleteSignal>(
            [this](const G::Signal::LoadGameCompleteSignal&) {
                completeFrame = Platform::Time::FrameCount();
                journalAtComplete = Journal().size();
            });
        ASSERT_TRUE(RunUntil([this] { return completeFrame >= 0; }));
    }
    // -1 means the signal has not come yet; PlayLevel waits until this turns into a frame number.
    long completeFrame = -1;
    // Starts at a value that no test expects, so a handler that did not run cannot pass for an
    // empty journal.
    size_t journalAtComplete = 99;
};

TEST_F(LevelRunnerTest, StarterRowsRunAfterTheirDelaysOnScaledTimeAndAfterTheLevelIsSetUp) {
    PlayLevel("1");
    EXPECT_EQ(journalAtComplete, 0u);
    // A delay of "0" and a delay that is not a number both run in a later pass, never before the
    // set-up has finished.
    Frames(2);
    // s1 has the delay "0" and s3 has "abc", which reads as 0. Both run exactly one frame after
    // the set-up, in table order.
    EXPECT_THAT(Journal(),
                ElementsAre("first@" + std::to_string(completeFrame + 1) + ":Ball",
                            "nan-delay@" + std::to_string(completeFrame + 1) + ":HiddenTwin"));
    // Frozen time holds the timers.
    Platform::Time::SetTimeScale(0);
    // Sixty frames would be a full second on running time, enough for the rows at 0.2 s and 0.5 s,
    // yet nothing is added while the scale is 0.
    Frames(60);
    EXPECT_EQ(Journal().size(), 2u);
    Platform::Time::SetTimeScale(1);
    // 0.2 s is 12 frames after the set-up; 2 ran before the freeze.
    Frames(8);
    // 2 + 8 = 10 frames of running time, two short of the 12 that 0.2 s takes.
    EXPECT_EQ(Journal().size(), 2u);
    // Now 14 frames have counted: past the 12 of s4 and s5 but before the 30 of s2, so just one
    // more entry is due.
    Frames(4);
    // s4 failed (logged); s5, at the same delay, still ran.
    ASSERT_EQ(Journal().size(), 3u);
    EXPECT_THAT(Journal()[2], HasSubstr("after-boom@"));
    EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Error, "Behaviour boom failed: bad value 'x'"),
              1u);
}

TEST_F(LevelRunnerTest, AChainedRowRunsOnlyWhenARunningBehaviourAsksForIt) {
    PlayLevel("1");
    // Twenty frames are past the 0.2 s rows but short of the 30 that s2 waits, so nothing has
    // asked for the chained row yet.
    Frames(20);
    for (const auto& line : Journal()) EXPECT_THAT(line, ::testing::Not(HasSubstr("chained")));
    // s2 ("chain", source id "Ghost" that names nothing) runs at 0.5 s and asks for its chain.
    Frames(20);
    // Now 40 frames have passed and s2 has run. The count is exact because a chained row must run
    // once per request, not again by a timer of its own.
    ASSERT_EQ(std::count_if(Journal().begin(), Journal().end(),
                            [](const std::string& l) { return l.rfind("chained@", 0) == 0; }),
              1);
    auto chained = std::find_if(Journal().begin(), Journal().end(),
                                [](const std::string& l) { return l.rfind("chained@", 0) == 0; });
    // The chained row uses its own source id, Ball, although the row that asked for it has a
    // source that names nothing.
    EXPECT_THAT(*chained, HasSubstr(":Ball"));
}

TEST_F(LevelRunnerTest, WinRowsRunOnTheKillInRowOrderWithSourcesResolvedThen) {
    PlayLevel("1");
    // Lets the starter rows without a delay finish, so that after the clear the journal holds win
    // rows only.
    Frames(2);
    Journal().clear();
    G::Signal::RagdollKilledSignal kill;
    SceneBus().Fire(kill);
    // No frame runs between the signal and this check: the win rows are done by the time Fire
    // returns.
    ASSERT_EQ(Journal().size(), 3u);
    EXPECT_THAT(Journal()[0], HasSubstr("win1@"));
    EXPECT_THAT(Journal()[0], HasSubstr(":Stickman"));
    // w2 has no source id, so its behaviour gets a null object, journaled as "-", and the rows
    // after it still run.
    EXPECT_THAT(Journal()[1], HasSubstr(":-"));
    EXPECT_THAT(Journal()[2], HasSubstr("win3@"));
    // The id "Root" stands for the level object itself; its name is taken from the runner and not
    // spelled out here.
    EXPECT_EQ(Journal()[2].substr(Journal()[2].find(':') + 1),
              Runner()->CurrentLevelObject()->Name());
}

TEST_F(LevelRunnerTest, ObjectIdsAreRegisteredFirstInHierarchyOrderInactiveOnesIncluded) {
    PlayLevel("1");
    auto state = PlayState();
    // The four ids are Ball, Stickman, Twin and Root. Ghost appears in the table only, and a table
    // row does not register an id.
    EXPECT_EQ(state->ObjectIdToGameObject.size(), 4u);
    ASSERT_NE(state->Find("Twin"), nullptr);
    // The first object in hierarchy order keeps the id, even though it is inactive; a search
    // limited to active objects would miss it.
    EXPECT_EQ(state->Find("Twin")->Name(), "HiddenTwin");
    EXPECT_EQ(state->Find("Root"), Runner()->CurrentLevelObject());
    // Find answers null for an empty or unknown id, which lets rows without a source run; Get,
    // below, is for callers that cannot go on without the object and throws.
    EXPECT_EQ(state->Find(""), nullptr);
    EXPECT_EQ(state->Find("Ghost"), nullptr);
    EXPECT_THROW(state->Get("Ghost"), Platform::KeyNotFoundError);
    EXPECT_FALSE(state->IsGameEnd);
}

TEST_F(LevelRunnerTest, TheLevelObjectsControllerViewGetsItsPresenterUntilTheRunnerGoes) {
    PlayLevel("1");
    auto presenter = Runner()->ControllerPresenter();
    ASSERT_NE(presenter, nullptr);
    auto* view = presenter->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject(), Runner()->CurrentLevelObject());
    // Two keys and a midpoint of 0.5 show that the curve was read from the prefab's data and is
    // not left empty.
    ASSERT_EQ(view->curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(view->curve.Evaluate(0.5f), 0.5f);
    EXPECT_FALSE(presenter->IsFree());
    // The test's own reference keeps the presenter alive past this call, so it can still be asked
    // whether it was freed after the runner has dropped it.
    Runner()->Dispose();
    EXPECT_TRUE(presenter->IsFree());
    EXPECT_EQ(Runner()->ControllerPresenter(), nullptr);
}

TEST_F(LevelRunnerTest, TheUICameraGetsTheGameplaySize) {
    PlayLevel("1");
    auto* canvas = Screens()->RootUICanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->UICamera(), nullptr);
    EXPECT_FLOAT_EQ(canvas->UICamera()->OrthographicSize(), 10.8f);
}

TEST_F(LevelRunnerTest, PauseFollowsTheScreenOnTopAndTheWinPopupHidesTheLevel) {
    PlayLevel("1");
    ASSERT_TRUE(RunUntil(
        [this] {
            // The value is null until a first screen is open, so it is checked before the cast.
            auto& current = Screens()->CurrentActiveScreen().Value();
            return current && dynamic_cast<GP::UI::GameSceneUIPresenter*>(current.get());
        },
        200));
    EXPECT_FALSE(PlayState()->IsGamePause);

    auto settings = Screens()->OpenScreen<SettingsTestPresenter>();
    ASSERT_TRUE(RunUntil([&] { return settings.IsCompleted(); }));
    EXPECT_TRUE(PlayState()->IsGamePause);
    // A popup pauses the game but leaves the level visible; hiding it belongs to the win popup
    // alone, as the last lines check.
    EXPECT_TRUE(Runner()->CurrentLevelObject()->ActiveSelf());
    auto close = Screens()->CloseCurrentScreen();
    ASSERT_TRUE(RunUntil([&] { return close.IsCompleted(); }));
    // The pause flag follows the current screen, so a few frames pass after the close before it is
    // read.
    Frames(2);
    EXPECT_FALSE(PlayState()->IsGamePause);

    auto win = Screens()->OpenScreen<GP::UI::WinPopupPresenter, GP::UI::WinPopupModel>({});
    ASSERT_TRUE(RunUntil([&] { return win.IsCompleted(); }));
    EXPECT_TRUE(PlayState()->IsGamePause);
    // Pause by itself did not hide the level under the settings popup, so this comes from the win
    // popup being on top.
    EXPECT_FALSE(Runner()->CurrentLevelObject()->ActiveSelf());
}

TEST_F(LevelRunnerTest, ALevelThatCannotBeSetUpIsLoggedAndTheGameGoesBackToTheMainScene) {
    // The id of a level that fails and a part of the console line that must name the cause.
    struct Case {
        std::string id;
        std::string fragment;
    };
    // A refused field is named with its prefab file, object, component and the reason.
    const std::string badField =
        "level 4: its prefab 'levels/bad_field_level' did not load: Cannot use "
        "'levels/bad_field_level' as GameObject: " +
        (Root() / "levels/bad_field_level.json").string() +
        ": object 'BadField/Ground': field 'sortingOrder' of component 'SpriteRenderer': Field "
        "'sortingOrder' of Platform.SpriteRenderer: expected an integer in range, got string "
        "\"one\"";
    // The cause reaches the engine console on a player's device too, whose log writes nothing.
    for (bool silent : {false, true}) {
        // Five ways to fail, tried with both logs. "x" is a row of the table but no number, and
        // "7" is a number without a row. The others have a row whose prefab is missing, does not
        // load, or holds a field of the wrong type.
        for (const Case& c :
             {Case{"x", "'x' is not a number"}, Case{"7", "level 7 is not in"},
              Case{"2", "level 2: its prefab 'levels/missing'"},
              Case{"3", "level 3: its prefab 'levels/broken_level'"}, Case{"4", badField}}) {
            SCOPED_TRACE(c.id + (silent ? " (silent log)" : ""));
            // Each case gets a fresh application: the one already running is torn down first, and
            // the test's final TearDown matches the last SetUp made here. The log choice goes
            // between the two so that the new set-up takes it in.
            TearDown();
            silentLog = silent;
            SetUp();
            // Console lines are counted before and after, because lines from earlier cases may
            // still be there; only the difference belongs to this case.
            size_t causes = ConsoleLines(Platform::ConsoleLevel::Error, c.fragment);
            size_t backs = ConsoleLines(Platform::ConsoleLevel::Error, "back to 1.MainScene");
            LoadLevels(kLevels);
            std::vector<std::string> targets;
            // Subscribed before the load starts, so a request to go back made early in the set-up
            // is caught too.
            bus->Subscribe<
                Tovarin::Scripts::UIModule::ScreenFlow::Signals::StartLoadingNewSceneSignal>(
                [&](const auto& s) {
                    for (auto& t : s.TargetScreenName) targets.push_back(t);
                });
            bool completed = false;
            LoadGameplay(c.id);
            SceneBus().Subscribe<G::Signal::LoadGameCompleteSignal>(
                [&](const G::Signal::LoadGameCompleteSignal&) { completed = true; });
            // There may be no active scene during the switch, so the pointer is checked before its
            // name is read.
            ASSERT_TRUE(RunUntil([&] {
                auto* active = app->Scenes().GetActiveScene();
                return active && active->Name() == "1.MainScene";
            }));
            EXPECT_FALSE(completed);
            // Exactly one entry: the return to the main scene is asked for once, not again for
            // each step that fails.
            EXPECT_THAT(targets, ElementsAre("1.MainScene"));
            EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Error, c.fragment), causes + 1);
            EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Error, "back to 1.MainScene"),
                      backs + 1);
        }
    }
}

TEST_F(LevelRunnerTest, LeavingTheSceneStopsTheStarterTimers) {
    PlayLevel("1");
    Frames(2);
    // Two frames in, s4 and s5 (12 frames) and s2 (30 frames) are still waiting. The 120 frames
    // after the scene change would be ample for them if their timers went on.
    size_t before = Journal().size();
    app->Scenes().LoadScene("1.MainScene");
    Frames(120);
    EXPECT_EQ(Journal().size(), before);
}

// The dispatcher on its own.
class BehaviourSystemTest : public GameFixture {};

TEST_F(BehaviourSystemTest, KeysAreExactAndUnknownKeysDoNothing) {
    LoadLevels(kLevels);
    auto record = std::make_shared<RecordBehaviour>(gameDataState, levels,
                                                    std::make_shared<GP::GamePlayDataState>());
    GP::Behaviour::BehaviourSystem system({record});
    // The constructor also gives each behaviour a pointer back to the dispatcher.
    EXPECT_EQ(record->BehaviourSystem(), &system);
    // Keys are case-sensitive: "Record" does not reach the behaviour "record". A null source is
    // passed on as it is, and an unknown key is ignored without a throw.
    system.DoBehaviour(nullptr, "Record", "a");
    system.DoBehaviour(nullptr, "nothing", "b");
    system.DoBehaviour(nullptr, "record", "c");
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_THAT(Journal()[0], HasSubstr("c@"));
}

TEST_F(BehaviourSystemTest, TwoBehavioursWithOneKeyFailTheConstruction) {
    auto state = std::make_shared<GP::GamePlayDataState>();
    auto a = std::make_shared<RecordBehaviour>(gameDataState, levels, state);
    auto b = std::make_shared<RecordBehaviour>(gameDataState, levels, state);
    // The dispatcher finds a behaviour by its key alone, so a second one with the same key would
    // leave one of them out of reach; it throws at construction, before any row is run.
    EXPECT_THROW(GP::Behaviour::BehaviourSystem({a, b}), Platform::DuplicateKeyError);
}

TEST_F(BehaviourSystemTest, AFailureAfterTheFirstWaitIsLoggedAndStopsOnlyThatBehaviour) {
    LoadLevels(kLevels);
    auto state = std::make_shared<GP::GamePlayDataState>();
    auto late = std::make_shared<LateBoomBehaviour>(gameDataState, levels, state);
    auto record = std::make_shared<RecordBehaviour>(gameDataState, levels, state);
    GP::Behaviour::BehaviourSystem system({late, record});
    // This behaviour fails only after its first wait, when DoBehaviour has already returned, so
    // the caller has no exception to catch and the console line is the only trace.
    system.DoBehaviour(nullptr, "late_boom", "y");
    system.DoBehaviour(nullptr, "record", "z");
    // Gives the waiting behaviour frames to resume and fail; without them nothing would be logged
    // yet.
    Frames(3);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(
        ConsoleLines(Platform::ConsoleLevel::Error, "Behaviour late_boom failed: bad value 'y'"),
        1u);
}

TEST_F(BehaviourSystemTest, RealtimeIdIsTheFirstStarterRowOfTheKey) {
    LoadLevels(kLevels);
    gameDataState->CurrentLevel = "1";
    auto state = std::make_shared<GP::GamePlayDataState>();
    ChainBehaviour chain(gameDataState, levels, state);
    RecordBehaviour record(gameDataState, levels, state);
    // The search goes by behaviour key through the level's starter rows: s2 is the first with
    // "chain". For "record" s1 comes before s3 and s5.
    EXPECT_EQ(chain.RealtimeId(), "s2");
    EXPECT_EQ(record.RealtimeId(), "s1");
    gameDataState->CurrentLevel = "2";
    // The current level is read at each call, so the same object now looks at level 2. That level
    // has no starter rows, which gives an empty id; a level missing from the table, as 9 below,
    // throws.
    EXPECT_EQ(chain.RealtimeId(), "");
    gameDataState->CurrentLevel = "9";
    EXPECT_THROW(chain.RealtimeId(), Platform::KeyNotFoundError);
}

}  // namespace
}  // namespace GameTest
