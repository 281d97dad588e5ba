#pragma once
// Granting rewards. Each RewardType is granted by one executor (IFeatureRewardExecutorBase),
// collected from the container:
//   "add_currency"  FeatureAddCurrencyExecutor    AddCurrency(RewardValue, RewardId), then the
//                                                 coin flight from the source (6-10 coins, 1 s)
//   "add_item"      FeatureAddItemExecutor        the item RewardId becomes Owned (made when new)
//   "remove_ads"    FeatureRemoveAdsRewardExecutor  the ad policy's RemoveAds (nothing when no
//                                                 policy is bound)
//
// FeatureRewardHandler::AddRewards grants rows in order; a type without an executor is skipped;
// an executor's failure (a row missing from a table) stops the rest and reaches the caller. The
// animation starts at the source object's rectangle when it has one. Two executors of one type
// fail the handler's construction (DuplicateKeyError). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureRewardDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "features/Vesperin/Scripts/Services/FeatureRewardAnimationHooks.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Inject.h"

namespace Platform {
class GameObject;
class RectTransform;
class Registry;
}  // namespace Platform

namespace Vesperin::Scripts::Rewards {

class IFeatureRewardExecutorBase {
public:
    virtual ~IFeatureRewardExecutorBase() = default;
    virtual std::string RewardType() const = 0;
    // `startPosAnimation` may be null.
    virtual void ReceiveReward(const IRewardRecord& rewardRecord,
                               Platform::RectTransform* startPosAnimation) = 0;
};

class FeatureRewardExecutorBase : public IFeatureRewardExecutorBase {
public:
    std::string RewardType() const override = 0;
    void ReceiveReward(const IRewardRecord& rewardRecord,
                       Platform::RectTransform* startPosAnimation) override = 0;
};

class FeatureAddCurrencyExecutor : public FeatureRewardExecutorBase {
public:
    using Inject = Platform::Deps<Models::FeatureInventoryDataControllerData>;
    using Interfaces = Platform::Interfaces<IFeatureRewardExecutorBase>;
    explicit FeatureAddCurrencyExecutor(
        std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory)
        : inventory_(std::move(inventory)) {}

    std::string RewardType() const override { return "add_currency"; }
    void ReceiveReward(const IRewardRecord& rewardRecord,
                       Platform::RectTransform* startPosAnimation) override;
    virtual void AnimationCurrency(const std::string& currencyId,
                                   Platform::RectTransform* startPosAnimation);

private:
    std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory_;
};

class FeatureAddItemExecutor : public FeatureRewardExecutorBase {
public:
    using Inject = Platform::Deps<Models::FeatureInventoryDataControllerData>;
    using Interfaces = Platform::Interfaces<IFeatureRewardExecutorBase>;
    explicit FeatureAddItemExecutor(
        std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory)
        : inventory_(std::move(inventory)) {}

    std::string RewardType() const override { return "add_item"; }
    void ReceiveReward(const IRewardRecord& rewardRecord,
                       Platform::RectTransform* startPosAnimation) override;

private:
    std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory_;
};

class FeatureRemoveAdsRewardExecutor : public FeatureRewardExecutorBase {
public:
    static constexpr const char* REWARD_ID = "remove_ads";
    using Inject = Platform::Deps<Platform::Optional<Services::IFeatureRemoveAds>>;
    using Interfaces = Platform::Interfaces<IFeatureRewardExecutorBase>;
    explicit FeatureRemoveAdsRewardExecutor(
        std::shared_ptr<Services::IFeatureRemoveAds> adsServices)
        : adsServices_(std::move(adsServices)) {}

    std::string RewardType() const override { return REWARD_ID; }
    void ReceiveReward(const IRewardRecord& rewardRecord,
                       Platform::RectTransform* startPosAnimation) override;

private:
    std::shared_ptr<Services::IFeatureRemoveAds> adsServices_;
};

class FeatureRewardHandler {
public:
    using Inject = Platform::Deps<Platform::All<IFeatureRewardExecutorBase>,
                                  Models::FeatureRewardDataControllerData>;

    FeatureRewardHandler(
        std::vector<std::shared_ptr<IFeatureRewardExecutorBase>> executors,
        std::shared_ptr<Models::FeatureRewardDataControllerData> rewardDataController);

    // `source` may be null.
    void AddRewards(const std::vector<std::shared_ptr<IRewardRecord>>& rewards,
                    Platform::GameObject* source);
    void AddRewardsWithPackId(
        const std::string& packId,
        const std::vector<std::shared_ptr<Blueprints::FeatureRewardBlueprintData>>& rows,
        Platform::GameObject* source);

    static void Register(Platform::Registry& registry);

    std::shared_ptr<Models::FeatureRewardDataControllerData> featureRewardDataControllerData;
    Platform::OrderedMap<std::string, std::shared_ptr<IFeatureRewardExecutorBase>>
        rewardIdToRewardExecutor;
};

}  // namespace Vesperin::Scripts::Rewards
