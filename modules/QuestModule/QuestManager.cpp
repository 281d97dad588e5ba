/*
 * Runs the life of a quest in the journal: builds its entry from a table row, moves quest and task
 * statuses on, pays rewards, answers queries and re-links rows after a load. Existing entries are
 * reached by id through GetQuest, so one held under another provider id counts as missing.
 * Completed means a reward is waiting and Rewarded means it was claimed; claims set Rewarded
 * before the rewards leave, so a repeated call finds nothing to pay. The reward getters claim and
 * return the list for the caller to pay, while the other reward methods also pay it.
 */
#include "modules/QuestModule/QuestManager.h"

#include <algorithm>
#include <exception>

#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/Screens/QuestScreens.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "modules/QuestModule/Tracking/RequirementStaticValue.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"

namespace QuestModule {

namespace {
using Vesperin::Scripts::Rewards::RewardRecord;

// Adds to the list rather than replacing it. A task not linked to its row adds nothing.
void AppendTaskRewards(RewardList& out, const Data::TaskLog& task) {
    if (!task.TaskRecord) return;
    for (const auto& row : task.TaskRecord->RewardRecords) {
        // A new record is made for each row, so the payout does not share the table's own objects.
        out.push_back(std::make_shared<RewardRecord>(row->TaskRewardId, row->TaskRewardType,
                                                     row->TaskRewardValue));
    }
}

// Reads the quest's own rewards, not those of its tasks; a quest without a linked row gives an
// empty list.
RewardList QuestRewards(const Data::QuestLog& quest) {
    RewardList out;
    if (!quest.QuestRecord) return out;
    for (const auto& row : quest.QuestRecord->QuestRewardRecords) {
        out.push_back(std::make_shared<RewardRecord>(row->QuestRewardId, row->QuestRewardType,
                                                     row->QuestRewardValue));
    }
    return out;
}
// The popup pays as it binds. When it cannot be made (no view, no presenter) the rewards,
// already marked claimed, are paid here instead of being lost.
Platform::Task<> OpenClaimRewardPopup(
    std::shared_ptr<QuestManager::ScreenManagerT> screens,
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> handler, RewardList rewards) {
    // Declared outside the try so that a thrown error and a null result reach the same fallback.
    // The arguments are taken by value because this coroutine can outlive the call that started
    // it.
    std::shared_ptr<Screens::ClaimRewardPopupPresenter> popup;
    try {
        auto get = screens->GetScreen<Screens::ClaimRewardPopupPresenter>();
        popup = co_await get;
    } catch (const std::exception& e) {
        Platform::Console::Error(std::string("QuestManager: the claim-reward popup failed: ") +
                                 e.what());
    }
    if (!popup) {
        Platform::Console::Error("QuestManager: claimed rewards paid without the popup");
        if (handler) handler->AddRewards(rewards, nullptr);
        co_return;
    }
    Screens::ClaimRewardPopupModel model;
    // Moved only at this point, since the fallback above still needs the list.
    model.RewardResult = std::move(rewards);
    auto open =
        screens->OpenScreen<Screens::ClaimRewardPopupPresenter, Screens::ClaimRewardPopupModel>(
            std::move(model));
    co_await open;
}
}  // namespace

// The reward handler and the screen manager may be null and are checked before use; the journal,
// the load flags and the signal bus must be present.
QuestManager::QuestManager(
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler,
    std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
    std::shared_ptr<Data::QuestJournal> data, std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<ScreenManagerT> screenManager)
    : rewardHandler_(std::move(rewardHandler)),
      featureDataState_(std::move(featureDataState)),
      data(std::move(data)),
      signalBus_(std::move(signalBus)),
      screenManager_(std::move(screenManager)) {}

std::shared_ptr<Data::QuestLog> QuestManager::CheckToAddNewQuest(
    const std::string& questId, const std::string& providerId, QuestProviderType questProviderType,
    const std::shared_ptr<Blueprints::QuestRecord>& questRecord) {
    // An id already in the journal wins: its entry comes back untouched, even one held by another
    // provider, and the row is not looked at. Callers that care about the owner ask GetQuest
    // afterwards.
    if (auto it = data->Quests.find(questId); it != data->Quests.end()) return it->second;
    // Checked before anything is built, because the first task is opened below and must exist.
    if (!questRecord || questRecord->Tasks.empty()) {
        throw Platform::InvalidOperationError("Quest " + questId +
                                              " has no task and cannot be given");
    }
    auto quest = std::make_shared<Data::QuestLog>();
    for (const auto& taskRow : questRecord->Tasks) {
        auto task = std::make_shared<Data::TaskLog>();
        task->TaskStatus = QuestStatus::NotStarted;
        task->TaskRecord = taskRow;
        for (const auto& requirement : taskRow->RequirementRecords) {
            auto progress = std::make_shared<Data::RequirementProgress>();
            progress->RequirementId = requirement->RequirementId;
            progress->RequirementType = requirement->RequirementType;
            progress->CurrentValue = 0;
            // The target is copied into the entry, and RelinkRecords does not refresh it. A
            // requirement of 5 starts as 0 of 5 and stays at 5 if the table later says 8.
            progress->RequiredValue = requirement->RequirementValue;
            task->Progress.push_back(std::move(progress));
        }
        quest->TaskProgress.push_back(std::move(task));
    }
    // The first task is open from the outset although the quest itself is NotStarted. Three tasks
    // begin as InProgress, NotStarted, NotStarted.
    quest->TaskProgress.front()->TaskStatus = QuestStatus::InProgress;
    quest->QuestId = questId;
    quest->ProviderId = providerId;
    quest->QuestStatus = QuestStatus::NotStarted;
    quest->QuestProviderType = questProviderType;
    quest->QuestRecord = questRecord;
    quest->QuestType = questRecord->QuestType;
    // Stored last, so the journal never holds a half-built entry.
    data->Quests[questId] = quest;
    return quest;
}

// Both ids are strings and several methods here take the provider id first, so swapped arguments
// compile and simply yield null.
std::shared_ptr<Data::QuestLog> QuestManager::GetQuest(const std::string& questId,
                                                       const std::string& providerId) const {
    auto it = data->Quests.find(questId);
    if (it == data->Quests.end() || !it->second || it->second->ProviderId != providerId)
        return nullptr;
    return it->second;
}

// True at whatever status the entry has, including Failed and Rewarded.
bool QuestManager::CheckQuestAccepted(const std::string& id, const std::string& providerId) const {
    return GetQuest(id, providerId) != nullptr;
}

// Looks at the quest's own status; a finished task whose reward is waiting does not count.
bool QuestManager::CheckCompleteNotReceivingRewardQuest(const std::string& id,
                                                        const std::string& providerId) const {
    auto quest = GetQuest(id, providerId);
    return quest && quest->QuestStatus == QuestStatus::Completed;
}

// A Completed quest is not done until its reward has been claimed.
bool QuestManager::CheckQuestDone(const std::string& id, const std::string& providerId) const {
    auto quest = GetQuest(id, providerId);
    return quest && quest->QuestStatus == QuestStatus::Rewarded;
}

// Writes the status with no check of the step from the old one, pays nothing and fires no signal.
// An unknown quest is ignored.
void QuestManager::SetQuestStatus(const std::string& providerId, const std::string& questId,
                                  QuestStatus status) {
    if (auto quest = GetQuest(questId, providerId)) quest->QuestStatus = status;
}

void QuestManager::UpdateTaskStatus(const std::string& providerId, const std::string& questId,
                                    const std::string& taskId, QuestStatus status) {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return;
    for (const auto& task : quest->TaskProgress) {
        // Task ids live on the row, so an unlinked task cannot match. The first match ends the
        // search.
        if (task->TaskRecord && task->TaskRecord->TaskId == taskId) {
            task->TaskStatus = status;
            return;
        }
    }
}

// Claims the reward without paying it: the caller must pay the returned list, because the next
// call gives an empty one.
RewardList QuestManager::GetQuestReward(const std::string& providerId, const std::string& questId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest || quest->QuestStatus != QuestStatus::Completed) return {};
    quest->QuestStatus = QuestStatus::Rewarded;
    return QuestRewards(*quest);
}

