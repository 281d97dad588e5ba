/*
 * Ties the columns of the feature tables to record members by their quoted names, and turns raw
 * cells into answers where the plain text is not enough. Registration runs in dependency order:
 * enumerations, then a record with its key column, then the table made of such records, with the
 * reward types ahead of the pack record that nests them. After loading, the preload flags are
 * still text and are parsed on request, while GetPack filters the shop packs by platform. Nothing
 * here is cached, so both work from the current contents of the records.
 */
#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"

#include <algorithm>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "platform/core/Registry.h"
#include "platform/core/TextCompare.h"

namespace Vesperin::Scripts::Blueprints {

namespace {

// Trims by narrowing the view from both ends, so no text is copied. " TRUE\r" shrinks to "TRUE"
// and gives true; "1" and "yes" give false, and a text of blanks alone shrinks to the empty view
// and gives false too.
bool ParseBoolText(std::string_view text) {
    // The carriage return counts as blank so that the last cell of a line with Windows line ends
    // can still match.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Only "true" is compared, because "false" and a misspelt word lead to the same result; a typo
    // in the table therefore passes without an error.
    return Platform::EqualsIgnoreCase(text, "true");
}

}  // namespace

bool FeaturePreloadRecord::IsManuallyLoadOnlyBool() const {
    return ParseBoolText(IsManuallyLoadOnly);
}

bool FeaturePreloadRecord::IsStartLoadBool() const {
    return ParseBoolText(IsStartLoad);
}

// Walks the whole table on each call and builds a new list. The list holds the table's own
// records, so a change made through a returned pointer shows in the table as well. A row with an
// empty Platforms list is never offered.
std::vector<std::shared_ptr<FeatureShopPackRecord>> FeatureShopPackBlueprint::GetPack() const {
    std::vector<std::shared_ptr<FeatureShopPackRecord>> packs;
    for (const auto& [id, record] : *this) {
        // The comparison is exact: a row listing "iOS" and "Android" is kept, while one listing
        // only "android" is not.
        if (std::find(record->Platforms.begin(), record->Platforms.end(), PlatformName) !=
            record->Platforms.end()) {
            packs.push_back(record);
        }
    }
    return packs;
}

// The strings given to Field and Value are the names the data is matched by, so a C++ member may
// be renamed freely as long as its string stays the same.
void RegisterFeatureBlueprintClasses(Platform::Registry& registry) {
    using QB::AddBlueprintClass;
    using QB::AddBlueprintTable;
    using QB::BlueprintReaderAttribute;
    using QB::BlueprintScope;
    using QB::CsvHeaderKeyAttribute;
    using Item = Models::FeatureItemData;
    using ServiceImplementation::IAPServices::ProductType;
    // Prefix for the types of this namespace only; the enumerations and RewardRecord live
    // elsewhere and spell out their full names.
    const std::string ns = "Vesperin.Scripts.Blueprints.";

    // Needed by the UnlockType column of FeatureShopRecord, whose cells name one of these values.
    // A new enumerator must be added here too before data can use its name.
    registry
        .AddEnum<Item::UnlockType>("UnlockType",
                                   "Vesperin.Scripts.Models.FeatureItemData.UnlockType")
        .Value("None", Item::UnlockType::None)
        .Value("IAP", Item::UnlockType::IAP)
        .Value("SoftCurrency", Item::UnlockType::SoftCurrency)
        .Value("Ads", Item::UnlockType::Ads)
        .Value("Progression", Item::UnlockType::Progression)
        .Value("Gift", Item::UnlockType::Gift)
        .Value("DailyReward", Item::UnlockType::DailyReward)
        .Value("LuckySpin", Item::UnlockType::LuckySpin)
        .Value("StartedPack", Item::UnlockType::StartedPack)
        .Value("Shard", Item::UnlockType::Shard)
        .Value("All", Item::UnlockType::All)
        .Value("Default", Item::UnlockType::Default);
    // This enumeration belongs to the purchase services and may already be in the registry, so it
    // is added only when the lookup finds nothing.
    if (registry.Find<ProductType>() == nullptr) {
        registry
            .AddEnum<ProductType>("ProductType", "ServiceImplementation.IAPServices.ProductType")
            .Value("Consumable", ProductType::Consumable)
            .Value("NonConsumable", ProductType::NonConsumable)
            .Value("Subscription", ProductType::Subscription);
    }

    AddBlueprintClass<FeatureCurrencyRecord>(registry, "FeatureCurrencyRecord",
                                             ns + "FeatureCurrencyRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &FeatureCurrencyRecord::Id)
        .Field("Name", &FeatureCurrencyRecord::Name)
        .Field("IconAddressable", &FeatureCurrencyRecord::IconAddressable)
        .Field("Max", &FeatureCurrencyRecord::Max)
        .Field("FlyingObject", &FeatureCurrencyRecord::FlyingObject);
    // The first attribute argument names the data, which differs from the class name. The true
    // after it marks a table that always comes from the resources folder.
    AddBlueprintTable<FeatureCurrencyBlueprint>(
        registry, "FeatureCurrencyBlueprint", ns + "FeatureCurrencyBlueprint",
        BlueprintReaderAttribute("VesperinCurrency", true, BlueprintScope::Both));

    AddBlueprintClass<FeatureItemRecord>(registry, "FeatureItemRecord", ns + "FeatureItemRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &FeatureItemRecord::Id)
        .Field("Name", &FeatureItemRecord::Name)
        .Field("Description", &FeatureItemRecord::Description)
        .Field("ImageAddress", &FeatureItemRecord::ImageAddress)
        .Field("Category", &FeatureItemRecord::Category)
        .Field("IsDefaultItem", &FeatureItemRecord::IsDefaultItem);
    AddBlueprintTable<FeatureItemBlueprint>(
        registry, "FeatureItemBlueprint", ns + "FeatureItemBlueprint",
        BlueprintReaderAttribute("VesperinItem", true, BlueprintScope::Both));

    // The key column is Level rather than Id, and it is a number, in line with the int key of
    // FeatureLevelBlueprint.
    AddBlueprintClass<FeatureLevelRecord>(registry, "FeatureLevelRecord", ns + "FeatureLevelRecord")
        .Meta(CsvHeaderKeyAttribute("Level"))
        .Field("Level", &FeatureLevelRecord::Level)
        .Field("PrefabName", &FeatureLevelRecord::PrefabName)
        .Field("Description", &FeatureLevelRecord::Description)
        .Field("Rewards", &FeatureLevelRecord::Rewards)
        .Field("AltReward", &FeatureLevelRecord::AltReward);
    AddBlueprintTable<FeatureLevelBlueprint>(
        registry, "FeatureLevelBlueprint", ns + "FeatureLevelBlueprint",
        BlueprintReaderAttribute("VesperinLevel", true, BlueprintScope::Both));

    // The two flag columns are bound to the text members, not to the Bool methods, so an odd cell
    // is kept as written and counts as false only when it is asked for.
    AddBlueprintClass<FeaturePreloadRecord>(registry, "FeaturePreloadRecord",
                                            ns + "FeaturePreloadRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &FeaturePreloadRecord::Id)
        .Field("SourceScene", &FeaturePreloadRecord::SourceScene)
        .Field("IsManuallyLoadOnly", &FeaturePreloadRecord::IsManuallyLoadOnly)
        .Field("IsStartLoad", &FeaturePreloadRecord::IsStartLoad)
        .Field("TargetScene", &FeaturePreloadRecord::TargetScene)
        .Field("ListGameObject", &FeaturePreloadRecord::ListGameObject)
        .Field("ListTextures", &FeaturePreloadRecord::ListTextures)
        .Field("ListSprite", &FeaturePreloadRecord::ListSprite)
        .Field("ListScriptableObject", &FeaturePreloadRecord::ListScriptableObject)
        .Field("ListTextAssets", &FeaturePreloadRecord::ListTextAssets)
        .Field("ListAudioClips", &FeaturePreloadRecord::ListAudioClips);
    // The only table here that passes false, so it is not tied to the resources folder as the
    // others are.
    AddBlueprintTable<FeaturePreloadBlueprint>(
        registry, "FeaturePreloadBlueprint", ns + "FeaturePreloadBlueprint",
        BlueprintReaderAttribute("FeaturePreload", false, BlueprintScope::Both));

    AddBlueprintClass<FeatureShopRecord>(registry, "FeatureShopRecord", ns + "FeatureShopRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &FeatureShopRecord::Id)
        .Field("UnlockType", &FeatureShopRecord::UnlockType)
        .Field("CurrencyID", &FeatureShopRecord::CurrencyID)
        .Field("Price", &FeatureShopRecord::Price);
    AddBlueprintTable<FeatureShopBlueprint>(
        registry, "FeatureShopBlueprint", ns + "FeatureShopBlueprint",
        BlueprintReaderAttribute("VesperinShop", true, BlueprintScope::Both));

    // Has no key column of its own, because it serves as a base and not as a table row here.
    AddBlueprintClass<Rewards::RewardRecord>(registry, "RewardRecord",
                                             "Vesperin.Scripts.Rewards.RewardRecord")
        .Interface<Rewards::IRewardRecord>()
        .Field("RewardId", &Rewards::RewardRecord::RewardId)
        .Field("RewardType", &Rewards::RewardRecord::RewardType)
        .Field("RewardValue", &Rewards::RewardRecord::RewardValue);
    // The key RewardType is an inherited member. It and the other two reward fields come in
    // through Base, which is why they are not listed again.
    AddBlueprintClass<FeatureRewardBlueprintData>(registry, "FeatureRewardBlueprintData",
                                                  ns + "FeatureRewardBlueprintData")
        .Base<Rewards::RewardRecord>()
        .Interface<Rewards::IRewardRecord>()
        .Meta(CsvHeaderKeyAttribute("RewardType"))
        .Field("Repeat", &FeatureRewardBlueprintData::Repeat)
        .Field("RewardIcon", &FeatureRewardBlueprintData::RewardIcon)
        .Field("RewardContent", &FeatureRewardBlueprintData::RewardContent)
        .Field("AddressableFlyingItem", &FeatureRewardBlueprintData::AddressableFlyingItem);
    // RewardIdToRewardDatas is a table nested inside the row. Despite its name, its rows are keyed
    // by RewardType, as set on FeatureRewardBlueprintData above.
    AddBlueprintClass<FeatureShopPackRecord>(registry, "FeatureShopPackRecord",
                                             ns + "FeatureShopPackRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &FeatureShopPackRecord::Id)
        .Field("Platforms", &FeatureShopPackRecord::Platforms)
        .Field("ProductType", &FeatureShopPackRecord::ProductType)
        .Field("ImageAddress", &FeatureShopPackRecord::ImageAddress)
        .Field("Name", &FeatureShopPackRecord::Name)
        .Field("Description", &FeatureShopPackRecord::Description)
        .Field("DefaultPrice", &FeatureShopPackRecord::DefaultPrice)
        .Field("RewardIdToRewardDatas", &FeatureShopPackRecord::RewardIdToRewardDatas);
    AddBlueprintTable<FeatureShopPackBlueprint>(
        registry, "FeatureShopPackBlueprint", ns + "FeatureShopPackBlueprint",
        BlueprintReaderAttribute("VesperinShopIAP", true, BlueprintScope::Both));
}

}  // namespace Vesperin::Scripts::Blueprints
