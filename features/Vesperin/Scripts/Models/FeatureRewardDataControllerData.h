#pragma once
// FeatureRewardDataControllerData: the only writer of FeatureRewardData.
//
// AddOwnerPack(pack, rows) records the pack's repeating rewards: rows with Repeat <= 0 are left
// out; a reward type already recorded for the pack adds the row's value to it (its Repeat and
// flying item stay); recording a pack again adds again.
//
// A repeating reward is due when the whole days between the calendar dates of LastTimeReceive
// and of today (local) reach Repeat; one never granted is due. (Comparing days of the year would
// never let a reward granted late in December come due again.)
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureRewardData.h"
#include "platform/di/Inject.h"

namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Models {

class FeatureRewardDataControllerData : public LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<FeatureRewardData>;
    using Rows = std::vector<std::shared_ptr<Blueprints::FeatureRewardBlueprintData>>;

    explicit FeatureRewardDataControllerData(std::shared_ptr<FeatureRewardData> rewardData)
        : rewardData(std::move(rewardData)) {}

    void AddOwnerPack(const std::string& packId, const Rows& rows);
    std::vector<std::pair<std::string, std::shared_ptr<FeatureRewardItemData>>>
    GetAvailableRepeatedReward() const;
    bool IsExistAvailableRepeatedReward() const { return !GetAvailableRepeatedReward().empty(); }

    static bool IsDue(const FeatureRewardItemData& reward,
                      const Tovarin::Scripts::Utilities::Extension::DateTime& today);

    static void Register(Platform::Registry& registry);

private:
    std::shared_ptr<FeatureRewardData> rewardData;
};

}  // namespace Vesperin::Scripts::Models
