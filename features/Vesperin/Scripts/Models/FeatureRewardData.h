#pragma once
// FeatureRewardData: the repeating rewards of purchased packs (key "LD-FeatureRewardData"):
// pack id -> reward type -> FeatureRewardItemData, both maps in storage order. Empty when new;
// Init does nothing. Changed only by FeatureRewardDataControllerData.
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"
#include "platform/core/OrderedMap.h"

namespace Vesperin::Scripts::Models {

// One repeating reward: RewardValue per grant every Repeat days. LastTimeReceive is the minimum
// date (0001-01-01) until it is first granted.
struct FeatureRewardItemData {
    using DateTime = Tovarin::Scripts::Utilities::Extension::DateTime;
    static DateTime MinDate() { return DateTime::FromCivil(1, 1, 1); }

    FeatureRewardItemData() = default;
    FeatureRewardItemData(int rewardValue, int repeat, std::string addressableFlyingItem)
        : RewardValue(rewardValue),
          Repeat(repeat),
          AddressableFlyingItem(std::move(addressableFlyingItem)) {}

    int RewardValue = 0;
    int Repeat = 0;
    std::string AddressableFlyingItem;
    DateTime LastTimeReceive = MinDate();
};

class FeatureRewardData : public Tovarin::Scripts::Interfaces::ILocalData,
                          public LocalData::IFeatureLocalData {
public:
    using RewardMap = Platform::OrderedMap<std::string, std::shared_ptr<FeatureRewardItemData>>;

    void Init() override {}
    Platform::TypeId ControllerType() const override;

    Platform::OrderedMap<std::string, RewardMap> PackIdToIdToRewardData;
};

}  // namespace Vesperin::Scripts::Models
