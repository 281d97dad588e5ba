#pragma once
// FeatureIapServices: the purchase wrapper between the store (IIapServices) and the feature layer.
//
// Initialize subscribes: every LoadBlueprintDataSucceedSignal registers the pack table's Android
// packs (in table order, id -> {Id, ProductType}) with the store under "production", again on
// every repeat; every OnRestorePurchaseCompleteSignal completes that product with no source.
//
// BuyProduct logs the warning "BuyProduct <id>" and asks the store. A product the pack table does
// not hold is refused at once through onFail, and the store is not asked (nothing could be
// delivered for it). On the store's success the purchase completes, then onComplete runs; a
// failure only reaches onFail and records nothing.
//
// Completion (OnPurchaseComplete): the pack is looked up (a missing id fails with the table's
// error before anything is recorded), added to the owned packs once, one IapTransactionDidSucceed
// (OfferSku, CurrencyCode, Price from the store's product data) is tracked on every analytics
// hub, and the pack's rewards are granted from the source object (may be gone or null).
//
// IsProductOwned answers from the owned-pack list. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"

namespace Platform {
class GameObject;
}
namespace Core::Analytics {
class IAnalyticServices;
}
namespace Vesperin::Scripts::Models {
class FeatureIAPOwnerPackControllerData;
}
namespace Vesperin::Scripts::Blueprints {
class FeatureShopPackBlueprint;
}
namespace Vesperin::Scripts::Rewards {
class FeatureRewardHandler;
}

namespace Vesperin::Scripts::Services {

class FeatureIapServices : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using IIapServices = ServiceImplementation::IAPServices::IIapServices;
    using ProductData = ServiceImplementation::IAPServices::ProductData;

    FeatureIapServices(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<ILogService> logService,
                       std::shared_ptr<Models::FeatureIAPOwnerPackControllerData> ownerPacks,
                       std::shared_ptr<Blueprints::FeatureShopPackBlueprint> packBlueprint,
                       std::shared_ptr<IIapServices> iapServices,
                       std::vector<std::shared_ptr<Core::Analytics::IAnalyticServices>> analytics,
                       std::shared_ptr<Rewards::FeatureRewardHandler> rewardHandler);
    ~FeatureIapServices() override;

    void Initialize() override;
    void Dispose() override;

    void BuyProduct(Platform::GameObject* source, const std::string& productId,
                    std::function<void(std::string)> onComplete,
                    std::function<void(std::string)> onFail);
    void RestorePurchase(std::function<void()> onComplete);
    ProductData GetProductData(const std::string& productId);
    std::string GetPriceById(const std::string& productId, const std::string& defaultPrice);
    bool IsProductOwned(const std::string& productId) const;

    void RegisterPacks();
    void OnPurchaseComplete(const std::string& productId, Platform::GameObject* source);

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<ILogService> logService_;
    std::shared_ptr<Models::FeatureIAPOwnerPackControllerData> ownerPacks_;
    std::shared_ptr<Blueprints::FeatureShopPackBlueprint> packBlueprint_;
    std::shared_ptr<IIapServices> iapServices_;
    std::vector<std::shared_ptr<Core::Analytics::IAnalyticServices>> analytics_;
    std::shared_ptr<Rewards::FeatureRewardHandler> rewardHandler_;
    std::vector<Platform::SignalToken> tokens_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vesperin::Scripts::Services
