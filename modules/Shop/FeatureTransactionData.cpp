/*
 * Keeps a number per cost id in one ordered map that the controller reaches through a shared
 * pointer to the data object. Both controller methods look at the row's CostId alone, so rows with
 * the same id share one counter, whatever record they come from. The registration ties the field
 * names to the members and gives the container a recipe for building the controller.
 */
#include "modules/Shop/FeatureTransactionData.h"

#include "modules/Shop/ShopBlueprint.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace Shop {

Platform::TypeId FeatureTransactionData::ControllerType() const {
    return Platform::TypeIdOf<FeatureTransactionDataController>();
}

int FeatureTransactionDataController::CheckTransaction(const ShopCostRecord& row) {
    auto& counts = Data->TransactionAdsUnlockedTime;
    auto it = counts.find(row.CostId);
    if (it != counts.end()) return it->second;
    // This read also writes: asking about an unknown id leaves an entry behind, so a later
    // AddTransaction starts from 1.
    counts.insert_or_assign(row.CostId, 1);
    return 1;
}

void FeatureTransactionDataController::AddTransaction(const ShopCostRecord& row) {
    auto& counts = Data->TransactionAdsUnlockedTime;
    auto it = counts.find(row.CostId);
    // A check and then an add give 1, then 2; an add with no earlier check gives 1.
    counts.insert_or_assign(row.CostId, it == counts.end() ? 1 : it->second + 1);
}

// The stored JSON uses these names: never rename.
RP_REGISTRATION(Modules, FeatureTransactionData) {
    registry.Add<FeatureTransactionData>("FeatureTransactionData", "Shop.FeatureTransactionData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>()
        .Field("TransactionAdsUnlockedTime", &FeatureTransactionData::TransactionAdsUnlockedTime);
    registry
        .Add<FeatureTransactionDataController>("FeatureTransactionDataController",
                                               "Shop.FeatureTransactionDataController")
        .Interface<Vesperin::Scripts::LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<FeatureTransactionDataController>())
        .Field("Data", &FeatureTransactionDataController::Data)
        .NonSerialized();
}

}  // namespace Shop
