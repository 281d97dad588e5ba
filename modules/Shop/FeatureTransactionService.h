#pragma once
// FeatureTransactionService: buys a shop record.
//
// DoPurchase pairs every cost kind, in binding order (Coin, IAP, Local_Ads_Count, Ads), with the
// record's first cost row of its type; other rows are ignored, so a record none of whose rows a
// kind knows is free. Every paired kind must afford its row, or the answer is false and nothing
// is paid (a first look at an ad counter stores 1). Then every purchase starts, none waiting for
// another, and they are awaited together. All paid: the deliverables are granted through the
// reward handler (no source object) and the answer is true. Otherwise the answer is false and
// what was paid is given back where it can be (coins); an ad counter that went up stays up. A
// kind's error (a CostValue that is not a whole number) reaches the caller before anything is
// paid.
//
// CheckCondition: every condition row is met by a condition kind whose ConditionId is the row's
// ConditionType; none exists in this game, so a record with conditions never passes and one
// without always does. DoPurchase does not check conditions.
#include <memory>
#include <string>
#include <vector>

#include "modules/Shop/Costs.h"
#include "modules/Shop/ShopBlueprint.h"
#include "platform/async/Task.h"

namespace Vesperin::Scripts::Rewards {
class FeatureRewardHandler;
}

namespace Shop {

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual std::string ConditionId() const = 0;
    virtual bool IsMet(const std::string& param) = 0;
};

class FeatureTransactionService {
public:
    FeatureTransactionService(
        std::vector<std::shared_ptr<ICost>> costs,
        std::vector<std::shared_ptr<ICondition>> conditions,
        std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler);

    Platform::Task<bool> DoPurchase(std::shared_ptr<ShopRecord> record);
    bool CheckCondition(const ShopRecord& record) const;

    std::vector<std::shared_ptr<ICost>> costs;
    std::vector<std::shared_ptr<ICondition>> conditions;

private:
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> rewardHandler_;
};

}  // namespace Shop
