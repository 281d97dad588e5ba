/*
 * Keeps the repeating rewards of purchased packs and works out which of them can be granted today.
 * AddOwnerPack merges table rows into the nested map of the shared FeatureRewardData, and
 * GetAvailableRepeatedReward walks that map and asks IsDue about each record. Nothing here moves
 * LastTimeReceive, so a due reward is listed again on each call until that date changes.
 */
#include "features/Vesperin/Scripts/Models/FeatureRewardDataControllerData.h"

#include <chrono>

#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"

namespace Vesperin::Scripts::Models {

// Defined here because the controller's header includes the record's header, which therefore
// cannot include it back.
Platform::TypeId FeatureRewardData::ControllerType() const {
    return Platform::TypeIdOf<FeatureRewardDataControllerData>();
}

void FeatureRewardDataControllerData::AddOwnerPack(const std::string& packId, const Rows& rows) {
    // operator[] creates the pack's entry, so a pack without repeating rows is still recorded,
    // with an empty map.
    auto& rewards = rewardData->PackIdToIdToRewardData[packId];
    for (const auto& row : rows) {
        if (!row || row->Repeat <= 0) continue;
        if (auto it = rewards.find(row->RewardType); it != rewards.end()) {
            // With 50 already recorded, another row of 50 for the same type makes one reward of
            // 100, not two rewards.
            it->second->RewardValue += row->RewardValue;
            continue;
        }
        rewards.insert_or_assign(
            row->RewardType, std::make_shared<FeatureRewardItemData>(row->RewardValue, row->Repeat,
                                                                     row->AddressableFlyingItem));
    }
}

bool FeatureRewardDataControllerData::IsDue(
    const FeatureRewardItemData& reward,
    const Tovarin::Scripts::Utilities::Extension::DateTime& today) {
    using namespace std::chrono;
    if (reward.LastTimeReceive == FeatureRewardItemData::MinDate()) return true;
    const auto last = floor<days>(reward.LastTimeReceive.value);
    const auto now = floor<days>(today.value);
    // Both times are cut to midnight first, so 23:50 to 00:10 the next day counts as 1 day and
    // satisfies Repeat 1. If the clock was set back the count is negative, and the reward waits.
    return (now - last).count() >= reward.Repeat;
}

std::vector<std::pair<std::string, std::shared_ptr<FeatureRewardItemData>>>
FeatureRewardDataControllerData::GetAvailableRepeatedReward() const {
    // Read once, so all rewards are judged against the same day even if midnight passes during the
    // loop.
    const auto today = Tovarin::Scripts::Utilities::Extension::DateTime::Now();
    std::vector<std::pair<std::string, std::shared_ptr<FeatureRewardItemData>>> due;
    for (const auto& [pack, rewards] : rewardData->PackIdToIdToRewardData) {
        for (const auto& [type, reward] : rewards) {
            // The pair carries the reward type but not the pack, so two packs with the same type
            // give two entries. The pointer is the stored record itself, not a copy.
            if (reward && IsDue(*reward, today)) due.emplace_back(type, reward);
        }
    }
    return due;
}

void FeatureRewardDataControllerData::Register(Platform::Registry& registry) {
    registry
        .Add<FeatureRewardDataControllerData>(
            "FeatureRewardDataControllerData",
            "Vesperin.Scripts.Models.FeatureRewardDataControllerData")
        .Interface<LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<FeatureRewardDataControllerData>())
        .Field("rewardData", &FeatureRewardDataControllerData::rewardData,
               Platform::FieldAccess::NonPublic)
        .NonSerialized();
}

}  // namespace Vesperin::Scripts::Models
