/*
 * Declares the models, views and presenters of the quest screens and the adapters that join them
 * into lists. A model is a plain struct of data and callbacks, a view holds handles that
 * DeclareFields ties to field names, and a presenter copies the one into the other when it is
 * bound. Each adapter names one model, view and presenter that work together as an item.
 * Presenters that need the container keep a plain pointer to it, so the container must outlive
 * them. Where button or row callbacks capture the presenter, it owns a shared alive flag that its
 * destructor sets to false.
 */
#pragma once
// The quest module's own screens. The game opens none of them (its daily quests have their own);
// they show the journal through the quest manager.
//
//   QuestManagerItemPresenter  the quest panel: one card for the current main quest (or a
//                              "No Quest" card) and the description of the current side quest's
//                              first task not yet rewarded. Refreshes on RefreshQuestViewSignal;
//                              a card's ShowAllQuest opens the quest reward popup.
//   QuestItemPresenter         one card: the first task in progress (else the last completed)
//                              with "k/n" counters at their targets and a k / n fill; its notice
//                              badge shows while the quest is Completed.
//   QuestRewardPopupPresenter  the main quests that are Completed or Rewarded, one row each; a
//                              row's claim (shown only while Completed) goes through
//                              QuestManager::ShowPopupClaimReward, then the list refreshes.
//   ClaimRewardPopupPresenter  a tile per reward; pays the whole list as it binds, before any
//                              button. View key "QuestClaimRewardPopupView" (the game's own reward
//                              popup keeps "ClaimRewardPopupView").
//   AskNewQuestItemPresenter   an offer card with accept and decline.
// Rows not linked to their quest's table row are shown without texts. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureItemPresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeaturePresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "framework/Scripts/UIModule/Adapter/BasicGridAdapter.h"
#include "framework/Scripts/UIModule/Adapter/BasicListAdapter.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "modules/QuestModule/QuestManager.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace QuestModule::Screens {

namespace FMVP = Vesperin::Scripts::MVP;
using RewardPtr = std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>;
using AliveFlag = std::shared_ptr<bool>;

// "{0}/{1}" counters of a task: how many are at or above their targets, and how many there are.
struct TaskCounters {
    // Runs from 0 to total.
    int done = 0;
    // Counters that exist; null entries are not included, so this can be lower than the length of
    // the task's Progress list.
    int total = 0;
};
TaskCounters CountTask(const Data::TaskLog& task);
// The task a card shows: the first InProgress task, else the last Completed one, else none.
std::shared_ptr<Data::TaskLog> ShownTask(const Data::QuestLog& quest);
// The task row's description ("" when the task is not linked to its row).
std::string TaskDescription(const Data::TaskLog& task);

// Notice badge.
struct NotificationBagItemModel {
    // The quest card sets this for a Completed quest only; once the quest is Rewarded the notice
    // goes at the next bind.
    bool HasNotice = false;
};
class NotificationBagItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::GameObject> objIcon;

protected:
    // The string is the field's name and is independent of the C++ member, so renaming the member
    // alone does not change it.
    void DeclareFields(FMVP::ViewFields& f) override { f("objIcon", objIcon); }
};
// Keeps no state of its own, so the base's constructors are enough. The quest card creates it
// through the container and gives it a view.
class NotificationBagItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<NotificationBagItemView,
                                                    NotificationBagItemModel> {
public:
    using FeatureBaseItemPresenterTemplate::FeatureBaseItemPresenterTemplate;
    void BindData(NotificationBagItemModel model) override;
};

// Quest card.
struct QuestItemModel {
    // A card without a quest also results when this is false but QuestLog is null.
    bool IsNoQuest = false;
    // The entry is shared, not copied. A later change of status shows only when the card is bound
    // again.
    std::shared_ptr<Data::QuestLog> QuestLog;
    // Receives the model of the tapped card. It may be left empty; the presenter tests it before
    // the call.
    std::function<void(const QuestItemModel&)> ShowAllQuest;
    std::function<void(const QuestItemModel&)> OnSearch;
};
class QuestItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::Button> btnSearch;
    Platform::Handle<Platform::Button> btnShowAllQuest;
    // Hidden on a card without a quest and shown again when one is bound.
    Platform::Handle<Platform::Image> imgTarget;
    Platform::Handle<Platform::Text> txtDescription;
    Platform::Handle<Platform::Text> txtProgress;
    // Its fill amount goes from 0 to 1, the share of the task's counters that are at their
    // targets.
    Platform::Handle<Platform::Image> imgProgress;
    // A view inside the card's view. It may be missing; the badge then gets its model but no new
    // view.
    Platform::Handle<NotificationBagItemView> notificationBagItemView;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("btnSearch", btnSearch)("btnShowAllQuest", btnShowAllQuest)("imgTarget", imgTarget)(
            "txtDescription", txtDescription)("txtProgress", txtProgress)(
            "imgProgress", imgProgress)("notificationBagItemView", notificationBagItemView);
    }
};
class QuestItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<QuestItemView, QuestItemModel> {
public:
    // Takes the container by reference, so it can't be null, and uses it later to create the
    // badge.
    QuestItemPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                       Platform::DiContainer& container)
        : FeatureBaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
          container_(&container) {}
    // Callbacks hold their own copies of the flag's pointer, so they can still read false after
    // this object is gone.
    ~QuestItemPresenter() override { *alive_ = false; }

    void BindData(QuestItemModel model) override;
    // The model bound last, or a default one before the first bind.
    const QuestItemModel& Model() const { return model_; }
    // Null until a bind has found a view. The card owns the badge, so the pointer is good only as
    // long as the card.
    NotificationBagItemPresenter* Badge() const { return badge_.get(); }

