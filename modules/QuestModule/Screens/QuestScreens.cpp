/*
 * Fills the quest views from the journal, turns button taps into calls on the quest manager or the
 * screen manager, and registers the adapters, views and popup presenters. The panel builds a card
 * model and hands it to its list adapter; the reward popup does the same with rows, and a row's
 * claim leads through the quest manager to the claim popup, which grants the rewards while it
 * binds. A button callback that uses its presenter holds a copy of the presenter's alive flag and
 * tests it first, because a button may fire after the presenter is gone. Coroutines that use their
 * presenter after a wait make the same test. The panel has no such flag and unsubscribes from its
 * signal instead.
 */
#include "modules/QuestModule/Screens/QuestScreens.h"

#include <algorithm>
#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"

namespace QuestModule::Screens {

namespace {
// Replaces a button's listeners with one action.
void Wire(Platform::Button* button, std::function<void()> action) {
    // A null button is skipped, so a layout without it still gets the rest of its bind.
    if (!button) return;
    // A presenter can be bound again to the same view. Without this step the second bind would add
    // a second listener and one tap would run the action twice.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener(std::move(action));
}
void SetText(Platform::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
void SetActive(Platform::Component* component, bool active) {
    // Switches the whole game object, so other components on that object go on and off with this
    // one.
    if (component) component->GetGameObject()->SetActive(active);
}
}  // namespace

// Null counters are left out of both numbers. Counters at 3 of 3 and 1 of 5 plus a null one give
// done 1 and total 2; a task without counters gives 0 and 0.
TaskCounters CountTask(const Data::TaskLog& task) {
    TaskCounters counters;
    for (const auto& counter : task.Progress) {
        if (!counter) continue;
        ++counters.total;
        // A counter past its target, such as 7 of 5, still adds just one to done.
        if (counter->CurrentValue >= counter->RequiredValue) ++counters.done;
    }
    counters.done = std::min(counters.done, counters.total);
    return counters;
}

// Two passes, so a running task wins wherever it stands: Completed, Completed, InProgress gives
// the third task, while Completed, Completed, NotStarted gives the second. When every task is
// NotStarted or Rewarded the answer is null, which callers must check.
std::shared_ptr<Data::TaskLog> ShownTask(const Data::QuestLog& quest) {
    for (const auto& task : quest.TaskProgress)
        if (task && task->TaskStatus == QuestStatus::InProgress) return task;
    for (auto it = quest.TaskProgress.rbegin(); it != quest.TaskProgress.rend(); ++it)
        if (*it && (*it)->TaskStatus == QuestStatus::Completed) return *it;
    return nullptr;
}

std::string TaskDescription(const Data::TaskLog& task) {
    return task.TaskRecord ? task.TaskRecord->Description : std::string();
}

void NotificationBagItemPresenter::BindData(NotificationBagItemModel model) {
    FeatureBaseItemPresenterTemplate::BindData(model);
    // Set both ways, so a badge bound again does not keep the notice of the quest it showed
    // before.
    if (auto* view = View(); view && view->objIcon) view->objIcon->SetActive(model.HasNotice);
}

void QuestItemPresenter::BindData(QuestItemModel model) {
    // The base gets its copy before the move on the next line; in the other order it would receive
    // an emptied model.
    FeatureBaseItemPresenterTemplate::BindData(model);
    model_ = std::move(model);
    QuestItemView* view = View();
    if (!view) return;
    // Either sign is enough for the empty card: the flag, or a missing quest. The code below may
    // use QuestLog only when this is true.
    const bool hasQuest = !model_.IsNoQuest && model_.QuestLog;

    // Made on the first bind that has a view and kept for later ones; only its view and model are
    // set anew each time.
    if (!badge_) badge_ = container_->Instantiate<NotificationBagItemPresenter>();
    if (auto* badgeView = view->notificationBagItemView.Get()) badge_->SetView(badgeView);
    badge_->BindData({hasQuest && model_.QuestLog->QuestStatus == QuestStatus::Completed});

    // The callback reads model_ when the button is tapped, so it passes on the model bound last.
    // The flag is captured by value and stays readable after the presenter is destroyed.
    Wire(view->btnShowAllQuest.Get(), [this, alive = alive_] {
        if (*alive && model_.ShowAllQuest) model_.ShowAllQuest(model_);
    });
    Wire(view->btnSearch.Get(), [this, alive = alive_] {
        if (*alive && model_.OnSearch) model_.OnSearch(model_);
    });

    // The buttons are wired before this early return, so the quest list can also be opened from a
    // card without a quest.
    if (!hasQuest) {
        SetText(view->txtDescription.Get(), "No Quest");
        SetText(view->txtProgress.Get(), "");
        SetActive(view->imgTarget.Get(), false);
        return;
    }
    SetActive(view->imgTarget.Get(), true);
    auto task = ShownTask(*model_.QuestLog);
    if (!task) return;
    SetText(view->txtDescription.Get(), TaskDescription(*task));
    const TaskCounters counters = CountTask(*task);
    // These are numbers of counters, not amounts: with three counters, two of them at their
    // targets, the text is "2/3" and the fill about 0.67.
    SetText(view->txtProgress.Get(),
            std::to_string(counters.done) + "/" + std::to_string(counters.total));
    // The test of total keeps a task without counters from dividing by zero; its bar is empty.
    if (auto* fill = view->imgProgress.Get())
        fill->SetFillAmount(counters.total > 0 ? float(counters.done) / float(counters.total)
                                               : 0.0f);
}

// The subscription captures this without an alive flag, so it has to end here if Dispose was not
// called before.
QuestManagerItemPresenter::~QuestManagerItemPresenter() {
    if (subscribed_ && SignalBus) SignalBus->TryUnsubscribe(refresh_);
}

void QuestManagerItemPresenter::BindData() {
    FeatureBaseItemPresenterTemplate::BindData();
    // Drops the subscription of an earlier bind, which would otherwise stay on the bus and refresh
    // the panel twice for one signal.
    if (subscribed_) SignalBus->TryUnsubscribe(refresh_);
    refresh_ = SignalBus->Subscribe<Signals::RefreshQuestViewSignal>([this] { Refresh(); });
    subscribed_ = true;
    Refresh();
}

void QuestManagerItemPresenter::Dispose() {
    if (subscribed_) SignalBus->TryUnsubscribe(refresh_);
    // Keeps the destructor from unsubscribing the same token again, and lets a later BindData
    // subscribe afresh.
    subscribed_ = false;
    FeatureBaseItemPresenterTemplate::Dispose();
}

// Rebuilds the panel from the journal's present state, both on bind and on each signal. The list
// holds exactly one card, with or without a main quest.
void QuestManagerItemPresenter::Refresh() {
    cards_.clear();
    QuestItemModel card;
    card.QuestLog = questManager_->GetCurrentMainQuest();
    card.IsNoQuest = !card.QuestLog;
    // The card's callback captures this local copy and not the panel, so it works on its own if
    // the card outlives the panel.
    auto screens = screenManager_;
    card.ShowAllQuest = [screens](const QuestItemModel&) {
        if (screens) screens->OpenScreen<QuestRewardPopupPresenter>().Forget();
    };
    card.OnSearch = [](const QuestItemModel&) {};
    cards_.push_back(card);

    QuestManagerItemView* view = View();
    // The cards are already built here, so Cards() is up to date even while no view is set.
    if (!view) return;
    if (auto* adapter = view->questManagerItemAdapter.Get())
        adapter->InitItemAdapter(cards_, *container_).Forget();
    if (auto* text = view->txtSideQuestDes.Get()) {
        // Cleared first, so the text of a side quest that is no longer running does not stay on
        // screen.
        text->SetText("");
        for (const auto& quest : questManager_->GetAllQuestsType(QuestProviderType::Side)) {
            if (!quest || quest->QuestStatus != QuestStatus::InProgress) continue;
            for (const auto& task : quest->TaskProgress) {
                // The first task not yet Rewarded is shown, even a finished one: Rewarded,
                // Completed, InProgress shows the second.
                if (task && task->TaskStatus != QuestStatus::Rewarded) {
                    text->SetText(TaskDescription(*task));
                    break;
                }
            }
            // Only the first side quest in progress is looked at. If all its tasks are Rewarded
            // the text stays empty and no other side quest is tried.
            break;
        }
    }
}

void QuestRewardItemPresenter::BindData(QuestRewardItemModel model) {
    FeatureBaseItemPresenterTemplate::BindData(model);
    model_ = std::move(model);
    QuestRewardItemView* view = View();
    if (!view || !model_.QuestLog) return;
    const auto& quest = *model_.QuestLog;
    // A Rewarded quest keeps its row but loses the button, so the row offers no second claim.
    SetActive(view->btnClaim.Get(), quest.QuestStatus == QuestStatus::Completed);
    // The row is described by its quest's last task, taken from the table row. back() needs a list
    // that is not empty, hence the order of the tests.
    if (quest.QuestRecord && !quest.QuestRecord->Tasks.empty() && quest.QuestRecord->Tasks.back())
        SetText(view->txtDes.Get(), quest.QuestRecord->Tasks.back()->Description);
    Wire(view->btnClaim.Get(), [this, alive = alive_] {
        if (*alive) OnClaim();
    });
}

void QuestRewardItemPresenter::OnClaim() {
    // The refresh may rebuild the list and drop this presenter: hold what it needs.
    auto model = model_;
    // With both flags false this claims the rewards of every completed task and then the quest's
    // own. It does not wait for the popup, so the refresh below follows at once.
    questManager_->ShowPopupClaimReward(model.QuestLog, false, false);
    if (model.OnRefresh) model.OnRefresh(model);
}

void QuestRewardPopupPresenter::OnViewReady() {
    FeatureBasePopupPresenterTemplate::OnViewReady();
    if (auto* view = View())
        Wire(view->btnClose.Get(), [this, alive = alive_] {
            if (*alive) CloseView();
        });
}

// Builds one row per finished main quest and fills the list. BindData waits for it; a row's
// refresh starts it and lets it run. Nothing of the presenter is used after the wait, so no alive
// test follows it.
Platform::Task<> QuestRewardPopupPresenter::RefreshList() {
    rows_.clear();
    auto alive = alive_;
    for (const auto& quest : questManager_->GetAllQuestsType(QuestProviderType::Main)) {
        if (!quest || (quest->QuestStatus != QuestStatus::Completed &&
                       quest->QuestStatus != QuestStatus::Rewarded))
            continue;
        QuestRewardItemModel row;
        row.QuestLog = quest;
        // Rows can outlive the popup in the adapter or in a claim under way, so the callback tests
        // the flag before it starts a new fill.
        row.OnRefresh = [this, alive](const QuestRewardItemModel&) {
            if (*alive) RefreshList().Forget();
        };
        rows_.push_back(std::move(row));
    }
    QuestRewardPopupView* view = View();
    auto* adapter = view ? view->questListRewardAdapter.Get() : nullptr;
    if (!adapter) co_return;
    auto fill = adapter->InitItemAdapter(rows_, *container_);
    co_await fill;
}

Platform::Task<> QuestRewardPopupPresenter::BindData() {
    auto alive = alive_;
    auto list = RefreshList();
    co_await list;
    // The popup may have been destroyed while the list was filling. The view is fetched only after
    // this test.
    if (!*alive) co_return;
    QuestRewardPopupView* view = View();
    if (!view) co_return;
    auto current = questManager_->GetCurrentMainQuest();
    if (!current) {
        SetText(view->txtCurrentMainQuest.Get(), "No Quest");
        co_return;
    }
    auto task = questManager_->GetCurrentTaskProgress(current->QuestId, current->ProviderId);
    // Between tasks none may be current; the last Completed one is then shown, the same fallback
    // that ShownTask uses.
    if (!task) {
        for (auto it = current->TaskProgress.rbegin(); it != current->TaskProgress.rend(); ++it)
            if (*it && (*it)->TaskStatus == QuestStatus::Completed) {
                task = *it;
                break;
            }
    }
    if (!task) co_return;
    // Whole tasks are counted here, not a task's counters: two Completed, one InProgress and one
    // NotStarted read "2 / 4".
    const auto completed =
        std::count_if(current->TaskProgress.begin(), current->TaskProgress.end(),
                      [](const auto& t) { return t && t->TaskStatus == QuestStatus::Completed; });
    SetText(view->txtCurrentMainQuest.Get(), TaskDescription(*task));
    SetText(view->txtCurrenProgressMainQuest.Get(),
            std::to_string(completed) + " / " + std::to_string(current->TaskProgress.size()));
}

void ClaimRewardItemPresenter::BindData(ClaimRewardItemModel model) {
    FeatureBaseItemPresenterTemplate::BindData(model);
    model_ = std::move(model);
    QuestClaimRewardItemView* view = View();
    if (!view || !model_.Asset) return;
    // The icon loads on its own, so the value and the button do not wait for the sprite.
    LoadIcon(model_.Asset->GetRewardId()).Forget();
    SetText(view->assetValue.Get(), std::to_string(model_.Asset->GetRewardValue()));
    Wire(view->btnShowInfo.Get(), [this, alive = alive_] {
        if (*alive && model_.OnShowInfo) model_.OnShowInfo(model_);
    });
}

// The key is taken by value because the coroutine may go on after the caller's string is gone.
Platform::Task<> ClaimRewardItemPresenter::LoadIcon(std::string key) {
    auto alive = alive_;
    QuestClaimRewardItemView* view = View();
    // The handle is copied before the wait and resolved after it, so the view itself is not
    // touched once the sprite arrives.
    Platform::Handle<Platform::Image> icon =
        view ? view->assetIcon : Platform::Handle<Platform::Image>();
    if (!loadImageHelper_ || !icon) co_return;
    auto load = loadImageHelper_->LoadLocalSprite(std::move(key));
    auto sprite = co_await load;
    if (!*alive) co_return;
    if (auto* image = icon.Get()) image->SetSprite(sprite);
}

void ClaimRewardPopupPresenter::OnViewReady() {
    FeatureBasePopupScreenPresenterTemplate::OnViewReady();
    // The button only closes the popup; the rewards were granted when it was bound.
    if (auto* view = View())
        Wire(view->btnClaim.Get(), [this, alive = alive_] {
            if (*alive) CloseView();
        });
}

Platform::Task<> ClaimRewardPopupPresenter::BindData(ClaimRewardPopupModel model) {
    std::vector<ClaimRewardItemModel> tiles;
    for (const auto& reward : model.RewardResult) {
        ClaimRewardItemModel tile;
        // Tile and model share the same reward record, so moving the tiles into the adapter leaves
        // the model's list whole for the grant below.
        tile.Asset = reward;
        tile.OnShowInfo = [this, alive = alive_](const ClaimRewardItemModel& item) {
            if (*alive) OnShowInfo(item);
        };
        tiles.push_back(std::move(tile));
    }
    QuestClaimRewardPopupView* view = View();
    if (auto* adapter = view ? view->claimRewardAdapter.Get() : nullptr)
        adapter->InitItemAdapter(std::move(tiles), *container_).Forget();
    // Paid as the popup opens, whatever the player taps afterwards.
    if (rewardHandler_)
        rewardHandler_->AddRewards(model.RewardResult, nullptr);
    else
        Platform::Console::Error("Claim reward: no reward handler is bound; rewards not granted");
    // The grant has already run when the caller gets this finished task; the tiles may still be
    // loading.
    return Platform::Task<>::CompletedTask();
}

void ClaimRewardPopupPresenter::OnShowInfo(const ClaimRewardItemModel&) {
    Platform::Console::Error("ToDo fill data for AssetInfoPopupModel");
}

void AskNewQuestItemPresenter::BindData(AskNewQuestItemModel model) {
    FeatureBaseItemPresenterTemplate::BindData(model);
    AskNewQuestItemView* view = View();
    if (!view) return;
    // The listeners hold copies of the callbacks and nothing of the presenter, so they need no
    // alive flag. An empty callback makes its button do nothing.
    auto accept = model.OnAccept;
    auto decline = model.OnDecline;
    Wire(view->btnAccept.Get(), [accept] {
        if (accept) accept();
    });
    Wire(view->btnDecline.Get(), [decline] {
        if (decline) decline();
    });
    SetText(view->txtQuestName.Get(), model.QuestName);
    SetText(view->txtQuestDescription.Get(), model.QuestDescription);
    SetText(view->txtQuestReward.Get(), model.QuestReward);
    SetText(view->txtQuestRewardValue.Get(), model.QuestRewardValue);
}

// The adapter is registered twice under one short name: as a component with its list base, and for
// prefab references. A rename has to change both.
void QuestManagerItemAdapter::Register(Platform::Registry& registry) {
    registry
        .Add<QuestManagerItemAdapter>("QuestManagerItemAdapter",
                                      "QuestModule.Screens.QuestManagerItemAdapter")
        .Base<Platform::RecyclingListView>();
    Platform::PrefabReferences::Register<QuestManagerItemAdapter>("QuestManagerItemAdapter");
}
void QuestListRewardAdapter::Register(Platform::Registry& registry) {
    registry
        .Add<QuestListRewardAdapter>("QuestListRewardAdapter",
                                     "QuestModule.Screens.QuestListRewardAdapter")
        .Base<Platform::RecyclingListView>();
    Platform::PrefabReferences::Register<QuestListRewardAdapter>("QuestListRewardAdapter");
}
void ClaimRewardAdapter::Register(Platform::Registry& registry) {
    // This adapter has the grid view as its base, unlike the two list adapters above.
    registry.Add<ClaimRewardAdapter>("ClaimRewardAdapter", "QuestModule.Screens.ClaimRewardAdapter")
        .Base<Platform::RecyclingGridView>();
    Platform::PrefabReferences::Register<ClaimRewardAdapter>("ClaimRewardAdapter");
}

RP_REGISTER_CLASS(Modules, QuestManagerItemAdapter)
RP_REGISTER_CLASS(Modules, QuestListRewardAdapter)
RP_REGISTER_CLASS(Modules, ClaimRewardAdapter)

}  // namespace QuestModule::Screens

namespace {
namespace S = QuestModule::Screens;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;

// The full name is put together from the short one: "QuestItemView" becomes
// "QuestModule.Screens.QuestItemView".
template <class V>
void AddItemView(Platform::Registry& registry, const std::string& name) {
    registry.Add<V>(name, "QuestModule.Screens." + name).template Base<Platform::Component>();
}
template <class V>
void AddPopupView(Platform::Registry& registry, const std::string& name) {
    auto view = registry.Add<V>(name, "QuestModule.Screens." + name);
    view.template Base<Platform::Component>();
    // Adds the fields of the popup base to the same registry entry, which is why the entry is kept
    // in a variable.
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

// Pairs a name with the function that registers its type. Nothing checks that the two belong
// together, so a new row must name the same view twice.
struct ViewEntry {
    const char* name;
    void (*add)(Platform::Registry&, const std::string&);
};
// The quest screens' views: components that declare no fields beyond the popup base's.
constexpr ViewEntry kViews[] = {
    {"NotificationBagItemView", &AddItemView<S::NotificationBagItemView>},
    {"QuestItemView", &AddItemView<S::QuestItemView>},
    {"QuestManagerItemView", &AddItemView<S::QuestManagerItemView>},
    {"QuestRewardItemView", &AddItemView<S::QuestRewardItemView>},
    {"QuestClaimRewardItemView", &AddItemView<S::QuestClaimRewardItemView>},
    {"AskNewQuestItemView", &AddItemView<S::AskNewQuestItemView>},
    {"QuestListItemView", &AddItemView<S::QuestListItemView>},
    {"QuestRewardPopupView", &AddPopupView<S::QuestRewardPopupView>},
    {"QuestClaimRewardPopupView", &AddPopupView<S::QuestClaimRewardPopupView>},
};
}  // namespace

RP_REGISTRATION(Modules, QuestScreenViews) {
    for (const ViewEntry& entry : kViews) entry.add(registry, entry.name);
}
RP_REGISTRATION(Modules, QuestRewardPopupPresenter) {
    // The first argument is the view's name as it stands in the table above; keep the two strings
    // equal.
    registry
        .Add<S::QuestRewardPopupPresenter>("QuestRewardPopupPresenter",
                                           "QuestModule.Screens.QuestRewardPopupPresenter")
        .Meta(P::PopupInfoAttribute("QuestRewardPopupView", false, true, false));
}
RP_REGISTRATION(Modules, ClaimRewardPopupPresenter) {
    registry
        .Add<S::ClaimRewardPopupPresenter>("ClaimRewardPopupPresenter",
                                           "QuestModule.Screens.ClaimRewardPopupPresenter")
        .Meta(P::PopupInfoAttribute("QuestClaimRewardPopupView", false, true, false));
}
