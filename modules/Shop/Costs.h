#pragma once
// The shop's cost kinds. Each pays one cost row of its kind (CostType equal to its Id):
//   "Coin"             CoinCost      affordable with at least CostValue coins; takes them
//   "IAP"              IAPCost       always affordable; buys the store product CostValue and
//                                    answers when the store does (true on its completion)
//   "Local_Ads_Count"  LocalAdsCost  affordable while the row's counter is at least CostValue
//                                    (a first look stores 1); pays nothing
//   "Ads"              AdsCost       always affordable; a rewarded ad at "UnlockSkin": true when
//                                    watched, false (and the row's counter + 1) when it fails
// CostValue is a whole number for "Coin" and "Local_Ads_Count": another text fails with a
// FormatError before anything is paid. A failure raises OnPurchaseFail, a payment
// OnPurchaseSuccess (both may be subscribed from any thread). Refund gives back what a
// successful Purchase took, for a purchase that failed as a whole (only coins can be given back).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modules/Shop/FeatureTransactionData.h"
#include "modules/Shop/ShopBlueprint.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"

namespace Vesperin::Scripts::Models {
class FeatureInventoryDataControllerData;
}
namespace Vesperin::Scripts::Services {
class FeatureIapServices;
class FeatureAdsServices;
}  // namespace Vesperin::Scripts::Services

namespace Shop {

class ICost {
public:
    virtual ~ICost() = default;
    virtual std::string Id() const = 0;
    virtual bool CanAfford(const ShopCostRecord& row) = 0;
    virtual Platform::Task<bool> Purchase(ShopCostRecord row) = 0;
    virtual void PurchaseFail(const ShopCostRecord& row) = 0;
    virtual void PurchaseSuccess(const ShopCostRecord& row) = 0;
    virtual void Refund(const ShopCostRecord&) {}
};

class BaseCost : public ICost {
public:
    using Listener = std::function<void(const ShopCostRecord&)>;
    void PurchaseFail(const ShopCostRecord& row) override;
    void PurchaseSuccess(const ShopCostRecord& row) override;
    // Returns an id for the matching Remove call.
    int AddOnPurchaseFail(Listener listener);
    int AddOnPurchaseSuccess(Listener listener);
    void RemoveListener(int id);

protected:
    // The amount of a row, as a whole number (FormatError otherwise).
    static int Amount(const ShopCostRecord& row);

private:
    void Raise(bool success, const ShopCostRecord& row);
    struct Entry {
        int id;
        bool success;
        std::shared_ptr<Listener> fn;
    };
    std::mutex mutex_;
    std::shared_ptr<const std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
    int nextId_ = 1;
};

class CoinCost : public BaseCost {
public:
    using Interfaces = Platform::Interfaces<ICost>;
    explicit CoinCost(
        std::shared_ptr<Vesperin::Scripts::Models::FeatureInventoryDataControllerData> inventory)
        : inventory_(std::move(inventory)) {}
    std::string Id() const override { return "Coin"; }
    bool CanAfford(const ShopCostRecord& row) override;
    Platform::Task<bool> Purchase(ShopCostRecord row) override;
    void Refund(const ShopCostRecord& row) override;

private:
    std::shared_ptr<Vesperin::Scripts::Models::FeatureInventoryDataControllerData> inventory_;
};

class IAPCost : public BaseCost {
public:
    using Interfaces = Platform::Interfaces<ICost>;
    explicit IAPCost(std::shared_ptr<Vesperin::Scripts::Services::FeatureIapServices> iap)
        : iap_(std::move(iap)) {}
    std::string Id() const override { return "IAP"; }
    bool CanAfford(const ShopCostRecord&) override { return true; }
    Platform::Task<bool> Purchase(ShopCostRecord row) override;

private:
    std::shared_ptr<Vesperin::Scripts::Services::FeatureIapServices> iap_;
};

class LocalAdsCost : public BaseCost {
public:
    using Interfaces = Platform::Interfaces<ICost>;
    explicit LocalAdsCost(std::shared_ptr<FeatureTransactionDataController> transactions)
        : transactions_(std::move(transactions)) {}
    std::string Id() const override { return "Local_Ads_Count"; }
    bool CanAfford(const ShopCostRecord& row) override;
    Platform::Task<bool> Purchase(ShopCostRecord row) override;
    void PurchaseFail(const ShopCostRecord& row) override;

private:
    std::shared_ptr<FeatureTransactionDataController> transactions_;
};

class AdsCost : public BaseCost {
public:
    using Interfaces = Platform::Interfaces<ICost>;
    static constexpr const char* Placement = "UnlockSkin";
    AdsCost(std::shared_ptr<FeatureTransactionDataController> transactions,
            std::shared_ptr<Vesperin::Scripts::Services::FeatureAdsServices> ads)
        : transactions_(std::move(transactions)), ads_(std::move(ads)) {}
    std::string Id() const override { return "Ads"; }
    bool CanAfford(const ShopCostRecord&) override { return true; }
    Platform::Task<bool> Purchase(ShopCostRecord row) override;
    void PurchaseFail(const ShopCostRecord& row) override;

private:
    std::shared_ptr<FeatureTransactionDataController> transactions_;
    std::shared_ptr<Vesperin::Scripts::Services::FeatureAdsServices> ads_;
};

}  // namespace Shop
