#pragma once
// The daily quests popup (view DailyQuestView, view key "DailyQuestView"; blur, closed by a tap
// outside, not an overlay), opened from the home screen's mission button. One slot per row of the
// "MainQuest" table, run as Main quests with the empty provider id; a daily point per claimed
// quest (reward type "add_point_to_daily_quest"), and the weekly reward once the points reach
// the number of quests.
//
// Binding (awaited by the screen flow), in order:
//   1. refresh on OnQuestRewardClaimSignal;
//   2. on the first opening of a new local calendar day ("DailyQuestLogin" starts a new day):
//      every main quest the journal holds is reset, the mark moves to now, DailyQuestCount = 0;
//   3. every row's quest is started, then "play_minutes" is tracked with the play timer's whole
//      minutes not counted yet (also when 0: that signal starts a reset quest's first task);
//   4. the weekly reward: the first "DailyReward" item that is Locked, else the first Owned;
//      its id is stored as WeeklyReward and previewed (its paths plus "face/face10", less the
//      "body" ones);
//   5. - 6. the slots, one per row in table order (Index from 1), handed to the grid;
//   7. refresh; 8. back closes, claim opens the weekly reward; the claim button is hidden.
// Refresh: x = DailyQuestCount / rows in 0 .. 1; "{0} / {1}" with rows * x in its shortest form
// and rows; the bar's x scale tweens to x over 0.1 s; at x = 1 the bar hides and the claim button
// shows, else the reverse; every slot's status is read again from the journal.
// The weekly claim works once per opening: its record turns Off once the reward popup has paid.
//
// The slot (DailyQuestAdapter::DailyQuestPresenter): title, day number, claim record
// "Claim_reward_<Index>"; progress = the sum of the quest's counters over the sum of their
// targets, "{0}%" and a 0.1 s bar tween; a full bar unlocks a locked slot. A tap on an unlocked
// slot claims the quest once (its rewards granted), fires OnQuestRewardClaimSignal and marks it
// claimed. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "framework/Scripts/UIModule/Adapter/BasicGridAdapter.h"
#include "game/Scripts/DailyQuest/DailyQuestModels.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/Installer/TimeInstaller.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/TimeMarker/TimeMarkService.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::DailyQuest {

// "{0} / {1}" with a real number in its shortest form (3, not 3.0) and the count of quests.
std::string ProgressText(double done, int total);

namespace DailyQuestAdapter {

class DailyQuestSlotView : public MVP::BaseItemViewTemplate {
public:
    Platform::Handle<Platform::Text> titleText;
    Platform::Handle<Platform::Text> progressText;
    Platform::Handle<Platform::Text> dayText;
    Platform::Handle<Platform::Image> progressBar;
    Platform::Handle<Platform::Image> lockLayer;
    Platform::Handle<Platform::Image> buttonImage;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> featureButtonView;
    // Sprite content keys.
    std::string completeImage;
    std::string notOpenYetImage;
    std::string notClaimedImage;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("titleText", titleText)("progressText", progressText)("dayText", dayText)(
            "progressBar", progressBar)("lockLayer", lockLayer)("buttonImage", buttonImage)(
            "featureButtonView", featureButtonView);
    }
};

class DailyQuestPresenter
    : public MVP::BaseItemPresenterTemplate<DailyQuestSlotView, SlotModelPtr> {
public:
    static inline const char* ShineFrequency = "_ShineFrequency";

    DailyQuestPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler)
        : BaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
          questManager_(std::move(questManager)),
          rewardHandler_(std::move(rewardHandler)) {}
    ~DailyQuestPresenter() override;

    void BindData(SlotModelPtr model) override;
    void Dispose() override;
    void OnQuestUpdate();
    void OnClaim();
    const SlotModelPtr& Model() const { return model; }
    // The quest's progress, 0 .. 1.
    float Progress() const;

    SlotModelPtr model;

private:
    void ShowButton(const std::string& sprite, float shine);

    std::shared_ptr<QuestModule::QuestManager> questManager_;
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler_;
    Platform::SignalToken update_;
    bool subscribed_ = false;
    Platform::Tween bar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace DailyQuestAdapter

class DailyQuestAdapterGrid : public Tovarin::Scripts::UIModule::Adapter::BasicGridAdapter<
                                  SlotModelPtr, DailyQuestAdapter::DailyQuestSlotView,
                                  DailyQuestAdapter::DailyQuestPresenter> {
public:
    static void Register(Platform::Registry& registry);
};

class DailyQuestView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<DailyQuestAdapterGrid> dailyQuestAdapter;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> backButton;
    Platform::Handle<Platform::Text> progressText;
    Platform::Handle<Platform::Image> progressImage;
    Platform::Handle<Platform::GameObject> progressBar;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> claimButton;
    Platform::Handle<Platform::SkeletonAnimation> weeklyReward;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("dailyQuestAdapter", dailyQuestAdapter)("backButton", backButton)(
            "progressText", progressText)("progressImage", progressImage)(
            "progressBar", progressBar)("claimButton", claimButton)("weeklyReward", weeklyReward);
    }
};

class DailyQuestPresenter : public MVP::BasePopupPresenterTemplate<DailyQuestView> {
public:
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    static inline const std::string DailyQuestTimeMarkKey = "DailyQuestLogin";

    DailyQuestPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
        Platform::DiContainer& container,
        std::shared_ptr<UserData::GameProgressDataController> progress,
        std::shared_ptr<QuestModule::Blueprints::MainQuestBlueprint> mainQuests,
        std::shared_ptr<TimeMarker::TimeMarkService> timeMarks,
        std::shared_ptr<QuestModule::QuestProviderServices> providers,
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skins,
        std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler,
        std::shared_ptr<Inventory> inventory);
    ~DailyQuestPresenter() override;

    Platform::Task<> BindData() override;
    void Dispose() override;
    void Refresh();
    void OnButtonClaimClick(
        const std::shared_ptr<Vesperin::Scripts::MVP::FeatureButtonModel>& record);

    int dailyQuestCount() const { return progress_->DailyQuestCount(); }
    void dailyQuestCount(int value) { progress_->SetDailyQuestCount(value); }
    const std::vector<SlotModelPtr>& Slots() const { return slots_; }

private:
    void ResetQuests();
    Platform::Task<> StartQuests();
    void ShowWeeklyReward();
    void Unsubscribe();
    // The reward popup with the weekly reward row; it runs onClaim as it opens.
    void OpenWeeklyReward(const RewardList& rows, std::function<void()> onClaim);

    Platform::DiContainer* container_;
    std::shared_ptr<UserData::GameProgressDataController> progress_;
    std::shared_ptr<QuestModule::Blueprints::MainQuestBlueprint> mainQuests_;
    std::shared_ptr<TimeMarker::TimeMarkService> timeMarks_;
    std::shared_ptr<QuestModule::QuestProviderServices> providers_;
    std::shared_ptr<QuestModule::QuestManager> questManager_;
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skins_;
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<Installer::PlayTimer> playTimer_;
    std::vector<SlotModelPtr> slots_;
    Platform::SignalToken claimed_;
    bool subscribed_ = false;
    Platform::Tween bar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Game::Scripts::DailyQuest
