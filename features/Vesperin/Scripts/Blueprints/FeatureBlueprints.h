#pragma once
// The feature layer's configuration tables (CSV under BlueprintData/, read by the table reader):
//
//   "VesperinCurrency"  FeatureCurrencyBlueprint  key Id (text)     FeatureCurrencyRecord
//   "VesperinItem"      FeatureItemBlueprint      key Id (text)     FeatureItemRecord
//   "VesperinLevel"     FeatureLevelBlueprint     key Level (int)   FeatureLevelRecord
//   "FeaturePreload"    FeaturePreloadBlueprint   key Id (text)     FeaturePreloadRecord
//   "VesperinShop"      FeatureShopBlueprint      key Id (text)     FeatureShopRecord
//   "VesperinShopIAP"   FeatureShopPackBlueprint  key Id (text)     FeatureShopPackRecord
//
// All but "FeaturePreload" always come from the resources folder. A missing key fails with the
// table's "Blueprint <Table> doesn't contain Id <key>"; callers rely on that for rows they need.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureItemData.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintByRow.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "platform/core/OrderedMap.h"
#include "services/ServiceImplementation/IAPServices/ProductType.h"

namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Blueprints {

namespace QB = Quellspan::BlueprintReader;

struct FeatureCurrencyRecord {
    std::string Id;
    std::string Name;
    std::string IconAddressable;
    int Max = 0;
    std::string FlyingObject;
};
class FeatureCurrencyBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, FeatureCurrencyRecord> {};

struct FeatureItemRecord {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string ImageAddress;
    std::string Category;
    bool IsDefaultItem = false;
};
class FeatureItemBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, FeatureItemRecord> {};

struct FeatureLevelRecord {
    int Level = 0;
    std::string PrefabName;
    std::string Description;
    // Item ids granted at this level; a non-empty list makes the level a reward milestone.
    std::vector<std::string> Rewards;
    Platform::OrderedMap<std::string, int> AltReward;
};
class FeatureLevelBlueprint : public QB::GenericBlueprintReaderByRow<int, FeatureLevelRecord> {};

struct FeaturePreloadRecord {
    std::string Id;
    std::string SourceScene;
    std::string IsManuallyLoadOnly;
    std::string IsStartLoad;
    std::string TargetScene;
    std::vector<std::string> ListGameObject;
    std::vector<std::string> ListTextures;
    std::vector<std::string> ListSprite;
    std::vector<std::string> ListScriptableObject;
    std::vector<std::string> ListTextAssets;
    std::vector<std::string> ListAudioClips;

    // The texts as booleans: true or false in any case, blanks around allowed; anything else
    // (also the empty text) is false.
    bool IsManuallyLoadOnlyBool() const;
    bool IsStartLoadBool() const;
};
class FeaturePreloadBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, FeaturePreloadRecord> {};

struct FeatureShopRecord {
    std::string Id;
    Models::FeatureItemData::UnlockType UnlockType = Models::FeatureItemData::UnlockType::None;
    std::string CurrencyID;
    int Price = 0;
};
class FeatureShopBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, FeatureShopRecord> {};

// A reward row of a pack; the sub-table's key column is RewardType.
struct FeatureRewardBlueprintData : Rewards::RewardRecord {
    int Repeat = 0;
    std::string RewardIcon;
    std::string RewardContent;
    std::string AddressableFlyingItem;
};

struct FeatureShopPackRecord {
    std::string Id;
    std::vector<std::string> Platforms;
    ServiceImplementation::IAPServices::ProductType ProductType =
        ServiceImplementation::IAPServices::ProductType::Consumable;
    std::string ImageAddress;
    std::string Name;
    std::string Description;
    std::string DefaultPrice;
    QB::BlueprintByRow<FeatureRewardBlueprintData> RewardIdToRewardDatas;
};
class FeatureShopPackBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, FeatureShopPackRecord> {
public:
    static constexpr const char* PlatformName = "Android";
    // The packs offered on this system's platform, in table order.
    std::vector<std::shared_ptr<FeatureShopPackRecord>> GetPack() const;
};

// Registers the records, the enumerations they use and the six tables.
void RegisterFeatureBlueprintClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts::Blueprints