void QuestManager::CheckToCompleteQuest(const std::string& providerId, const std::string& questId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest || quest->QuestStatus != QuestStatus::Completed) return;
    // Set before the payment and the signals, so a handler or listener that calls back in finds
    // the quest Rewarded and cannot pay it again.
    quest->QuestStatus = QuestStatus::Rewarded;
    Grant(QuestRewards(*quest));
    signalBus_->Fire(Signals::RefreshQuestViewSignal{});
    // A claimed side quest is itself progress for other quests, reported as one more
    // CompleteASideQuest under this quest's id.
    if (quest->QuestProviderType == QuestProviderType::Side) {
        signalBus_->Fire(
            Signals::TrackingQuestSignal(RequirementStaticValue::CompleteASideQuest, questId, 1));
    }
}

// Does not test the status itself: callers pass a task only after finding it Completed.
RewardList QuestManager::MarkTaskRewarded(Data::TaskLog& task) {
    task.TaskStatus = QuestStatus::Rewarded;
    RewardList out;
    AppendTaskRewards(out, task);
    return out;
}

// Claims every finished task at once. With tasks Rewarded, Completed, Completed, InProgress, the
// list holds the rewards of the second and third, in that order. The quest's own status is left
// alone.
RewardList QuestManager::GetTaskReward(const std::string& providerId, const std::string& questId) {
    RewardList out;
    auto quest = GetQuest(questId, providerId);
    if (!quest) return out;
    for (const auto& task : quest->TaskProgress) {
        if (task->TaskStatus != QuestStatus::Completed) continue;
        auto rewards = MarkTaskRewarded(*task);
        out.insert(out.end(), rewards.begin(), rewards.end());
    }
    return out;
}