private:
    Platform::DiContainer* container_;
    std::shared_ptr<NotificationBagItemPresenter> badge_;
    // Kept after the bind because the button callbacks read it at the time of the tap.
    QuestItemModel model_;
    // A plain bool with no locking, which is enough because callbacks and destruction share the
    // main thread. A new callback that captures this should capture the flag as well.
    AliveFlag alive_ = std::make_shared<bool>(true);
};
// The base makes a QuestItemPresenter and a QuestItemView work on each QuestItemModel; the panel
// hands over the models in Refresh.
class QuestManagerItemAdapter
    : public Tovarin::Scripts::UIModule::Adapter::BasicListAdapter<QuestItemModel, QuestItemView,
                                                                   QuestItemPresenter> {
public:
    static void Register(Platform::Registry& registry);
};

// Quest panel.
class QuestManagerItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<QuestManagerItemAdapter> questManagerItemAdapter;
    Platform::Handle<Platform::Text> txtSideQuestDes;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("questManagerItemAdapter", questManagerItemAdapter)("txtSideQuestDes", txtSideQuestDes);
    }
};
// Takes no model: it asks the quest manager for its data. Its lifetime is guarded by ending the
// signal subscription, in Dispose or in the destructor, and not by an alive flag.
class QuestManagerItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<QuestManagerItemView> {
public:
    using ScreenManagerT = FMVP::Detail::ScreenManagerT;
    // The screen manager may be null, in which case a card's request to show all quests does
    // nothing. The quest manager is used without a test and must be there.
    QuestManagerItemPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<QuestManager> questManager, std::shared_ptr<ScreenManagerT> screenManager,
        Platform::DiContainer& container)
        : FeatureBaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
          questManager_(std::move(questManager)),
          screenManager_(std::move(screenManager)),
          container_(&container) {}
    ~QuestManagerItemPresenter() override;

    // Subscribes to the refresh signal and draws at once. It may be called again; the earlier
    // subscription is replaced.
    void BindData() override;
    void Dispose() override;
    // Can also be called directly; it needs no subscription, and without a view it only rebuilds
    // the cards.
    void Refresh();
    // A reference into the panel: its contents are replaced by the next Refresh.
    const std::vector<QuestItemModel>& Cards() const { return cards_; }

private:
    std::shared_ptr<QuestManager> questManager_;
    std::shared_ptr<ScreenManagerT> screenManager_;
    Platform::DiContainer* container_;
    std::vector<QuestItemModel> cards_;
    // Meaningful only while subscribed_ is true, so test that before using it.
    Platform::SignalToken refresh_;
    bool subscribed_ = false;
};

// Quest reward popup and its rows.
struct QuestRewardItemModel {
    // A row with a null quest is left undrawn.
    std::shared_ptr<Data::QuestLog> QuestLog;
    // Called after a claim with a copy of the row's model. The popup uses it to rebuild its whole
    // list, which may destroy the row that called it.
    std::function<void(const QuestRewardItemModel&)> OnRefresh;
};
class QuestRewardItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::Image> imgIcon;
    Platform::Handle<Platform::Text> txtDes;
    // Active only while the quest is Completed, so a row that was already paid has no button.
    Platform::Handle<Platform::Button> btnClaim;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("imgIcon", imgIcon)("txtDes", txtDes)("btnClaim", btnClaim);
    }
};
class QuestRewardItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<QuestRewardItemView, QuestRewardItemModel> {
public:
    // The quest manager is needed for the claim and is used without a null test.
    QuestRewardItemPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<QuestManager> questManager)
        : FeatureBaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
          questManager_(std::move(questManager)) {}
    ~QuestRewardItemPresenter() override { *alive_ = false; }

    void BindData(QuestRewardItemModel model) override;
    // Claims first and refreshes second, so that the rebuilt list reads the statuses the claim has
    // set. It works on a copy of the model, not on the member.
    void OnClaim();

