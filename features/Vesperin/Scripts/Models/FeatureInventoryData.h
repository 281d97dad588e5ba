#pragma once
// FeatureInventoryData: the player's currencies, items and the chosen item per item category
// (key "LD-FeatureInventoryData"), changed only by FeatureInventoryDataControllerData. Everything
// is empty in a new record; Init does nothing. The maps keep insertion order ("storage order").
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureItemData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "platform/core/OrderedMap.h"

namespace Vesperin::Scripts::Models {

// One currency balance: 0 <= Value <= MaxValue after every change through the controller.
// MaxValue is copied from the currency row when the entry is made and never refreshed.
struct FeatureCurrencyData {
    FeatureCurrencyData() = default;
    FeatureCurrencyData(std::string id, int value, int maxValue, int totalEarned)
        : Id(std::move(id)), Value(value), TotalEarned(totalEarned), MaxValue(maxValue) {}

    std::string Id;
    int Value = 0;
    int TotalEarned = 0;
    int MaxValue = 0;
};

class FeatureInventoryData : public Tovarin::Scripts::Interfaces::ILocalData,
                             public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    Platform::OrderedMap<std::string, std::string> CategoryToChosenItem;
    Platform::OrderedMap<std::string, std::shared_ptr<FeatureItemData>> IDToItemData;
    Platform::OrderedMap<std::string, std::shared_ptr<FeatureCurrencyData>> IDToCurrencyData;
};

}  // namespace Vesperin::Scripts::Models
