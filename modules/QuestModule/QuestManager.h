#pragma once
// QuestManager: the controller of the persisted QuestJournal. Makes entries from rows, answers
// queries, changes quest and task statuses, claims rewards and resets quests; re-links stored
// entries to their rows once tables and player data are loaded (LoadRecord).
//
// A quest is found by its id and provider id together (GetQuest). Every operation on a quest
// that is not found, or on a task that is not there, does nothing and answers empty or false.
// "To grant" is one AddRewards of the reward handler with no source object; rows are converted
// to the feature layer's reward records in row order. GetQuestReward and the Get*TaskReward
// calls only mark and return; CheckToCompleteQuest, GiveRewardTo* and Payout grant.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "modules/QuestModule/Data/QuestJournal.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
}

namespace QuestModule {

class IQuestProvider;

using RewardList = std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>>;

class QuestManager : public Vesperin::Scripts::LocalData::IFeatureControllerData {
public:
    using ScreenManagerT = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using Inject =
        Platform::Deps<Platform::Optional<Vesperin::Scripts::Rewards::FeatureRewardHandler>,
                       Vesperin::Scripts::Services::FeatureDataState, Data::QuestJournal,
                       Platform::SignalBus, Platform::Optional<ScreenManagerT>>;

    QuestManager(std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler,
                 std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
                 std::shared_ptr<Data::QuestJournal> data,
                 std::shared_ptr<Platform::SignalBus> signalBus,
                 std::shared_ptr<ScreenManagerT> screenManager);

    Data::QuestJournal& QuestJournal() { return *data; }
    Platform::OrderedMap<std::string, Platform::OrderedMap<std::string, int>>& TrackingCached() {
        return data->TrackingCached;
    }

    // The entry under questId, made from the row when there is none (the row needs a task).
    std::shared_ptr<Data::QuestLog> CheckToAddNewQuest(
        const std::string& questId, const std::string& providerId,
        QuestProviderType questProviderType,
        const std::shared_ptr<Blueprints::QuestRecord>& questRecord);
    std::shared_ptr<Data::QuestLog> GetQuest(const std::string& questId,
                                             const std::string& providerId) const;
    bool CheckQuestAccepted(const std::string& id, const std::string& providerId) const;
    bool CheckCompleteNotReceivingRewardQuest(const std::string& id,
                                              const std::string& providerId) const;
    bool CheckQuestDone(const std::string& id, const std::string& providerId) const;

    void SetQuestStatus(const std::string& providerId, const std::string& questId,
                        QuestStatus status);
    void UpdateQuestStatus(const std::string& providerId, const std::string& questId,
                           QuestStatus status) {
        SetQuestStatus(providerId, questId, status);
    }
    void UpdateTaskStatus(const std::string& providerId, const std::string& questId,
                          const std::string& taskId, QuestStatus status);

    RewardList GetQuestReward(const std::string& providerId, const std::string& questId);
    void CheckToCompleteQuest(const std::string& providerId, const std::string& questId);
    RewardList GetTaskReward(const std::string& providerId, const std::string& questId);
    RewardList GetCurrentTaskReward(const std::string& providerId, const std::string& questId);
    void GiveRewardToQuest(const std::string& providerId, const std::string& questId);
    void GiveRewardToCurrentTaskQuest(const std::string& providerId, const std::string& questId);
    void Payout(const RewardList& rewards, bool isSideQuest);

    // Counters to 0, every task and the quest NotStarted; the cache and added counters stay.
    void ResetQuest(const std::string& questId, const std::string& providerId);
    void RemoveChallengeQuest(const std::string& providerId, const std::string& questId);

    std::vector<std::shared_ptr<Data::QuestLog>> GetAllQuestsType(
        QuestProviderType questProviderType) const;
    std::vector<std::string> GetAllQuestsCategoryOfAQuestProvider(
        QuestProviderType questProviderType) const;
    std::vector<std::shared_ptr<Data::QuestLog>> GetAllQuests(
        QuestProviderType questProviderType, const std::string& questCategory) const;
    std::shared_ptr<Data::QuestLog> GetCurrentMainQuest() const;
    std::shared_ptr<Data::TaskLog> GetCurrentTaskProgress(const std::string& questId,
                                                          const std::string& providerId) const;

    // Marks the rewards claimed (the current task's only, or every completed task's unless
    // isMainOnly, then the quest's) and opens the module's claim-reward popup with them, not
    // waiting for it; the popup pays them as it opens. Claimed rewards are never lost: without a
    // screen manager, or when the popup cannot be made, they are paid here (and logged).
    void ShowPopupClaimReward(const std::shared_ptr<Data::QuestLog>& questLog, bool isMainOnly,
                              bool isCurrentTaskOnly);

    // Waits (once per frame) for tables and player data, then attaches the provider's rows to
    // its stored entries. A stored entry with more tasks than its row keeps them all but only
    // the first ones get rows (logged); tasks without a row are skipped by tracking.
    Platform::Task<> LoadRecord(IQuestProvider& questProvider,
                                Platform::CancellationToken token = {});
    // The attaching step alone (data and tables loaded).
    void RelinkRecords(IQuestProvider& questProvider);

    static void Register(Platform::Registry& registry);

private:
    void Grant(const RewardList& rewards);
    RewardList MarkTaskRewarded(Data::TaskLog& task);

    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler_;
    std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState_;
    std::shared_ptr<Data::QuestJournal> data;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<ScreenManagerT> screenManager_;
};

}  // namespace QuestModule
