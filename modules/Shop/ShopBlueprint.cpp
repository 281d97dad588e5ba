/*
 * Hands out a record's sub-table rows as plain vectors, looks up display texts by record id, and
 * tells the registry which columns fill which members. The row classes and the table are
 * registered separately, and the table is tied to its columns through ShopRecord.
 */
#include "modules/Shop/ShopBlueprint.h"

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Shop {

std::vector<std::shared_ptr<ShopCostRecord>> ShopRecord::GetCosts() const {
    return {Costs.begin(), Costs.end()};
}

std::vector<std::shared_ptr<ShopCondition>> ShopRecord::GetConditions() const {
    return {Conditions.begin(), Conditions.end()};
}

std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>>
ShopRecord::GetDeliverables() const {
    // The range constructor turns each element into an IRewardRecord pointer, so the caller can
    // pass the list to the reward handler without knowing the Deliverable type.
    return {Deliverables.begin(), Deliverables.end()};
}

// Only the Id of the given record is used; the icon is the one in this table's row, even if the
// record carries another. The id must be in the table, because the lookup result is dereferenced
// at once. GetTitle follows the same rule.
std::string ShopBlueprint::GetIconPath(const ShopRecord& record) const {
    return GetDataById(record.Id)->Icon;
}

std::string ShopBlueprint::GetTitle(const ShopRecord& record) const {
    return GetDataById(record.Id)->Title;
}

// The rows first (sorted before the table), each with its sub-table key column.
RP_REGISTRATION(Modules, ShopCostRecord) {
    using QB::AddBlueprintClass;
    using QB::CsvHeaderKeyAttribute;
    const std::string ns = "Shop.";
    // The key column is named twice, once in Meta and once as a field, and the two strings must
    // stay alike.
    AddBlueprintClass<ShopCostRecord>(registry, "ShopCostRecord", ns + "ShopCostRecord")
        .Meta(CsvHeaderKeyAttribute("CostId"))
        .Field("CostId", &ShopCostRecord::CostId)
        .Field("CostType", &ShopCostRecord::CostType)
        .Field("CostValue", &ShopCostRecord::CostValue);
    AddBlueprintClass<ShopCondition>(registry, "ShopCondition", ns + "ShopCondition")
        .Meta(CsvHeaderKeyAttribute("ConditionId"))
        .Field("ConditionId", &ShopCondition::ConditionId)
        .Field("ConditionType", &ShopCondition::ConditionType)
        .Field("ConditionParam", &ShopCondition::ConditionParam);
    // No fields are listed because Deliverable adds no members; what it holds comes from its
    // RewardRecord base.
    AddBlueprintClass<Deliverable>(registry, "Deliverable", ns + "Deliverable")
        .Base<Vesperin::Scripts::Rewards::RewardRecord>()
        .Interface<Vesperin::Scripts::Rewards::IRewardRecord>()
        .Meta(CsvHeaderKeyAttribute("RewardId"));
    // The last three fields are sub-tables, whose row types are the classes added just above.
    AddBlueprintClass<ShopRecord>(registry, "ShopRecord", ns + "ShopRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &ShopRecord::Id)
        .Field("Icon", &ShopRecord::Icon)
        .Field("Title", &ShopRecord::Title)
        .Field("Conditions", &ShopRecord::Conditions)
        .Field("Costs", &ShopRecord::Costs)
        .Field("Deliverables", &ShopRecord::Deliverables);
}

RP_REGISTRATION(Modules, ShopBlueprint) {
    QB::AddBlueprintTable<ShopBlueprint>(
        registry, "ShopBlueprint", "Shop.ShopBlueprint",
        QB::BlueprintReaderAttribute("Shop", false, QB::BlueprintScope::Both));
}

}  // namespace Shop
