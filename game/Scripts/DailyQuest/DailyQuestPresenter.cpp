/*
 * Runs the daily quest popup and its quest slots. The popup's BindData resets quests on a new day,
 * starts them, builds one slot model per quest row, fills the grid and then refreshes. Slot
 * presenters follow quest updates and, when claimed, fire OnQuestRewardClaimSignal, which the
 * popup answers with Refresh. Popup and slots share the slot models, so a status written by one is
 * seen by the other. Signal handlers capture a bare this and depend on being unsubscribed, while
 * button callbacks and code after an await check the shared alive_ flag.
 */
#include "game/Scripts/DailyQuest/DailyQuestPresenter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/UI/ClaimRewardPopup.h"
#include "game/Scripts/Signal/DailyQuestSignals.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::DailyQuest {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;

namespace {
// Progress is a quotient that may have passed through float, so full is tested with a small
// tolerance and not with ==.
bool IsOne(double x) {
    return std::fabs(x - 1.0) <= 1e-6;
}
void SetText(Platform::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
// Tweens the x scale of `t` to `x` over 0.1 s, replacing the previous tween.
void TweenScaleX(Platform::Tween& tween, Platform::Transform* t, float x) {
    // The old tween is killed even when t is null; otherwise two tweens could write the same scale
    // at once.
    if (tween.IsActive()) tween.Kill();
    if (t) tween = Platform::Tweens::ScaleX(Platform::CurrentTweens(), t, x, 0.1f);
}
// Splits at commas and drops empty pieces, so "a,,b" gives a and b, and an empty id gives an empty
// list. Spaces are kept as part of a piece.
std::vector<std::string> SplitPaths(const std::string& id) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= id.size()) {
        size_t comma = id.find(',', start);
        if (comma == std::string::npos) comma = id.size();
        if (comma > start) out.push_back(id.substr(start, comma - start));
        // After the last piece comma equals id.size(), so start becomes size + 1 and the loop
        // ends.
        start = comma + 1;
    }
    return out;
}
}  // namespace

std::string ProgressText(double done, int total) {
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double, so 2.0 of 5 becomes "2
    // / 5" with no decimals. It adds no terminating zero, which is why the length comes from
    // result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, done);
    std::string number(buffer, result.ptr);
    return number + " / " + std::to_string(total);
}

