/*
 * Carries a purchase from the store to the player's rewards. Bought and restored products meet in
 * OnPurchaseComplete, which records ownership, reports to analytics and grants the pack's rewards;
 * the two routes differ in the source object passed and in who handles an exception. The pack
 * table is the reference for both: it fills the store's catalogue and decides which products may
 * be bought. Signal handlers are held through tokens_ and released by Dispose, while alive_
 * protects the store's success callback, which has no token.
 */
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"

#include <exception>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "platform/engine/GameObject.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace Vesperin::Scripts::Services {

namespace IAP = ServiceImplementation::IAPServices;

FeatureIapServices::FeatureIapServices(
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
    std::shared_ptr<Models::FeatureIAPOwnerPackControllerData> ownerPacks,
    std::shared_ptr<Blueprints::FeatureShopPackBlueprint> packBlueprint,
    std::shared_ptr<IIapServices> iapServices,
    std::vector<std::shared_ptr<Core::Analytics::IAnalyticServices>> analytics,
    std::shared_ptr<Rewards::FeatureRewardHandler> rewardHandler)
    : signalBus_(std::move(signalBus)),
      logService_(std::move(logService)),
      ownerPacks_(std::move(ownerPacks)),
      packBlueprint_(std::move(packBlueprint)),
      iapServices_(std::move(iapServices)),
      analytics_(std::move(analytics)),
      rewardHandler_(std::move(rewardHandler)) {}

FeatureIapServices::~FeatureIapServices() {
    *alive_ = false;
    // The signal handlers capture this, so they must be unsubscribed before the members go.
    // Running after an earlier Dispose does no harm, because tokens_ is empty by then.
    Dispose();
}

void FeatureIapServices::Initialize() {
    // The packs come from the blueprint table, so registration waits for its load signal instead
    // of running here directly.
    tokens_.push_back(signalBus_->Subscribe<Quellspan::Signals::LoadBlueprintDataSucceedSignal>(
        [this] { RegisterPacks(); }));
    tokens_.push_back(signalBus_->Subscribe<IAP::OnRestorePurchaseCompleteSignal>(
        [this](const IAP::OnRestorePurchaseCompleteSignal& signal) {
            // A restored product has no caller to report to, so an exception from its completion
            // is logged with the product id and does not travel on into the signal bus. Without a
            // log service it is dropped silently.
            try {
                OnPurchaseComplete(signal.ProductID, nullptr);
            } catch (const std::exception& e) {
                if (logService_) logService_->Exception(e, "Restored purchase " + signal.ProductID);
            }
        }));
}

void FeatureIapServices::Dispose() {
    for (const auto& token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
}

void FeatureIapServices::RegisterPacks() {
    Platform::OrderedMap<std::string, IAP::IAPModel> packs;
    // Keyed by pack id: if an id came twice, one entry would remain, holding the later
    // ProductType.
    for (const auto& pack : packBlueprint_->GetPack())
        packs.insert_or_assign(pack->Id, IAP::IAPModel{pack->Id, pack->ProductType});
    iapServices_->InitIapServices(packs, "production");
}

void FeatureIapServices::BuyProduct(Platform::GameObject* source, const std::string& productId,
                                    std::function<void(std::string)> onComplete,
                                    std::function<void(std::string)> onFail) {
    if (logService_) logService_->Warning("BuyProduct " + productId);
    if (!packBlueprint_->Find(productId)) {
        const std::string message = "BuyProduct " + productId + ": no such pack";
        if (logService_) logService_->Error(message);
        // Both callbacks are still intact here, since they are moved only further down, when the
        // store is asked. Either may be empty, hence the test before each call.
        if (onFail) onFail(message);
        return;
    }
    // The store may answer later, after the source (a button) is gone.
    Platform::Handle<Platform::GameObject> from(source);
    std::weak_ptr<bool> alive = alive_;
    // The success callback holds a raw this, so it carries the weak pointer to learn whether the
    // service still exists. onFail is handed over unwrapped because it needs nothing from the
    // service.
    iapServices_->BuyProductID(
        productId,
        [this, alive, from, productId, onComplete = std::move(onComplete)](std::string result) {
            // This test must stay ahead of any use of a member. Once the service is gone, neither
            // the completion nor onComplete runs.
            if (alive.expired()) return;
            // Completion goes first, so onComplete already finds the pack owned and its rewards
            // handed to the reward handler. If completion throws, onComplete is not called.
            OnPurchaseComplete(productId, from.Get());
            if (onComplete) onComplete(std::move(result));
        },
        std::move(onFail));
}

void FeatureIapServices::RestorePurchase(std::function<void()> onComplete) {
    iapServices_->RestorePurchases(std::move(onComplete));
}

FeatureIapServices::ProductData FeatureIapServices::GetProductData(const std::string& productId) {
    return iapServices_->GetProductData(productId);
}

std::string FeatureIapServices::GetPriceById(const std::string& productId,
                                             const std::string& defaultPrice) {
    // defaultPrice is only passed along; when it applies is for the store service to decide.
    return iapServices_->GetPriceById(productId, defaultPrice);
}

bool FeatureIapServices::IsProductOwned(const std::string& productId) const {
    return ownerPacks_->IsOwnerPack(productId);
}

void FeatureIapServices::OnPurchaseComplete(const std::string& productId,
                                            Platform::GameObject* source) {
    const auto record = packBlueprint_->GetDataById(productId);
    ownerPacks_->AddPack(productId);
    const ProductData product = iapServices_->GetProductData(productId);
    for (const auto& hub : analytics_) {
        // Each hub gets an event object of its own, so nothing one hub does to it can reach
        // another. With no hubs the loop is skipped and the rewards are still granted.
        auto event = std::make_shared<Core::Analytics::IapTransactionDidSucceed>();
        event->OfferSku = productId;
        event->CurrencyCode = product.CurrencyCode;
        event->Price = product.Price;
        hub->Track(event);
    }
    rewardHandler_->AddRewardsWithPackId(
        productId,
        std::vector<std::shared_ptr<Blueprints::FeatureRewardBlueprintData>>(
            record->RewardIdToRewardDatas.begin(), record->RewardIdToRewardDatas.end()),
        source);
}

}  // namespace Vesperin::Scripts::Services
