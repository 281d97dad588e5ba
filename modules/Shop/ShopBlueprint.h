#pragma once
// The "Shop" table (ShopBlueprint, key Id, downloaded or from the resources folder): what a
// record costs and what it delivers. Each record has three keyed sub-tables: Conditions (key
// ConditionId), Costs (key CostId) and Deliverables (key RewardId, reward rows for the reward
// handler). A cost row names its kind (CostType "Coin", "IAP", "Local_Ads_Count" or "Ads"), and
// CostValue is an amount, or the store product for "IAP".
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintByRow.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"

namespace Shop {

namespace QB = Quellspan::BlueprintReader;

struct ShopCostRecord {
    std::string CostId;
    std::string CostType;
    std::string CostValue;
};

struct ShopCondition {
    std::string ConditionId;
    std::string ConditionType;
    std::string ConditionParam;
};

struct Deliverable : Vesperin::Scripts::Rewards::RewardRecord {};

struct ShopRecord {
    std::string Id;
    std::string Icon;
    std::string Title;
    QB::BlueprintByRow<ShopCondition> Conditions;
    QB::BlueprintByRow<ShopCostRecord> Costs;
    QB::BlueprintByRow<Deliverable> Deliverables;

    // New lists of the sub-table rows, in row order.
    std::vector<std::shared_ptr<ShopCostRecord>> GetCosts() const;
    std::vector<std::shared_ptr<ShopCondition>> GetConditions() const;
    std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>> GetDeliverables() const;
};

class ShopBlueprint : public QB::GenericBlueprintReaderByRow<std::string, ShopRecord> {
public:
    std::string GetIconPath(const ShopRecord& record) const;
    std::string GetTitle(const ShopRecord& record) const;
};

}  // namespace Shop