namespace DailyQuestAdapter {

DailyQuestPresenter::~DailyQuestPresenter() {
    *alive_ = false;
    // The update handler holds a bare this, so it has to leave the bus before the object is gone.
    // After Dispose the flag is already false and nothing is removed twice.
    if (subscribed_) SignalBus->TryUnsubscribe(update_);
}

void DailyQuestPresenter::BindData(SlotModelPtr slot) {
    BaseItemPresenterTemplate::BindData(slot);
    model = std::move(slot);
    DailyQuestSlotView* view = View();
    if (!view || !model) return;
    // A presenter can be bound again to another slot; dropping the previous subscription first
    // keeps it from handling one signal twice.
    if (subscribed_) SignalBus->TryUnsubscribe(update_);
    update_ = SignalBus->Subscribe<Signal::OnQuestUpdateSignal>([this] { OnQuestUpdate(); });
    subscribed_ = true;

    SetText(view->titleText.Get(),
            model->Describable ? model->Describable->GetDescription() : std::string());
    SetText(view->dayText.Get(), std::to_string(model->Index));
    if (auto* lock = view->lockLayer.Get()) lock->GetGameObject()->SetActive(false);
    if (auto* button = view->featureButtonView.Get()) {
        auto record = std::make_shared<FeatureButtonModel>();
        record->ButtonStatus = ButtonStatus::On;
        record->ButtonName = "Claim_reward_" + std::to_string(model->Index);
        // The button may outlive this presenter, so the callback carries its own reference to the
        // flag and tests it before using this.
        button->InitButtonEvent(
            [this, alive = alive_](const auto&) {
                if (*alive) OnClaim();
            },
            std::move(record));
    }
    // Must come before the switch: it can turn IsLocked into IsUnlocked when progress is already
    // full, and the switch then draws the button for the new status.
    OnQuestUpdate();
    switch (model->Status) {
        case DailyQuestStatus::IsUnlocked:
            ShowButton(view->notClaimedImage, 0.5f);
            break;
        case DailyQuestStatus::IsLocked:
            ShowButton(view->notOpenYetImage, 0);
            break;
        case DailyQuestStatus::Claimed:
            ShowButton(view->completeImage, 0);
            break;
    }
}

void DailyQuestPresenter::Dispose() {
    if (subscribed_) SignalBus->TryUnsubscribe(update_);
    subscribed_ = false;
    BaseItemPresenterTemplate::Dispose();
}

// Sets the button's sprite and the strength of its shine; 0.5 is used for a claimable slot and 0
// for the others. An empty sprite key leaves the current picture in place.
void DailyQuestPresenter::ShowButton(const std::string& sprite, float shine) {
    DailyQuestSlotView* view = View();
    auto* image = view ? view->buttonImage.Get() : nullptr;
    if (!image) return;
    if (!sprite.empty()) image->SetSpriteKey(sprite);
    // The shine value goes on a copy because the image's material may be shared with other images,
    // which would otherwise change too. Without a material a default one is made.
    auto material = image->GetMaterial()
                        ? std::make_shared<Platform::Material>(*image->GetMaterial())
                        : std::make_shared<Platform::Material>();
    material->SetFloat(ShineFrequency, shine);
    image->SetMaterial(std::move(material));
}

// Adds up all counters of the quest and divides the sums, so large counters weigh more: 3 of 10
// and 5 of 5 give 8 / 15, about 0.53. The clamp applies to the total, so an overfilled counter can
// make up for another one.
float DailyQuestPresenter::Progress() const {
    if (!model || !model->QuestRewardable) return 0;
    auto quest = questManager_->GetQuest(model->QuestRewardable->GetId(), "");
    if (!quest) return 0;
    double current = 0;
    double required = 0;
    for (const auto& task : quest->TaskProgress) {
        if (!task) continue;
        for (const auto& counter : task->Progress) {
            if (!counter) continue;
            current += counter->CurrentValue;
            required += counter->RequiredValue;
        }
    }
    // A quest with no counters or no required amount counts as 0, which also avoids dividing by
    // zero.
    if (required <= 0) return 0;
    return static_cast<float>(std::clamp(current / required, 0.0, 1.0));
}

void DailyQuestPresenter::OnQuestUpdate() {
    DailyQuestSlotView* view = View();
    if (!view || !model) return;
    const float p = Progress();
    // The percentage is cut, not rounded: 2 of 3 shows 66%.
    SetText(view->progressText.Get(), std::to_string(static_cast<int>(p * 100)) + "%");
    if (auto* bar = view->progressBar.Get()) TweenScaleX(bar_, bar->GetTransform(), p);
    // Only a locked slot moves on here, so a later update cannot turn a claimed slot back into a
    // claimable one.
    if (IsOne(p) && model->Status == DailyQuestStatus::IsLocked) {
        ShowButton(view->notClaimedImage, 0.5f);
        model->Status = DailyQuestStatus::IsUnlocked;
    }
}

void DailyQuestPresenter::OnClaim() {
    // Clicks on a locked or already claimed slot end here.
    if (!model || model->Status != DailyQuestStatus::IsUnlocked) return;
    auto rewardable = model->QuestRewardable;
    // The model holds the quest as IQuestRewardable, and IRewardable is a separate base of the
    // same object, so a dynamic_cast is needed to cross over. A quest without that interface gives
    // an empty list.
    auto* rewards = dynamic_cast<IRewardable*>(rewardable.get());
    RewardList all = rewards ? rewards->GetRewards() : RewardList{};
    const std::string id = rewardable ? rewardable->GetId() : std::string();
    // The manager is asked once per listed reward, and a call that returns nothing adds nothing.
    // With an empty list it is not asked at all.
    for (size_t i = 0; i < all.size(); ++i) {
        auto claimed = questManager_->GetQuestReward("", id);
        if (rewardHandler_ && !claimed.empty()) rewardHandler_->AddRewards(claimed, nullptr);
    }
    // The claim may refresh the popup, which rebinds this slot: hold what is needed.
    auto slot = model;
    // The popup's handler sets slot statuses from the journal again, so Claimed is written after
    // this call to keep a refresh running inside it from having the last word.
    SignalBus->Fire(Signal::OnQuestRewardClaimSignal{all});
    slot->Status = DailyQuestStatus::Claimed;
    // If the refresh bound this presenter to another slot, the claimed picture must not be drawn
    // over that one.
    if (*alive_ && model == slot) ShowButton(View() ? View()->completeImage : "", 0);
}

}  // namespace DailyQuestAdapter