RewardList QuestManager::GetCurrentTaskReward(const std::string& providerId,
                                              const std::string& questId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return {};
    for (const auto& task : quest->TaskProgress) {
        // Stops at the first finished task, so repeated calls claim one task at a time in row
        // order.
        if (task->TaskStatus == QuestStatus::Completed) return MarkTaskRewarded(*task);
    }
    return {};
}

void QuestManager::GiveRewardToQuest(const std::string& providerId, const std::string& questId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return;
    for (const auto& task : quest->TaskProgress) {
        // Each task is paid by its own Grant call, unlike GetTaskReward, which joins them into one
        // list.
        if (task->TaskStatus == QuestStatus::Completed) Grant(MarkTaskRewarded(*task));
    }
}

void QuestManager::GiveRewardToCurrentTaskQuest(const std::string& providerId,
                                                const std::string& questId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return;
    for (const auto& task : quest->TaskProgress) {
        if (task->TaskStatus != QuestStatus::Completed) continue;
        auto rewards = MarkTaskRewarded(*task);
        // Claiming the last task also completes the quest, which opens the quest's own reward to
        // CheckToCompleteQuest or GetQuestReward. With three tasks at Rewarded, Rewarded,
        // Completed, this call pays the third and sets the quest to Completed.
        if (task == quest->TaskProgress.back()) quest->QuestStatus = QuestStatus::Completed;
        Grant(rewards);
        return;
    }
}

void QuestManager::Payout(const RewardList& rewards, bool /*isSideQuest*/) {
    Grant(rewards);
}

// Payments made by the manager's methods leave through here; the popup coroutine uses the handler
// itself.
void QuestManager::Grant(const RewardList& rewards) {
    if (!rewardHandler_) {
        Platform::Console::Error("QuestManager: no reward handler is bound; " +
                                 std::to_string(rewards.size()) + " reward(s) not granted");
        return;
    }
    rewardHandler_->AddRewards(rewards, nullptr);
}

void QuestManager::ResetQuest(const std::string& questId, const std::string& providerId) {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return;
    for (const auto& task : quest->TaskProgress) {
        // Only the counters go back to 0; the required values and the row links stay as they are.
        for (const auto& progress : task->Progress) progress->CurrentValue = 0;
        task->TaskStatus = QuestStatus::NotStarted;
    }
    quest->QuestStatus = QuestStatus::NotStarted;
}

void QuestManager::RemoveChallengeQuest(const std::string& providerId, const std::string& questId) {
    // The lookup guards the erase, so a quest held by another provider is not removed. Giving the
    // quest again afterwards builds a new entry from its row.
    if (GetQuest(questId, providerId)) data->Quests.erase(questId);
}

// Keeps journal order, on which GetCurrentMainQuest relies. The list shares the journal's entries,
// so changing one changes the stored quest.
std::vector<std::shared_ptr<Data::QuestLog>> QuestManager::GetAllQuestsType(
    QuestProviderType questProviderType) const {
    std::vector<std::shared_ptr<Data::QuestLog>> out;
    for (const auto& [id, quest] : data->Quests) {
        if (quest && quest->QuestProviderType == questProviderType) out.push_back(quest);
    }
    return out;
}

std::vector<std::string> QuestManager::GetAllQuestsCategoryOfAQuestProvider(
    QuestProviderType questProviderType) const {
    std::vector<std::string> out;
    for (const auto& quest : GetAllQuestsType(questProviderType)) {
        // Keeps the first sight of each type, in journal order: quests typed A, B, A give A, B.
        if (std::find(out.begin(), out.end(), quest->QuestType) == out.end())
            out.push_back(quest->QuestType);
    }
    return out;
}

std::vector<std::shared_ptr<Data::QuestLog>> QuestManager::GetAllQuests(
    QuestProviderType questProviderType, const std::string& questCategory) const {
    std::vector<std::shared_ptr<Data::QuestLog>> out;
    for (const auto& quest : GetAllQuestsType(questProviderType)) {
        if (quest->QuestType == questCategory) out.push_back(quest);
    }
    return out;
}

// Two passes make a running quest win over one waiting for its claim, wherever they stand. If the
// first main quest is Completed and the second InProgress, the second is returned. Quests at other
// statuses are not considered.
std::shared_ptr<Data::QuestLog> QuestManager::GetCurrentMainQuest() const {
    auto mains = GetAllQuestsType(QuestProviderType::Main);
    for (const auto& quest : mains) {
        if (quest->QuestStatus == QuestStatus::InProgress) return quest;
    }
    for (const auto& quest : mains) {
        if (quest->QuestStatus == QuestStatus::Completed) return quest;
    }
    return nullptr;
}

