#pragma once
// The purchase service: a store behind one interface. The only implementation here is the dummy,
// which completes every purchase at once inside the call, answers "$2.99" for every price and
// reports every product as owned. A real store fires OnStartDoingIAPSignal when a purchase flow
// begins, success or failure when it ends, and the restore signal once per restored product.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/OrderedMap.h"
#include "services/ServiceImplementation/IAPServices/ProductType.h"

namespace Platform {
class DiContainer;
}

namespace ServiceImplementation::IAPServices {

struct IAPModel {
    std::string Id;
    IAPServices::ProductType ProductType = IAPServices::ProductType::Consumable;
};

struct ProductData {
    std::string Id;
    double Price = 0;
    std::string CurrencyCode;
};

struct OnIAPPurchaseSuccessSignal {
    std::string ProductId;
};
struct OnIAPPurchaseFailedSignal {
    OnIAPPurchaseFailedSignal() = default;
    OnIAPPurchaseFailedSignal(std::string productId, std::string error)
        : ProductId(std::move(productId)), Error(std::move(error)) {}
    std::string ProductId;
    std::string Error;
};
struct OnStartDoingIAPSignal {};
struct OnRestorePurchaseCompleteSignal {
    OnRestorePurchaseCompleteSignal() = default;
    explicit OnRestorePurchaseCompleteSignal(std::string productID)
        : ProductID(std::move(productID)) {}
    std::string ProductID;
};

class IIapServices {
public:
    virtual ~IIapServices() = default;
    virtual void InitIapServices(const Platform::OrderedMap<std::string, IAPModel>& iapPack,
                                 const std::string& environment) = 0;
    virtual void BuyProductID(const std::string& productId,
                              std::function<void(std::string)> onComplete,
                              std::function<void(std::string)> onFailed) = 0;
    virtual std::string GetPriceById(const std::string& productId,
                                     const std::string& defaultPrice) = 0;
    virtual void RestorePurchases(std::function<void()> onComplete) = 0;
    virtual bool IsProductOwned(const std::string& productId) = 0;
    virtual ProductData GetProductData(const std::string& productId) = 0;
};

class DummyIapServices : public IIapServices {
public:
    void InitIapServices(const Platform::OrderedMap<std::string, IAPModel>&,
                         const std::string&) override {}
    void BuyProductID(const std::string& productId, std::function<void(std::string)> onComplete,
                      std::function<void(std::string)>) override {
        if (onComplete) onComplete(productId);
    }
    std::string GetPriceById(const std::string&, const std::string&) override { return "$2.99"; }
    void RestorePurchases(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    bool IsProductOwned(const std::string&) override { return true; }
    ProductData GetProductData(const std::string&) override { return {}; }
};

// Binds IIapServices to the dummy (created at once) and declares the four purchase signals.
struct IapInstaller {
    static void Install(Platform::DiContainer& container);
};

}  // namespace ServiceImplementation::IAPServices