// The container is kept as a plain pointer and must outlive the popup. The play timer is resolved
// with TryResolve and may be missing, which StartQuests allows for.
DailyQuestPresenter::DailyQuestPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector, Platform::DiContainer& container,
    std::shared_ptr<UserData::GameProgressDataController> progress,
    std::shared_ptr<QuestModule::Blueprints::MainQuestBlueprint> mainQuests,
    std::shared_ptr<TimeMarker::TimeMarkService> timeMarks,
    std::shared_ptr<QuestModule::QuestProviderServices> providers,
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skins,
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler,
    std::shared_ptr<Inventory> inventory)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector)),
      container_(&container),
      progress_(std::move(progress)),
      mainQuests_(std::move(mainQuests)),
      timeMarks_(std::move(timeMarks)),
      providers_(std::move(providers)),
      questManager_(std::move(questManager)),
      skins_(std::move(skins)),
      rewardHandler_(std::move(rewardHandler)),
      inventory_(std::move(inventory)),
      playTimer_(container.TryResolve<Installer::PlayTimer>()) {}

DailyQuestPresenter::~DailyQuestPresenter() {
    *alive_ = false;
    Unsubscribe();
}

// Can be called repeatedly: BindData, Dispose and the destructor all use it, and the flag makes
// extra calls do nothing.
void DailyQuestPresenter::Unsubscribe() {
    if (subscribed_) SignalBus()->TryUnsubscribe(claimed_);
    subscribed_ = false;
}

void DailyQuestPresenter::Dispose() {
    Unsubscribe();
    BasePopupPresenterTemplate::Dispose();
}

void DailyQuestPresenter::ResetQuests() {
    // Quests without a journal entry are passed over, as there is no progress to reset.
    for (const auto& [id, row] : *mainQuests_)
        if (row && questManager_->QuestJournal().Quests.contains(row->Id))
            questManager_->ResetQuest(row->Id, "");
}

Platform::Task<> DailyQuestPresenter::StartQuests() {
    for (const auto& [id, row] : *mainQuests_)
        if (row) providers_->StartQuest(QuestModule::QuestProviderType::Main, row->Id, "");
    // Bus and timer are copied into the coroutine before the await, because the popup may be
    // destroyed while it waits. Nothing after the await touches a member.
    auto bus = SignalBus();
    auto timer = playTimer_;
    auto span = timeMarks_->GetOrCreateTimeSpan(Gameplay::GameConstants::GameTimer);
    auto counter = co_await span;
    // Without a timer or counter the signal is still fired, with 0 minutes.
    const int minutes = timer && counter ? timer->TakeUncountedMinutes(counter->Value()) : 0;
    bus->Fire(QuestModule::Signals::TrackingQuestSignal("play_minutes", "", minutes));
}

void DailyQuestPresenter::ShowWeeklyReward() {
    using Status = Vesperin::Scripts::Models::FeatureItemData::Status;
    using Unlock = Vesperin::Scripts::Models::FeatureItemData::UnlockType;
    // A locked item is preferred so that the prize is something new; an owned one is the fallback.
    // With neither, the stored weekly reward and the skeleton stay as they were.
    auto item = inventory_->GetFirstItem(std::string("DailyReward"), Unlock::All, nullptr,
                                         {Status::Locked});
    if (!item)
        item = inventory_->GetFirstItem(std::string("DailyReward"), Unlock::All, nullptr,
                                        {Status::Owned});
    if (!item) return;
    const std::string id = item->ItemBlueprintRecord ? item->ItemBlueprintRecord->Id : item->Id;
    // Stored before the view is looked at, so the reward is recorded even when there is no
    // skeleton to show it on.
    progress_->SetWeeklyReward(id);
    DailyQuestView* view = View();
    auto* skeleton = view ? view->weeklyReward.Get() : nullptr;
    if (!skeleton || !skins_) return;
    // The item id doubles as a comma-separated list of skin paths. "body/a,hat/b" gives those two
    // plus the fixed face; all three are set up and body/a is then taken off again.
    auto paths = SplitPaths(id);
    paths.push_back("face/face10");
    skins_->RemoveAllSkin(skeleton);
    skins_->SetupSkins(skeleton, paths);
    for (const auto& path : paths)
        if (path.rfind("body", 0) == 0) skins_->RemoveSkinByPath(skeleton, path);
}

