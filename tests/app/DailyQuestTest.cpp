// The daily quests in the program: opened from the home screen over the shipped "MainQuest"
// table (five quests), on a fake device clock for the calendar days.
#include <chrono>

#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "game/Scripts/DailyQuest/DailyQuestPresenter.h"
#include "game/Scripts/Gameplay/UI/ClaimRewardPopup.h"
#include "game/Scripts/Signal/DailyQuestSignals.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/device/DeviceClock.h"

namespace ShellTest {
namespace {

namespace DQ = Game::Scripts::DailyQuest;
namespace Q = QuestModule;
using namespace std::chrono;
using Status = Vesperin::Scripts::Models::FeatureItemData::Status;

// Quests are started by opening the popup, and progress tracked before that is not credited to
// them. Tests that need a completed quest therefore open and close the popup once before they
// track anything.
class DailyQuestTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // 10:00 local on some day.
        clock->SetUtc(Platform::UtcTime(sys_days(year{2026} / 3 / 10) + hours(8)));
        // The clock is installed process-wide, so it must be in place before the scene loads and
        // any calendar day is read.
        Platform::DeviceClock::Set(clock);
        auto bus = Get<Platform::SignalBus>();
        // The sum and the number of signals are kept apart, because a signal worth 0 changes just
        // the second.
        bus->Subscribe<Q::Signals::TrackingQuestSignal>([this](const auto& s) {
            if (s.RequirementType == "play_minutes") {
                playMinutes += s.RequirementValue;
                ++playMinuteSignals;
            }
        });
        bus->Subscribe<Game::Scripts::Signal::OnQuestUpdateSignal>([this] { ++updates; });
        auto load = Get<SceneDirector>()->LoadSingleSceneAsync("1.MainScene");
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        // The finished scene load is not taken as proof that the home screen is up. Its presenter
        // must be on top and have its view before a test begins.
        ASSERT_TRUE(RunUntil([&] {
            auto* home = Top<Game::Scripts::UI::MainScreenPresenter>();
            return home && home->ScreenView();
        }));
    }
    void TearDown() override {
        ShellFixture::TearDown();
        // The clock is removed after the base teardown, so code running during that teardown still
        // finds it.
        Platform::DeviceClock::Set(nullptr);
    }

    auto Progress() { return Get<Game::Scripts::UserData::GameProgressDataController>(); }
    auto Quests() { return Get<Q::QuestManager>(); }
    // The signal travels over the same bus as the game's own, so tracking "play_minutes" here
    // would also raise the fixture's counters.
    void Track(const std::string& type, int value) {
        Get<Platform::SignalBus>()->Fire(Q::Signals::TrackingQuestSignal(type, "", value));
    }
    // The popup opened from the home screen's mission button, its slots bound.
    DQ::DailyQuestPresenter* OpenFromHome() {
        auto* home = Top<Game::Scripts::UI::MainScreenPresenter>();
        EXPECT_NE(home, nullptr);
        if (!home) return nullptr;
        Tap(CenterOf(home->View()->GetGameObject(), "Content/Buttons/missionHolder/mission"));
        return WaitForPopup();
    }
    DQ::DailyQuestPresenter* Open() {
        // The task is dropped because WaitForPopup polls for the outcome instead.
        Screens()->OpenScreen<DQ::DailyQuestPresenter>().Forget();
        return WaitForPopup();
    }
    // Returns null after recording a failure, so callers must check the pointer. A fatal assertion
    // can't be used here, as it needs a function returning void.
    DQ::DailyQuestPresenter* WaitForPopup() {
        DQ::DailyQuestPresenter* popup = nullptr;
        const bool opened = RunUntil(
            [&] {
                popup = Top<DQ::DailyQuestPresenter>();
                // Ready means fully opened with the fifth slot, index 4, bound to a view. Slot
                // returns null while the grid is still being built, which makes it usable in this
                // poll.
                return popup &&
                       popup->ScreenStatus() == Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::
                                                    Presenter::ScreenStatus::Opened &&
                       Slot(popup, 4) && Slot(popup, 4)->View();
            },
            600);
        // The top screen and the slot count go into the failure text, to tell a popup that never
        // came from one whose slots are missing.
        auto top = Screens()->CurrentActiveScreen().Value();
        EXPECT_TRUE(opened) << "top " << (top ? typeid(*top).name() : "none") << ", popup "
                            << (popup ? "there" : "missing") << ", slots "
                            << (popup && popup->View() && popup->View()->dailyQuestAdapter
                                    ? popup->View()->dailyQuestAdapter->GetPresenters().size()
                                    : 0);
        if (!opened) return nullptr;
        Seconds(0.4);  // the panel's fade and the bars' tweens
        return popup;
    }
    void Close(DQ::DailyQuestPresenter* popup) {
        popup->CloseView();
        ASSERT_TRUE(RunUntil([&] { return Top<DQ::DailyQuestPresenter>() == nullptr; }));
        // Two more frames run after the popup has left the top, before the test continues.
        Frames(2);
    }
    // Null means the view, its grid or that slot does not exist yet.
    std::shared_ptr<DQ::DailyQuestAdapter::DailyQuestPresenter> Slot(DQ::DailyQuestPresenter* popup,
                                                                     int index) {
        auto* grid = popup->View() ? popup->View()->dailyQuestAdapter.Get() : nullptr;
        if (!grid || int(grid->GetPresenters().size()) <= index) return nullptr;
        return grid->GetPresenters()[size_t(index)];
    }
    // Frames of a quarter second of play each.
    void Play(double seconds) {
        // Play(60) runs 240 frames and Play(125) runs 500. The small margin keeps a rounding error
        // in the sum from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) host->App().RunFrame(0.25);
    }
    // Reads the first progress of the quest's first task. A missing quest gives -1, which can't be
    // confused with a counter still at 0.
    int QuestCounter(const std::string& id) {
        auto quest = Quests()->GetQuest(id, "");
        return quest ? quest->TaskProgress[0]->Progress[0]->CurrentValue : -1;
    }

