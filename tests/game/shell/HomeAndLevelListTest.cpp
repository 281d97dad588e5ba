// The home screen and the level list through their buttons: the home screen shows the level
// reached and opens the list; the list opens on the current level's page, pages within its
// bounds, starts an unlocked level on a tap, and offers a locked one for a rewarded ad.
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "game/Scripts/UI/EarlyUnlockPopupPresenter.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"

namespace ShellTest {
namespace {

using Game::Scripts::UI::EarlyUnlockPopupPresenter;
using Game::Scripts::UI::LevelAdapter;
using Game::Scripts::UI::MainScreenPresenter;
using Game::Scripts::UI::RagDollMainScreenPresenter;
using ::testing::ElementsAre;

// Compares each colour channel on its own, with the tolerance included: for red 91 and the default
// 12, values from 79 to 103 pass. Rendered pixels are blended and filtered, so exact equality
// would be too strict.
bool Near(Platform::SpriteData::Rgba p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}
std::string Describe(Platform::SpriteData::Rgba p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class HomeAndLevelListTest : public ShellFixture {
protected:
    // Places the home screen's view under the show root and lets the manager take it, as the
    // main scene's installer does.
    std::shared_ptr<MainScreenPresenter> OpenHome() {
        auto* view = Platform::PrefabLibrary::Default().Instantiate("MainScreenView",
                                                                    screens->CurrentRootScreen());
        view->SetName("MainScreenView");
        auto home = SceneContainer().Instantiate<MainScreenPresenter>();
        // Hands the presenter to the screen manager, which takes it over some frames; hence the
        // wait until it is the active screen. The check is an EXPECT because ASSERT cannot be used
        // in a function that returns a value.
        bus->Fire(Signals::ManualInitScreenSignal{home, false});
        EXPECT_TRUE(RunUntil([&] { return screens->CurrentActiveScreen().Value() == home; }));
        Frames(30);  // the fade-in
        return home;
    }
    // Taps the home screen's list button and waits for the list to be usable, not just open. The
    // result is null if some other screen is still active when the wait ends, so callers assert on
    // it before use.
    std::shared_ptr<RagDollMainScreenPresenter> OpenList(MainScreenPresenter& home) {
        Tap(home.View()->showList->GetGameObject());
        std::shared_ptr<RagDollMainScreenPresenter> list;
        EXPECT_TRUE(RunUntil([&] {
            // The cast gives null while the home screen is still the active one. After that the
            // view and the cell presenters may still be loading, so all three are required before
            // the wait ends.
            list = std::dynamic_pointer_cast<RagDollMainScreenPresenter>(
                screens->CurrentActiveScreen().Value());
            return list && list->View() && !list->View()->levelAdapter->GetPresenters().empty();
        }));
        Frames(20);
        return list;
    }
    // The cell on screen that shows level `id`, or null.
    Platform::GameObject* CellOfLevel(RagDollMainScreenPresenter& list, const std::string& id) {
        for (auto* holder : list.View()->levelAdapter->VisibleHolders()) {
            const int index = holder->ItemIndex();
            // A holder's index is checked against the models before it is used, so a holder with
            // no valid item is skipped.
            if (index < 0 || index >= static_cast<int>(list.LevelItemModels().size())) continue;
            if (list.LevelItemModels()[index].LevelRecord->Id != id) continue;
            auto* view =
                holder->GetGameObject()->GetComponentInChildren<Game::Scripts::UI::LevelItemView>(
                    true);
            // Returns the select button's object, not the cell's own, so that the result can be
            // passed straight to Tap.
            return view ? view->btnSelectLevel->GetGameObject() : nullptr;
        }
        return nullptr;
    }
};

TEST_F(HomeAndLevelListTest, HomeShowsTheLevelReachedAndItsButtonsLeadOn) {
    Boot();
    // Must follow Boot, which creates the table and the progress record, and come before the home
    // screen opens and reads them.
    SetLevels(13, 7, "7");
    auto home = OpenHome();
    EXPECT_EQ(home->View()->txtLevelItemView->GetText(), "level 7");
    EXPECT_EQ(home->View()->playMaxButton->txtButtonName->GetText(), "Play");
    // Opening home leaves the page at 0 although level 7 belongs to page 1; the next test sees the
    // page move once the list opens.
    EXPECT_EQ(progress->CurrentTab(), 0);
    auto shot = Snapshot("home-540x960");
    // Sky at the top corner, the green play button, the white level card.
    EXPECT_TRUE(Near(shot->GetPixel(270, 240), 91, 192, 248)) << Describe(shot->GetPixel(270, 240));
    auto play = CentreOf(home->View()->playMaxButton->GetGameObject());
    EXPECT_TRUE(Near(shot->GetPixel(int(play.x) + 100, int(play.y) + 30), 76, 197, 82))
        << Describe(shot->GetPixel(int(play.x) + 100, int(play.y) + 30));
    EXPECT_TRUE(Near(shot->GetPixel(130, 540), 255, 255, 255))
        << Describe(shot->GetPixel(130, 540));

    Tap(home->View()->mission->GetGameObject());
    EXPECT_THAT(ads->asked, ElementsAre("interstitial:btn_mission"));
    EXPECT_EQ(screens->CurrentActiveScreen().Value(), home) << "nothing opened over home";

    // Makes the running level differ from the stored one, so the "7" checked below can only have
    // come from the play button.
    gameDataState->CurrentLevel = "1";
    Tap(home->View()->playMaxButton->GetGameObject());
    EXPECT_EQ(gameDataState->CurrentLevel, "7") << "play starts the stored level";
    EXPECT_THAT(sceneLoads, ElementsAre("2.Gameplay"));
}

TEST_F(HomeAndLevelListTest, TheListOpensOnTheCurrentLevelsPageAndPagesWithinItsBounds) {
    Boot();
    SetLevels(13, 7, "7");
    auto home = OpenHome();
    auto list = OpenList(*home);
    ASSERT_TRUE(list);
    EXPECT_EQ(ads->asked.front(), "interstitial:btn_level_list_home");
    // Thirteen levels at six to a page give pages of 6, 6 and 1. Level 7 has index 6, and 6 / 6 =
    // 1 is its page, counted from 0.
    EXPECT_EQ(list->maxItemPerPage, 6);
    EXPECT_EQ(list->MaxTab, 3);
    EXPECT_EQ(list->CurrentTab(), 1) << "level 7 is on the second page";
    ASSERT_EQ(list->LevelItemModels().size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(list->LevelItemModels()[i].Index, i);
        // Indexes start at 0 and levels at 1, so the unlocked levels 1 to 7 are indexes 0 to 6 and
        // index 7 is the first locked one.
        EXPECT_EQ(list->LevelItemModels()[i].IsLocked, i >= 7) << i;
    }
    // Levels 7..12 are the cells on screen; 1 and 13 are not.
    EXPECT_NE(CellOfLevel(*list, "7"), nullptr);
    EXPECT_NE(CellOfLevel(*list, "12"), nullptr);
    EXPECT_EQ(CellOfLevel(*list, "1"), nullptr);
    EXPECT_EQ(CellOfLevel(*list, "13"), nullptr);
    // Presenters are indexed by item over the whole list, not by place on the page: 6 is level 7,
    // and 8 below is level 9.
    auto* current = list->View()->levelAdapter->GetPresenters()[6]->View();
    EXPECT_TRUE(current->currentMark->ActiveSelf()) << "level 7 is marked as the one to play";
    EXPECT_FALSE(current->thumbnailLock->GetGameObject()->ActiveSelf());
    auto* locked = list->View()->levelAdapter->GetPresenters()[8]->View();
    EXPECT_TRUE(locked->thumbnailLock->GetGameObject()->ActiveSelf());
    EXPECT_EQ(locked->thumbnail->GetMaterial()->GetFloat("_GrayscaleAmount"), 1.0f);
    EXPECT_EQ(locked->txtLevelItemView->GetText(), "Level 9");
    auto shot = Snapshot("level-list-540x960");
    // The lock's gold body over the greyed picture of level 9.
    auto lockAt = CentreOf(locked->thumbnailLock->GetGameObject());
    // Counts gold pixels in a 41 by 41 square, 1681 samples, around the lock's centre. Asking for
    // more than 200 leaves room for the lock's outline, holes and smoothed edges.
    int gold = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
            gold += Near(shot->GetPixel(int(lockAt.x) + dx, int(lockAt.y) + dy), 255, 197, 49, 20);
    EXPECT_GT(gold, 200);

    auto* next = list->View()->btnNext->GetGameObject();
    auto* previous = list->View()->btnPrevious->GetGameObject();
    Tap(next);
    EXPECT_EQ(list->CurrentTab(), 2);
    EXPECT_NE(CellOfLevel(*list, "13"), nullptr);
    Tap(next);
    EXPECT_EQ(list->CurrentTab(), 2) << "the last page stays";
    // Three taps from page 2 go to 1, to 0, and then stay at 0.
    Tap(previous);
    Tap(previous);
    Tap(previous);
    EXPECT_EQ(list->CurrentTab(), 0) << "the first page stays";
    EXPECT_NE(CellOfLevel(*list, "1"), nullptr);
    // Taps that could not turn the page count too: two on next and three on previous each asked
    // for an ad.
    EXPECT_EQ(std::count(ads->asked.begin(), ads->asked.end(), "interstitial:btn_next_page"), 2);
    EXPECT_EQ(std::count(ads->asked.begin(), ads->asked.end(), "interstitial:btn_previous_page"),
              3);
    EXPECT_EQ(progressData->CurrentTab, 0) << "the page is the progress record's";
}

TEST_F(HomeAndLevelListTest, ATapOnAnUnlockedCellStartsThatLevelAndALockedOneDoesNot) {
    Boot();
    SetLevels(13, 7, "7");
    auto home = OpenHome();
    auto list = OpenList(*home);
    ASSERT_TRUE(list);

    // Level 9 is locked, but it is on the page the list opens on, so its cell can be tapped
    // without paging.
    Tap(CellOfLevel(*list, "9"));
    EXPECT_TRUE(sceneLoads.empty()) << "a locked level does not start";
    EXPECT_EQ(gameDataState->CurrentLevel, "7");
    std::shared_ptr<EarlyUnlockPopupPresenter> popup;
    ASSERT_TRUE(RunUntil([&] {
        popup = std::dynamic_pointer_cast<EarlyUnlockPopupPresenter>(
            screens->CurrentActiveScreen().Value());
        return popup != nullptr;
    }));
    // Lets the popup's opening animation finish; the scale is compared with exactly 1 below.
    Frames(40);
    auto shot = Snapshot("early-unlock-540x960");
    EXPECT_EQ(popup->View()->content->GetTransform()->LocalScale().x, 1.0f) << "popped in";
    EXPECT_EQ(popup->View()->imgThumb->GetMaterial()->GetFloat("_GrayscaleAmount"), 1.0f);
    auto unlock = CentreOf(popup->View()->btnLestGo->GetGameObject());
    EXPECT_TRUE(Near(shot->GetPixel(int(unlock.x) + 120, int(unlock.y) + 25), 76, 197, 82))
        << Describe(shot->GetPixel(int(unlock.x) + 120, int(unlock.y) + 25));

    // No ad to show: the level stays locked and the popup stays.
    ads->grantRewarded = false;
    // The ad double calls the failure callback during the tap, so the lock and the active screen
    // can be checked at once.
    Tap(popup->View()->btnLestGo->GetGameObject());
    EXPECT_TRUE(progress->IsLevelLocked(*levels->GetDataById("9")));
    EXPECT_EQ(screens->CurrentActiveScreen().Value(), popup);

    ads->grantRewarded = true;
    Tap(popup->View()->btnLestGo->GetGameObject());
    // The unlock is done within the tap, but closing the popup and refreshing the list's models
    // take further frames and are waited for below.
    EXPECT_FALSE(progress->IsLevelLocked(*levels->GetDataById("9")));
    EXPECT_EQ(gameDataState->CurrentLevel, "9") << "the unlocked level is the one to play";
    EXPECT_TRUE(sceneLoads.empty()) << "unlocking does not start it";
    ASSERT_TRUE(RunUntil([&] { return screens->CurrentActiveScreen().Value() == list; }));
    ASSERT_TRUE(RunUntil([&] { return !list->LevelItemModels()[8].IsLocked; }));
    EXPECT_EQ(list->CurrentTab(), 1) << "level 9's page";
    Frames(10);

    // The unlock made "9" the running level, so reading "7" afterwards shows that this tap chose
    // the level.
    Tap(CellOfLevel(*list, "7"));
    EXPECT_EQ(gameDataState->CurrentLevel, "7");
    EXPECT_THAT(sceneLoads, ElementsAre("2.Gameplay"));
    // Two requests: the one that was refused and the one that was granted.
    EXPECT_EQ(std::count(ads->asked.begin(), ads->asked.end(), "rewarded:unlock_level"), 2);
}

}  // namespace
}  // namespace ShellTest