Platform::Task<> DailyQuestPresenter::BindData() {
    // This copy lives in the coroutine, so it can still be read after an await when the popup
    // itself is gone.
    auto alive = alive_;
    Unsubscribe();
    claimed_ = SignalBus()->Subscribe<Signal::OnQuestRewardClaimSignal>([this] { Refresh(); });
    subscribed_ = true;

    // Resetting comes before StartQuests so that the day's quests start from a clean state. The
    // time mark is moved in the same step, so that another bind on the same day keeps the progress
    // made since.
    if (timeMarks_->IsNewDay(DailyQuestTimeMarkKey)) {
        ResetQuests();
        timeMarks_->UpdateTimeMark(DailyQuestTimeMarkKey,
                                   Tovarin::Scripts::Utilities::Extension::DateTime::Now());
        dailyQuestCount(0);
    }
    auto start = StartQuests();
    co_await start;
    // No member may be used after an await until this check has passed.
    if (!*alive) co_return;

    ShowWeeklyReward();

    slots_.clear();
    int index = 1;
    for (const auto& [id, row] : *mainQuests_) {
        // Null rows are skipped before index++, so the displayed numbers run from 1 without gaps.
        if (!row) continue;
        auto dto = QuestExtension::ToDTO(row);
        auto slot = std::make_shared<DailyQuestSlotModel>();
        // One DTO serves all three roles; the slot sees it through separate interfaces.
        slot->QuestRewardable = dto;
        slot->IconProvider = dto;
        slot->Describable = dto;
        slot->Index = index++;
        // Read after the reset and start above, so the status reflects today's journal.
        slot->Status = SlotStatusOf(questManager_->GetQuest(row->Id, ""));
        slots_.push_back(std::move(slot));
    }
    DailyQuestView* view = View();
    if (auto* grid = view ? view->dailyQuestAdapter.Get() : nullptr) {
        auto fill = grid->InitItemAdapter(slots_, *container_);
        co_await fill;
    }
    if (!*alive) co_return;
    Refresh();

    // Fetched again because the view may have gone while the grid was being filled.
    view = View();
    if (!view) co_return;
    // Gives a button its own model and a callback that passes the popup to action as its first
    // argument, once the alive flag has been checked. A missing button is skipped.
    auto wire = [this, view](Vesperin::Scripts::MVP::FeatureButtonView* button,
                             const std::string& name, auto action) {
        if (!button) return;
        auto record = std::make_shared<FeatureButtonModel>();
        record->ButtonStatus = ButtonStatus::On;
        record->ScreenViewName = view->GetGameObject()->Name();
        record->ScreenPresenter = Self();
        record->ButtonName = name;
        button->InitButtonEvent(
            [this, action, alive = alive_](const std::shared_ptr<FeatureButtonModel>& clicked) {
                if (*alive) action(this, clicked);
            },
            std::move(record));
    };
    wire(view->backButton.Get(), "back_button",
         [](DailyQuestPresenter* self, const auto&) { self->CloseView(); });
    wire(view->claimButton.Get(), "claim_button",
         [](DailyQuestPresenter* self, const auto& record) { self->OnButtonClaimClick(record); });
    // Hidden after the refresh, whatever it showed.
    if (auto* claim = view->claimButton.Get()) claim->GetGameObject()->SetActive(false);
}

void DailyQuestPresenter::Refresh() {
    DailyQuestView* view = View();
    const int rows = static_cast<int>(mainQuests_->size());
    double x = rows > 0 ? static_cast<double>(dailyQuestCount()) / rows : 0.0;
    x = std::clamp(x, 0.0, 1.0);
    if (view) {
        SetText(view->progressText.Get(), ProgressText(rows * x, rows));
        if (auto* image = view->progressImage.Get())
            TweenScaleX(bar_, image->GetTransform(), static_cast<float>(x));
        // Bar and claim button exclude each other: the bar is shown until the count is full, then
        // the button takes its place.
        const bool full = IsOne(x);
        if (auto* bar = view->progressBar.Get()) bar->SetActive(!full);
        if (auto* claim = view->claimButton.Get()) claim->GetGameObject()->SetActive(full);
    }
    // Runs even without a view, so the shared models agree with the journal before the grid draws
    // them.
    for (const auto& slot : slots_) {
        auto id = slot->QuestRewardable ? slot->QuestRewardable->GetId() : std::string();
        slot->Status = SlotStatusOf(questManager_->GetQuest(id, ""));
    }
    if (auto* grid = view ? view->dailyQuestAdapter.Get() : nullptr) {
        // A refresh can arrive while the grid is working out its visible items; forcing an update
        // then would re-enter that work.
        if (!grid->IsComputingVisibility()) grid->ForceUpdateFullVisibleItems();
    }
}

