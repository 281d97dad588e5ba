/*
 * Presents a main quest row as ids, texts and flat reward lists, maps journal states to slot
 * states, and counts daily points when a reward is received. MainQuestDTO shares ownership of its
 * row and reads it at each call, so later changes to the row show through. With a null row its
 * getters return empty strings or lists.
 */
#include "game/Scripts/DailyQuest/DailyQuestModels.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/Binding.h"

namespace Game::Scripts::DailyQuest {

using Vesperin::Scripts::Rewards::RewardRecord;

std::string MainQuestDTO::GetId() const {
    return questRecord ? questRecord->Id : std::string();
}

RewardList MainQuestDTO::GetQuestRewards() const {
    RewardList out;
    if (!questRecord) return out;
    // Each non-null row becomes a new RewardRecord, so the returned list and its records can be
    // changed without touching the quest row.
    for (const auto& row : questRecord->QuestRewardRecords)
        if (row)
            out.push_back(std::make_shared<RewardRecord>(row->QuestRewardId, row->QuestRewardType,
                                                         row->QuestRewardValue));
    return out;
}

RewardList MainQuestDTO::GetTaskRewards() const {
    RewardList out;
    if (!questRecord) return out;
    for (const auto& task : questRecord->Tasks) {
        // Null tasks and null reward rows are skipped, so positions in the result cannot be
        // matched back to task numbers.
        if (!task) continue;
        for (const auto& row : task->RewardRecords)
            if (row)
                out.push_back(std::make_shared<RewardRecord>(row->TaskRewardId, row->TaskRewardType,
                                                             row->TaskRewardValue));
    }
    return out;
}

// One quest reward and two tasks with 2 and 1 reward rows give four entries, with the quest reward
// at index 0.
RewardList MainQuestDTO::GetRewards() const {
    RewardList out = GetQuestRewards();
    RewardList tasks = GetTaskRewards();
    out.insert(out.end(), tasks.begin(), tasks.end());
    return out;
}

std::string MainQuestDTO::GetDescription() const {
    return questRecord ? questRecord->QuestDescription : std::string();
}

std::string MainQuestDTO::GetIconPath() const {
    return questRecord ? questRecord->QuestIcon : std::string();
}

DailyQuestStatus SlotStatusOf(const std::shared_ptr<QuestModule::Data::QuestLog>& quest) {
    if (!quest) return DailyQuestStatus::IsLocked;
    switch (quest->QuestStatus) {
        case QuestModule::QuestStatus::Completed:
            return DailyQuestStatus::IsUnlocked;
        case QuestModule::QuestStatus::Rewarded:
            return DailyQuestStatus::Claimed;
        default:
            // A quest that is still in progress shares the locked state with one that has no
            // journal entry; the slot does not tell them apart.
            return DailyQuestStatus::IsLocked;
    }
}

void DailyQuestExecutor::ReceiveReward(const Vesperin::Scripts::Rewards::IRewardRecord&,
                                       Platform::RectTransform*) {
    // The count rises by one per call and has no upper limit here; both parameters are ignored.
    progress_->SetDailyQuestCount(progress_->DailyQuestCount() + 1);
}

}  // namespace Game::Scripts::DailyQuest

RP_REGISTRATION(Game, DailyQuestExecutor) {
    namespace R = Vesperin::Scripts::Rewards;
    using Game::Scripts::DailyQuest::DailyQuestExecutor;
    registry
        .Add<DailyQuestExecutor>("DailyQuestExecutor", "Game.Scripts.DailyQuest.DailyQuestExecutor")
        .Base<R::FeatureRewardExecutorBase>()
        .Interface<R::IFeatureRewardExecutorBase>()
        .Meta(Platform::BindingRecipe::Of<DailyQuestExecutor>());
}