private:
    std::shared_ptr<QuestManager> questManager_;
    QuestRewardItemModel model_;
    AliveFlag alive_ = std::make_shared<bool>(true);
};
// List adapter for the reward popup's rows; the popup fills it anew after each claim.
class QuestListRewardAdapter
    : public Tovarin::Scripts::UIModule::Adapter::BasicListAdapter<
          QuestRewardItemModel, QuestRewardItemView, QuestRewardItemPresenter> {
public:
    static void Register(Platform::Registry& registry);
};
class QuestRewardPopupView : public FMVP::FeatureBasePopupViewTemplate {
public:
    Platform::Handle<QuestListRewardAdapter> questListRewardAdapter;
    Platform::Handle<Platform::Image> imgCurrentMainQuest;
    Platform::Handle<Platform::Text> txtCurrentMainQuest;
    // Takes text of the form "k / n", finished tasks against all tasks of the current main quest.
    Platform::Handle<Platform::Text> txtCurrenProgressMainQuest;
    Platform::Handle<Platform::Button> btnClose;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("questListRewardAdapter", questListRewardAdapter)(
            "imgCurrentMainQuest", imgCurrentMainQuest)("txtCurrentMainQuest", txtCurrentMainQuest)(
            "txtCurrenProgressMainQuest", txtCurrenProgressMainQuest)("btnClose", btnClose);
    }
};
// Has two parts to fill: the list of finished main quests and the summary of the current one. A
// claim refreshes only the list; the summary is set in BindData.
class QuestRewardPopupPresenter
    : public FMVP::FeatureBasePopupPresenterTemplate<QuestRewardPopupView> {
public:
    QuestRewardPopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                              std::shared_ptr<FMVP::Detail::ScreenManagerT> screenManager,
                              std::shared_ptr<FMVP::Detail::Director> sceneDirector,
                              std::shared_ptr<QuestManager> questManager,
                              Platform::DiContainer& container)
        : FeatureBasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                            std::move(sceneDirector)),
          questManager_(std::move(questManager)),
          container_(&container) {}
    ~QuestRewardPopupPresenter() override { *alive_ = false; }

    // Wires the close button once the view is there. This needs no quest data, so it is kept apart
    // from BindData.
    void OnViewReady() override;
    // Completes after the list has been filled and the summary set, or sooner if the popup, its
    // view or a task to show is missing.
    Platform::Task<> BindData() override;
    // Filled even when there is no view or adapter. The next refresh replaces the contents.
    const std::vector<QuestRewardItemModel>& Rows() const { return rows_; }

private:
    // Safe to start without waiting for it: it takes its own copy of the alive flag for the row
    // callbacks.
    Platform::Task<> RefreshList();

    std::shared_ptr<QuestManager> questManager_;
    Platform::DiContainer* container_;
    std::vector<QuestRewardItemModel> rows_;
    AliveFlag alive_ = std::make_shared<bool>(true);
};

// Claim-reward popup and its tiles.
struct ClaimRewardPopupModel {
    // The list shown is also the list granted, so each entry here is paid when the popup binds, in
    // a single AddRewards call.
    std::vector<RewardPtr> RewardResult;
};
struct ClaimRewardItemModel {
    // Supplies both the icon's key, from its reward id, and the number shown. A tile without it
    // stays undrawn.
    RewardPtr Asset;
    std::function<void(const ClaimRewardItemModel&)> OnShowInfo;
};
class QuestClaimRewardItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::Button> btnShowInfo;
    Platform::Handle<Platform::Image> assetIcon;
    Platform::Handle<Platform::Text> assetValue;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("btnShowInfo", btnShowInfo)("assetIcon", assetIcon)("assetValue", assetValue);
    }
};
// The value is set during the bind, the icon later, when its sprite has loaded.
class ClaimRewardItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<QuestClaimRewardItemView,
                                                    ClaimRewardItemModel> {
public:
    using LoadImageHelper = Tovarin::Scripts::UIModule::Utilities::LoadImage::LoadImageHelper;
    // The image helper may be null; tiles then show their value without loading an icon.
    ClaimRewardItemPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<LoadImageHelper> loadImageHelper)
        : FeatureBaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
          loadImageHelper_(std::move(loadImageHelper)) {}
    ~ClaimRewardItemPresenter() override { *alive_ = false; }

    void BindData(ClaimRewardItemModel model) override;

