#pragma once
// FeatureTransactionData: one counter per cost id for the ad-count cost kinds, persisted as
// "LD-FeatureTransactionData". FeatureTransactionDataController changes it: CheckTransaction
// answers a row's count (storing 1 when there is none), AddTransaction adds one (storing 1 when
// there is none).
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Inject.h"

namespace Shop {

struct ShopCostRecord;

class FeatureTransactionData : public Tovarin::Scripts::Interfaces::ILocalData,
                               public Vesperin::Scripts::LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    Platform::OrderedMap<std::string, int> TransactionAdsUnlockedTime;
};

class FeatureTransactionDataController
    : public Vesperin::Scripts::LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<FeatureTransactionData>;
    explicit FeatureTransactionDataController(std::shared_ptr<FeatureTransactionData> data)
        : Data(std::move(data)) {}

    int CheckTransaction(const ShopCostRecord& row);
    void AddTransaction(const ShopCostRecord& row);

    std::shared_ptr<FeatureTransactionData> Data;
};

}  // namespace Shop