    // Local time is two hours ahead of UTC, so the 08:00 UTC set in SetUp is 10:00 local, and
    // local midnight comes 14 hours later.
    std::shared_ptr<Platform::FakeDeviceClock> clock =
        std::make_shared<Platform::FakeDeviceClock>(Platform::UtcTime{}, hours(2));
    int playMinutes = 0;
    int playMinuteSignals = 0;
    int updates = 0;
};

TEST_F(DailyQuestTest, ThreePointsOfFiveShowTheirShortestRealAndHideTheClaimButton) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Slots().size(), 5u);
    EXPECT_EQ(popup->View()->progressText->GetText(), "0 / 5");
    Close(popup);

    // The count is written directly, without claiming anything, while the popup is closed. The
    // next opening has to pick it up.
    Progress()->SetDailyQuestCount(3);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* view = popup->View();
    EXPECT_EQ(view->progressText->GetText(), "3 / 5");
    // The bar is filled by scaling it along x: 3 of 5 points gives 0.6.
    EXPECT_NEAR(view->progressImage->GetTransform()->LocalScale().x, 0.6f, 1e-4);
    EXPECT_TRUE(view->progressBar->ActiveSelf());
    EXPECT_FALSE(view->claimButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Slot(popup, 0)->View()->dayText->GetText(), "1");
    EXPECT_EQ(Slot(popup, 0)->View()->titleText->GetText(), "Win 3 levels");

    // A whole number of points prints without decimals, while 2.5 keeps its fraction.
    EXPECT_EQ(DQ::ProgressText(3.0, 5), "3 / 5");
    EXPECT_EQ(DQ::ProgressText(2.5, 5), "2.5 / 5");
}

TEST_F(DailyQuestTest, PlayCountsAMinuteEverySixtySecondsAndAnOpeningAddsNothingCounted) {
    // 125 seconds hold two full minutes, and the 5 left over count towards the third.
    Play(125);
    EXPECT_EQ(playMinutes, 2);
    EXPECT_EQ(updates, 2) << "one quest update with each counted minute";

    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playMinutes, 2) << "the timer counted those minutes already";
    // Two signals came from the timer and one from the opening, whose value of 0 leaves the sum at
    // 2.
    EXPECT_EQ(playMinuteSignals, 3) << "the opening still tracks, with 0";
    Close(popup);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playMinutes, 2) << "a second opening adds nothing";
    // The two minutes passed before the first opening had started the quest, so its own counter is
    // still 0.
    EXPECT_EQ(QuestCounter("daily_play_minutes"), 0);

    // The total now passes 180 seconds but stays below 240, so a single further minute is counted.
    Play(60);
    EXPECT_EQ(playMinutes, 3);
    EXPECT_EQ(QuestCounter("daily_play_minutes"), 1) << "the started quest counts it";
    // The popup has stayed open since before that minute, so the new text can't come from a fresh
    // binding.
    EXPECT_EQ(Slot(popup, 2)->View()->progressText->GetText(), "10%")
        << "the slot follows the update signal";
}