private:
    // Started by BindData and not waited for. It does nothing without a helper or an icon, and
    // drops the sprite if the tile's presenter is gone when it arrives.
    Platform::Task<> LoadIcon(std::string key);

    std::shared_ptr<LoadImageHelper> loadImageHelper_;
    ClaimRewardItemModel model_;
    AliveFlag alive_ = std::make_shared<bool>(true);
};
// Lays the tiles out in a grid, where the other two adapters make lists.
class ClaimRewardAdapter
    : public Tovarin::Scripts::UIModule::Adapter::BasicGridAdapter<
          ClaimRewardItemModel, QuestClaimRewardItemView, ClaimRewardItemPresenter> {
public:
    static void Register(Platform::Registry& registry);
};
class QuestClaimRewardPopupView : public FMVP::FeatureBasePopupViewTemplate {
public:
    Platform::Handle<ClaimRewardAdapter> claimRewardAdapter;
    // Closes the popup. Granting does not depend on it.
    Platform::Handle<Platform::Button> btnClaim;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("claimRewardAdapter", claimRewardAdapter)("btnClaim", btnClaim);
    }
};
// The last step of a claim: the quest manager has marked the rewards by the time this opens, and
// this presenter hands them to the reward handler.
class ClaimRewardPopupPresenter
    : public FMVP::FeatureBasePopupScreenPresenterTemplate<QuestClaimRewardPopupView,
                                                           ClaimRewardPopupModel> {
public:
    // The reward handler may be null. The popup still opens and shows its tiles, but the rewards
    // are not granted and an error is logged.
    ClaimRewardPopupPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<FMVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<FMVP::Detail::Director> sceneDirector,
        std::shared_ptr<FMVP::Detail::Log> logger,
        std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler,
        Platform::DiContainer& container)
        : FeatureBasePopupScreenPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                                  std::move(sceneDirector), std::move(logger)),
          rewardHandler_(std::move(rewardHandler)),
          container_(&container) {}
    ~ClaimRewardPopupPresenter() override { *alive_ = false; }

    void OnViewReady() override;
    using FeatureBasePopupScreenPresenterTemplate::BindData;
    // Each call grants the whole list again, so bind a model once per claim. Declaring this
    // overload would hide the base's others of the same name; the using line above keeps them
    // callable.
    Platform::Task<> BindData(ClaimRewardPopupModel model) override;
    void OnShowInfo(const ClaimRewardItemModel& item);

private:
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler_;
    Platform::DiContainer* container_;
    // Tested by the claim button and by each tile's info callback, since both capture the
    // presenter.
    AliveFlag alive_ = std::make_shared<bool>(true);
};

// Quest offer card.
struct AskNewQuestItemModel {
    std::string QuestName;
    std::string QuestDescription;
    std::string QuestReward;
    // Already a string: the card shows it as given, so the caller does any formatting of the
    // number.
    std::string QuestRewardValue;
    std::string QuestIcon;
    // Runs on each tap of the accept button; the card neither closes itself nor changes a quest,
    // so both are up to this callback. It may be empty.
    std::function<void()> OnAccept;
    std::function<void()> OnDecline;
};
class AskNewQuestItemView : public FMVP::FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::Text> txtQuestName;
    Platform::Handle<Platform::Text> txtQuestDescription;
    Platform::Handle<Platform::Text> txtQuestReward;
    Platform::Handle<Platform::Text> txtQuestRewardValue;
    Platform::Handle<Platform::Button> btnAccept;
    Platform::Handle<Platform::Button> btnDecline;
    Platform::Handle<Platform::Image> imgQuestIcon;
    Platform::Handle<Platform::Image> imgRewardIcon;

protected:
    void DeclareFields(FMVP::ViewFields& f) override {
        f("txtQuestName", txtQuestName)("txtQuestDescription", txtQuestDescription)(
            "txtQuestReward", txtQuestReward)("txtQuestRewardValue", txtQuestRewardValue)(
            "btnAccept", btnAccept)("btnDecline", btnDecline)("imgQuestIcon", imgQuestIcon)(
            "imgRewardIcon", imgRewardIcon);
    }
};
// Holds no model or alive flag: the texts are set during the bind and the button listeners own
// copies of the two callbacks.
class AskNewQuestItemPresenter
    : public FMVP::FeatureBaseItemPresenterTemplate<AskNewQuestItemView, AskNewQuestItemModel> {
public:
    using FeatureBaseItemPresenterTemplate::FeatureBaseItemPresenterTemplate;
    void BindData(AskNewQuestItemModel model) override;
};

// An empty marker component of the module's list layouts.
class QuestListItemView : public Platform::Component {};

}  // namespace QuestModule::Screens