void DailyQuestPresenter::OnButtonClaimClick(const std::shared_ptr<FeatureButtonModel>& record) {
    if (!record || record->ButtonStatus == ButtonStatus::Off) return;
    const auto rows = progress_->WeeklyRewardRecord();
    auto handler = rewardHandler_;
    auto claimButton = View() ? View()->claimButton
                              : Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView>();
    // Captures values and a handle but not this, so the reward can still be granted after the
    // popup has closed. The handle is tested because the button may be gone by then.
    auto onClaim = [handler, rows, record, claimButton] {
        if (handler) handler->AddRewards(rows, nullptr);
        // Switching the record off is what makes the check at the top turn down later clicks.
        record->ButtonStatus = ButtonStatus::Off;
        if (auto* button = claimButton.Get()) button->RefreshButtonStatus();
    };
    OpenWeeklyReward(rows, std::move(onClaim));
}

}  // namespace Game::Scripts::DailyQuest

namespace {
namespace DQ = Game::Scripts::DailyQuest;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

// The registered name differs from the C++ class name, as DailyQuestAdapter is a namespace in this
// code. Registry and prefab references use the same string and have to change together.
void Game::Scripts::DailyQuest::DailyQuestAdapterGrid::Register(Platform::Registry& registry) {
    registry
        .Add<DailyQuestAdapterGrid>("DailyQuestAdapter",
                                    "Game.Scripts.DailyQuest.DailyQuestAdapter")
        .Base<Platform::RecyclingGridView>();
    Platform::PrefabReferences::Register<DailyQuestAdapterGrid>("DailyQuestAdapter");
}

namespace Game::Scripts::DailyQuest {
RP_REGISTER_CLASS(Game, DailyQuestAdapterGrid)
}

// The three fields are the sprite keys that the slot presenter picks from by status.
RP_REGISTRATION(Game, DailyQuestSlotView) {
    using V = DQ::DailyQuestAdapter::DailyQuestSlotView;
    registry.Add<V>("DailyQuestSlotView", "Game.Scripts.DailyQuest.DailyQuestSlotView")
        .Base<Platform::Component>()
        .Field("completeImage", &V::completeImage)
        .Field("notOpenYetImage", &V::notOpenYetImage)
        .Field("notClaimedImage", &V::notClaimedImage);
}

RP_REGISTRATION(Game, DailyQuestView) {
    auto view = registry.Add<DQ::DailyQuestView>("DailyQuestView",
                                                 "Game.Scripts.DailyQuest.DailyQuestView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

// The attribute's first argument is the name of the view this popup presenter goes with, the same
// one DailyQuestView is registered under.
RP_REGISTRATION(Game, DailyQuestPresenter) {
    registry
        .Add<DQ::DailyQuestPresenter>("DailyQuestPresenter",
                                      "Game.Scripts.DailyQuest.DailyQuestPresenter")
        .Meta(P::PopupInfoAttribute("DailyQuestView", true, true, false));
}

namespace Game::Scripts::DailyQuest {

// Shows just the first reward, or null when there are none, while the callback passed by
// OnButtonClaimClick grants the whole list. The opening task is not awaited, so this returns
// without waiting for the popup.
void DailyQuestPresenter::OpenWeeklyReward(const RewardList& rows, std::function<void()> onClaim) {
    Gameplay::UI::ClaimRewardPopupModel model;
    model.rewards = rows.empty() ? nullptr : rows.front();
    model.OnClaim = std::move(onClaim);
    OpenScreen<Gameplay::UI::ClaimRewardPopupPresenter>(std::move(model)).Forget();
}

}  // namespace Game::Scripts::DailyQuest