TEST_F(DailyQuestTest, AClaimedSlotPaysItsPointOnceAndANewDayResetsQuestsAndCount) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    Close(popup);
    // Three levels complete the quest in slot 0, "Win 3 levels", and make it claimable.
    Track("play_level", 3);
    // This gives the minutes quest some progress, so that finding it at 0 after the day change
    // shows a real reset.
    Play(60);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    auto slot = Slot(popup, 0);
    ASSERT_EQ(slot->Model()->Status, DQ::DailyQuestStatus::IsUnlocked);
    EXPECT_EQ(Slot(popup, 1)->Model()->Status, DQ::DailyQuestStatus::IsLocked);
    slot->View()->featureButtonView->OnClick();
    EXPECT_EQ(Progress()->DailyQuestCount(), 1);
    EXPECT_EQ(slot->Model()->Status, DQ::DailyQuestStatus::Claimed);
    EXPECT_EQ(popup->View()->progressText->GetText(), "1 / 5");
    // The slot is already claimed, so a second click must leave the count at 1.
    slot->View()->featureButtonView->OnClick();
    EXPECT_EQ(Progress()->DailyQuestCount(), 1) << "claimed once";
    Close(popup);

    // The same day: nothing is reset.
    clock->Advance(hours(13));  // 23:00
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Progress()->DailyQuestCount(), 1);
    // The claimed quest keeps its rewarded state through a reopening on the same day, so its point
    // can't be earned again.
    EXPECT_EQ(Quests()->GetQuest("daily_play_level", "")->QuestStatus, Q::QuestStatus::Rewarded);
    Close(popup);

    // In UTC it is now 23:00 on the same date, so the reset expected below shows that days are
    // told apart by local time.
    clock->Advance(hours(2));  // 01:00 the next day
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Progress()->DailyQuestCount(), 0);
    EXPECT_EQ(popup->View()->progressText->GetText(), "0 / 5");
    auto quest = Quests()->GetQuest("daily_play_level", "");
    EXPECT_EQ(quest->QuestStatus, Q::QuestStatus::InProgress);
    EXPECT_EQ(QuestCounter("daily_play_level"), 0);
    EXPECT_EQ(QuestCounter("daily_play_minutes"), 0);
    EXPECT_EQ(Slot(popup, 0)->Model()->Status, DQ::DailyQuestStatus::IsLocked);
}

TEST_F(DailyQuestTest, TheLastPointShowsTheWeeklyClaimWhichWorksOncePerOpening) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    Close(popup);
    Track("play_level", 3);
    // With 4 points set and slot 0 claimable, one click brings the fifth and last point.
    Progress()->SetDailyQuestCount(4);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* view = popup->View();
    EXPECT_FALSE(view->claimButton->GetGameObject()->ActiveSelf());
    // The id is read before the claim and kept, as the later checks on inventory and worn skin
    // compare against it.
    const std::string weekly = Progress()->WeeklyReward();
    EXPECT_EQ(weekly, "body/normal,head_ice2") << "the locked daily-reward skin";

    Slot(popup, 0)->View()->featureButtonView->OnClick();
    EXPECT_EQ(Progress()->DailyQuestCount(), 5);
    // The swap from progress bar to claim button must happen in the popup that is already open.
    EXPECT_TRUE(view->claimButton->GetGameObject()->ActiveSelf()) << "shown at once";
    EXPECT_FALSE(view->progressBar->ActiveSelf());

    auto inventory = Get<Vesperin::Scripts::Models::FeatureInventoryDataControllerData>();
    view->claimButton->OnClick();
    ASSERT_TRUE(RunUntil([&] {
        auto* reward = Top<GUI::ClaimRewardPopupPresenter>();
        return reward && reward->ScreenView();
    })) << "the weekly reward shows in the reward popup";
    auto item = inventory->GetItemData(weekly, Status::Locked);
    EXPECT_EQ(item->CurrentStatus, Status::Owned) << "paid as the popup opens";
    EXPECT_EQ(view->claimButton->ButtonModel()->ButtonStatus,
              Vesperin::Scripts::MVP::ButtonStatus::Off);
    // The tap below goes by screen position, so the popup gets 20 frames to settle first.
    Frames(20);
    auto* reward = Top<GUI::ClaimRewardPopupPresenter>();
    Tap(CenterOf(reward->View()->GetGameObject(), "Panel/equipButtonHolder/equipButton"));
    EXPECT_EQ(Progress()->PlayerCurrentSkin(), weekly);
    // Comparing with the same pointer proves that this is still the first opening, which the
    // once-per-opening check below depends on.
    ASSERT_TRUE(RunUntil([&] { return Top<DQ::DailyQuestPresenter>() == popup; }))
        << "equip closes the reward popup over the quests";
    // The skin is locked again so that a second payout would be visible. Left as owned, it would
    // look the same whether or not the tap paid.
    inventory->UpdateStatusItemData(weekly, Status::Locked);
    view->claimButton->OnClick();
    // Waiting 30 frames gives a delayed payout time to show up.
    Frames(30);
    EXPECT_EQ(inventory->GetItemData(weekly, Status::Locked)->CurrentStatus, Status::Locked)
        << "a second tap is ignored";
}

