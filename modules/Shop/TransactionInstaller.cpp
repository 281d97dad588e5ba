/*
 * Binds the cost kinds and then the service that receives them as a list. The order of the first
 * four bindings is also the order in which DoPurchase asks and pays, so moving a line changes
 * which kind goes first.
 */
#include "modules/Shop/TransactionInstaller.h"

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"
#include "modules/Shop/FeatureTransactionService.h"
#include "platform/di/DiContainer.h"

namespace Shop {

void TransactionInstaller::Install(Platform::DiContainer& container) {
    container.BindInterfacesAndSelfTo<CoinCost>().AsCached();
    container.BindInterfacesAndSelfTo<IAPCost>().AsCached();
    container.BindInterfacesAndSelfTo<LocalAdsCost>().AsCached();
    container.BindInterfacesAndSelfTo<AdsCost>().AsCached();
    container.Bind<FeatureTransactionService>().AsSingle().NonLazy();
}

}  // namespace Shop