// Goes by the requirement counters and not by TaskStatus.
std::shared_ptr<Data::TaskLog> QuestManager::GetCurrentTaskProgress(
    const std::string& questId, const std::string& providerId) const {
    auto quest = GetQuest(questId, providerId);
    if (!quest) return nullptr;
    for (const auto& task : quest->TaskProgress) {
        const bool allBelow =
            std::all_of(task->Progress.begin(), task->Progress.end(),
                        [](const auto& p) { return p->CurrentValue < p->RequiredValue; });
        if (allBelow) return task;
    }
    return nullptr;
}

// Claims first and shows afterwards: by the time the popup opens, the statuses already say
// Rewarded. The current-task flag takes precedence, and isMainOnly matters only without it.
void QuestManager::ShowPopupClaimReward(const std::shared_ptr<Data::QuestLog>& questLog,
                                        bool isMainOnly, bool isCurrentTaskOnly) {
    if (!questLog) return;
    RewardList rewards;
    if (isCurrentTaskOnly) {
        rewards = GetCurrentTaskReward(questLog->ProviderId, questLog->QuestId);
    } else {
        if (!isMainOnly) rewards = GetTaskReward(questLog->ProviderId, questLog->QuestId);
        // Adds nothing unless the quest is Completed, so a quest still running yields its finished
        // tasks' rewards alone. Quest rewards follow task rewards in the list.
        auto questRewards = GetQuestReward(questLog->ProviderId, questLog->QuestId);
        rewards.insert(rewards.end(), questRewards.begin(), questRewards.end());
    }
    if (!screenManager_) {
        Platform::Console::Error(
            "QuestManager: no screen manager; claimed rewards paid without the popup");
        Grant(rewards);
        return;
    }
    // Runs on after this method returns, so it is handed its own pointers and the list rather than
    // the manager.
    OpenClaimRewardPopup(screenManager_, rewardHandler_, std::move(rewards)).Forget();
}

// The provider is held by reference across the wait and must live until it ends;
// BaseQuestProvider::Run passes itself together with its own lifetime token.
Platform::Task<> QuestManager::LoadRecord(IQuestProvider& questProvider,
                                          Platform::CancellationToken token) {
    auto state = featureDataState_;
    std::function<bool()> loaded = [state] { return state->IsBlueprintAndLocalDataLoaded(); };
    // Linking needs both sides, the journal's entries and the table's rows, so nothing is touched
    // until both are loaded.
    co_await Platform::WaitUntil(loaded, token);
    RelinkRecords(questProvider);
}

void QuestManager::RelinkRecords(IQuestProvider& questProvider) {
    for (const auto& [id, quest] : data->Quests) {
        // Each provider links just the entries of its own type, as its table knows no others.
        if (!quest || quest->QuestProviderType != questProvider.QuestProviderType()) continue;
        std::shared_ptr<Blueprints::QuestRecord> row;
        // Caught per entry, so one lost row does not keep the remaining quests from being linked.
        try {
            row = questProvider.GetQuestRecord(quest->QuestId, quest->ProviderId);
        } catch (const std::exception& e) {
            // The table lost the row: the entry keeps its stored state and stays unlinked.
            Platform::Console::Error("Quest " + quest->QuestId + " cannot be linked: " + e.what());
            continue;
        }
        if (!row) continue;
        const std::size_t stored = quest->TaskProgress.size();
        const std::size_t rows = row->Tasks.size();
        if (stored != rows) {
            Platform::Console::Warning("Quest " + quest->QuestId + " has " +
                                       std::to_string(stored) + " stored task(s) but its row has " +
                                       std::to_string(rows) + "; only the first " +
                                       std::to_string(std::min(stored, rows)) + " are linked");
        }
        // Linked by position up to the shorter side. With 3 stored tasks and 2 rows, the third
        // task stays unlinked; with 2 stored and 3 rows, no entry is made for the third row.
        for (std::size_t i = 0; i < std::min(stored, rows); ++i)
            quest->TaskProgress[i]->TaskRecord = row->Tasks[i];
        // Set even when the counts differ, so the quest's own rewards can still be read.
        quest->QuestRecord = row;
    }
}

// As a member, this function can name the non-public data field.
void QuestManager::Register(Platform::Registry& registry) {
    registry.Add<QuestManager>("QuestManager", "QuestModule.QuestManager")
        .Interface<Vesperin::Scripts::LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<QuestManager>())
        .Field("data", &QuestManager::data, Platform::FieldAccess::NonPublic)
        .NonSerialized();
}

RP_REGISTER_CLASS(Modules, QuestManager)

}  // namespace QuestModule
