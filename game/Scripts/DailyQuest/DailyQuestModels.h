#pragma once
// The daily quests over the quest module: a wrapper of one "MainQuest" row (MainQuestDTO) seen
// through the quest adapter's interfaces, the slot model and status, and the reward executor that
// counts daily points.
//
//   MainQuestDTO       GetId / GetDescription / GetIconPath: the row's Id, QuestDescription,
//                      QuestIcon; GetQuestRewards: one reward row per quest reward row;
//                      GetTaskRewards: every task's reward rows, tasks in order; GetRewards: the
//                      quest rewards then the task rewards, as a new list.
//   DailyQuestExecutor "add_point_to_daily_quest": each row adds 1 to DailyQuestCount, whatever
//                      its value.
//   SlotStatusOf       the journal's quest status as a slot status: Completed -> IsUnlocked,
//                      Rewarded -> Claimed, anything else or no entry -> IsLocked.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"
#include "modules/QuestModule/Data/QuestJournal.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::DailyQuest {

using RewardList = std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>>;

class IQuestRewardable {
public:
    virtual ~IQuestRewardable() = default;
    virtual std::string GetId() const = 0;
    virtual RewardList GetTaskRewards() const = 0;
    virtual RewardList GetQuestRewards() const = 0;
};
class IRewardable {
public:
    virtual ~IRewardable() = default;
    virtual RewardList GetRewards() const = 0;
};
class IDescribable {
public:
    virtual ~IDescribable() = default;
    virtual std::string GetDescription() const = 0;
};
class IIconProvider {
public:
    virtual ~IIconProvider() = default;
    virtual std::string GetIconPath() const = 0;
};

class MainQuestDTO : public IQuestRewardable,
                     public IRewardable,
                     public IDescribable,
                     public IIconProvider {
public:
    explicit MainQuestDTO(std::shared_ptr<QuestModule::Blueprints::QuestRecord> row)
        : questRecord(std::move(row)) {}

    std::string GetId() const override;
    RewardList GetTaskRewards() const override;
    RewardList GetQuestRewards() const override;
    RewardList GetRewards() const override;
    std::string GetDescription() const override;
    std::string GetIconPath() const override;

    std::shared_ptr<QuestModule::Blueprints::QuestRecord> questRecord;
};

struct QuestExtension {
    static std::shared_ptr<MainQuestDTO> ToDTO(
        const std::shared_ptr<QuestModule::Blueprints::QuestRecord>& row) {
        return std::make_shared<MainQuestDTO>(row);
    }
};

enum class DailyQuestStatus { IsUnlocked = 0, IsLocked = 1, Claimed = 2 };

DailyQuestStatus SlotStatusOf(const std::shared_ptr<QuestModule::Data::QuestLog>& quest);

// Shared by the popup and its slot: the popup sets every status again on a refresh, the slot
// marks its own when it unlocks or is claimed.
struct DailyQuestSlotModel {
    std::shared_ptr<IQuestRewardable> QuestRewardable;
    std::shared_ptr<IIconProvider> IconProvider;
    std::shared_ptr<IDescribable> Describable;
    int Index = 0;
    DailyQuestStatus Status = DailyQuestStatus::IsLocked;
};
using SlotModelPtr = std::shared_ptr<DailyQuestSlotModel>;

class DailyQuestExecutor : public Vesperin::Scripts::Rewards::FeatureRewardExecutorBase {
public:
    explicit DailyQuestExecutor(std::shared_ptr<UserData::GameProgressDataController> progress)
        : progress_(std::move(progress)) {}
    std::string RewardType() const override { return "add_point_to_daily_quest"; }
    void ReceiveReward(const Vesperin::Scripts::Rewards::IRewardRecord& rewardRecord,
                       Platform::RectTransform* startAnimationRect) override;

private:
    std::shared_ptr<UserData::GameProgressDataController> progress_;
};

}  // namespace Game::Scripts::DailyQuest