TEST_F(DailyQuestTest, ThePopupShowsClaimedClaimableAndLockedSlotsBesideTheHomeScreen) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    Close(popup);
    Track("play_level", 3);
    // Two watched ads complete the quest in slot 1, which stays unclaimed, while slot 0 is claimed
    // below. That puts three different states on one screenshot.
    Track("watch_ad", 2);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    Slot(popup, 0)->View()->featureButtonView->OnClick();
    // The claimed slot gets time to take on its new look before the picture is made.
    Seconds(0.3);
    ASSERT_EQ(Slot(popup, 0)->Model()->Status, DQ::DailyQuestStatus::Claimed);
    ASSERT_EQ(Slot(popup, 1)->Model()->Status, DQ::DailyQuestStatus::IsUnlocked);
    ASSERT_EQ(Slot(popup, 2)->Model()->Status, DQ::DailyQuestStatus::IsLocked);
    auto image = Screenshot("daily-quests.png");
    // Samples one pixel of a slot's button. Layout is brought up to date first, and the screen
    // rectangle is used directly as image coordinates.
    auto colourOf = [&](int slot) {
        Platform::UiSystem::Current()->UpdateLayout();
        auto rect = Platform::UiSystem::Current()->ScreenRect(
            Slot(popup, slot)
                ->View()
                ->buttonImage->GetGameObject()
                ->GetComponent<Platform::RectTransform>());
        EXPECT_TRUE(rect.has_value());
        auto c = rect ? rect->Center() : Platform::Vector2{};
        // Beside the gift drawn in the middle of the button.
        return image->GetPixel(int(c.x) - 35, int(c.y));
    };
    // Each colour channel may differ by up to 10, and alpha is ignored.
    auto near = [](Platform::SpriteData::Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 10 && std::abs(p.g - g) <= 10 && std::abs(p.b - b) <= 10;
    };
    auto claimed = colourOf(0);
    EXPECT_TRUE(near(claimed, 255, 197, 49))
        << int(claimed.r) << "," << int(claimed.g) << "," << int(claimed.b);
    auto claimable = colourOf(1);
    EXPECT_TRUE(near(claimable, 76, 197, 82))
        << int(claimable.r) << "," << int(claimable.g) << "," << int(claimable.b);
    auto locked = colourOf(3);
    EXPECT_TRUE(near(locked, 185, 197, 210))
        << int(locked.r) << "," << int(locked.g) << "," << int(locked.b);

    // The weekly reward is previewed as the skin itself: the frost head's blue inside its frame.
    auto preview = Platform::UiSystem::Current()->ScreenRect(
        popup->View()->weeklyReward->GetGameObject()->GetComponent<Platform::RectTransform>());
    ASSERT_TRUE(preview.has_value());
    int blue = 0;
    // Steps of 2 in both directions look at about a quarter of the pixels.
    for (int y = int(preview->y); y < int(preview->y + preview->height); y += 2)
        for (int x = int(preview->x); x < int(preview->x + preview->width); x += 2) {
            auto p = image->GetPixel(x, y);
            // Blue must clearly lead both other channels. The grey of a locked slot (185, 197,
            // 210) fails, since 210 is not above 185 + 60.
            if (p.b > p.r + 60 && p.b > p.g + 40) ++blue;
        }
    // More than 40 hits at this spacing stand for roughly 160 blue pixels, too many for a few
    // stray ones.
    EXPECT_GT(blue, 40) << "the frost head shows in the weekly preview";
}

}  // namespace
}  // namespace ShellTest
