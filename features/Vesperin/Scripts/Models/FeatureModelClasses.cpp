/*
 * Describes the player's persisted records to the type registry, so that they can be reached by
 * type name and member name. One call works from the inside out: marker interfaces, enums, the
 * small element types held inside the records, the record classes, and last the controllers that
 * change those records. Each type gets a short name and a full dotted name, and each stored member
 * is paired with a text name. The function keeps no state of its own; everything goes into the
 * registry passed in.
 */
#include "features/Vesperin/Scripts/Models/FeatureModelClasses.h"

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureRewardDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::Models {

void RegisterFeatureModelClasses(Platform::Registry& registry) {
    using Tovarin::Scripts::Interfaces::ILocalData;
    using namespace LocalData;
    // A std::string rather than a bare literal, because two literals cannot be joined with + and
    // each full name below is built as ns + "...".
    const std::string ns = "Vesperin.Scripts.Models.";

    // The record classes below claim IFeatureLocalData through Interface, and controllers claim
    // IFeatureControllerData, so the interfaces are described before the types that refer to them.
    registry.AddInterface<IFeatureLocalData>("IFeatureLocalData",
                                             "Vesperin.Scripts.LocalData.IFeatureLocalData");
    registry.AddInterface<IFeatureControllerData>(
        "IFeatureControllerData", "Vesperin.Scripts.LocalData.IFeatureControllerData");
    registry.AddInterface<IFeatureIgnoreCreateLocalDataFromReflection>(
        "IFeatureIgnoreCreateLocalDataFromReflection",
        "Vesperin.Scripts.LocalData.IFeatureIgnoreCreateLocalDataFromReflection");

    // Two nested enums share the short name Status. Only the full name, which includes the owning
    // type, tells them apart, so keep the owner in it when adding another nested enum.
    registry.AddEnum<FeatureItemData::Status>("Status", ns + "FeatureItemData.Status")
        .Value("Owned", FeatureItemData::Status::Owned)
        .Value("Unlocked", FeatureItemData::Status::Unlocked)
        .Value("InProgress", FeatureItemData::Status::InProgress)
        .Value("Locked", FeatureItemData::Status::Locked);
    // A new level status needs a Value line here as well as an enumerator, since the registry
    // learns only the pairs listed.
    registry.AddEnum<FeatureLevelItemData::Status>("Status", ns + "FeatureLevelItemData.Status")
        .Value("Locked", FeatureLevelItemData::Status::Locked)
        .Value("Passed", FeatureLevelItemData::Status::Passed)
        .Value("Skipped", FeatureLevelItemData::Status::Skipped);

    // Elements of the records.
    registry.Add<FeatureLevelItemData>("FeatureLevelItemData", ns + "FeatureLevelItemData")
        .Field("Level", &FeatureLevelItemData::Level)
        .Field("LevelStatus", &FeatureLevelItemData::LevelStatus)
        .Field("StarCount", &FeatureLevelItemData::StarCount)
        .Field("LoseCount", &FeatureLevelItemData::LoseCount)
        .Field("WinCount", &FeatureLevelItemData::WinCount);
    registry.Add<FeatureCurrencyData>("FeatureCurrencyData", ns + "FeatureCurrencyData")
        .Field("Id", &FeatureCurrencyData::Id)
        .Field("Value", &FeatureCurrencyData::Value)
        .Field("TotalEarned", &FeatureCurrencyData::TotalEarned)
        .Field("MaxValue", &FeatureCurrencyData::MaxValue);
    // The table row is attached after loading, never stored.
    registry.Add<FeatureItemData>("FeatureItemData", ns + "FeatureItemData")
        .Field("Id", &FeatureItemData::Id)
        .Field("CurrentStatus", &FeatureItemData::CurrentStatus)
        .Field("RemainingAdsProgress", &FeatureItemData::RemainingAdsProgress);
    // LastTimeReceive has to be among the fields: a record rebuilt without it would fall back to
    // the minimum date, and IsDue would then report the reward as due at once.
    registry.Add<FeatureRewardItemData>("FeatureRewardItemData", ns + "FeatureRewardItemData")
        .Field("RewardValue", &FeatureRewardItemData::RewardValue)
        .Field("Repeat", &FeatureRewardItemData::Repeat)
        .Field("AddressableFlyingItem", &FeatureRewardItemData::AddressableFlyingItem)
        .Field("LastTimeReceive", &FeatureRewardItemData::LastTimeReceive);

    // The persisted data classes.
    registry.Add<FeatureUserLevelData>("FeatureUserLevelData", ns + "FeatureUserLevelData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("UnlockedFeature", &FeatureUserLevelData::UnlockedFeature)
        .Field("CurrentLevel", &FeatureUserLevelData::CurrentLevel)
        .Field("LevelToLevelData", &FeatureUserLevelData::LevelToLevelData)
        .Field("LastUnlockRewardLevel", &FeatureUserLevelData::LastUnlockRewardLevel);
    // Each record class in this block states the same two interfaces. A new record needs both of
    // them, one Field line for each member to be kept, a description of its element types above,
    // and its controller's Register call below.
    registry.Add<FeatureInventoryData>("FeatureInventoryData", ns + "FeatureInventoryData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("CategoryToChosenItem", &FeatureInventoryData::CategoryToChosenItem)
        .Field("IDToItemData", &FeatureInventoryData::IDToItemData)
        .Field("IDToCurrencyData", &FeatureInventoryData::IDToCurrencyData);
    // Two maps are nested here, so a stored reward is reached by pack id, then reward type, then
    // the members of FeatureRewardItemData.
    registry.Add<FeatureRewardData>("FeatureRewardData", ns + "FeatureRewardData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("PackIdToIdToRewardData", &FeatureRewardData::PackIdToIdToRewardData);
    registry.Add<FeatureUserSettingData>("FeatureUserSettingData", ns + "FeatureUserSettingData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("IsVibrationEnable", &FeatureUserSettingData::IsVibrationEnable)
        .Field("IsFlashLightEnable", &FeatureUserSettingData::IsFlashLightEnable);
    // FirstInstallDate defaults to the current time whenever an object is constructed, so the
    // first date survives a restart only because it is listed as a field.
    registry.Add<FeatureGameSessionData>("FeatureGameSessionData", ns + "FeatureGameSessionData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("FirstInstallDate", &FeatureGameSessionData::FirstInstallDate)
        .Field("OpenTime", &FeatureGameSessionData::OpenTime);
    // Only the two counters are kept; FeatureAdsControllerData adds up the total when asked.
    registry.Add<FeatureAdsData>("FeatureAdsData", ns + "FeatureAdsData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("WatchedInterstitialAds", &FeatureAdsData::WatchedInterstitialAds)
        .Field("WatchedRewardedAds", &FeatureAdsData::WatchedRewardedAds);
    // A plain list with no uniqueness of its own: AddPack checks before appending, so ids stand in
    // the order they were first added.
    registry.Add<FeatureIAPOwnerPackData>("FeatureIAPOwnerPackData", ns + "FeatureIAPOwnerPackData")
        .Interface<ILocalData>()
        .Interface<IFeatureLocalData>()
        .Field("OwnedPacks", &FeatureIAPOwnerPackData::OwnedPacks);

    // Their controllers.
    FeatureInventoryDataControllerData::Register(registry);
    FeatureLevelDataControllerData::Register(registry);
    // From here down, each controller describes itself in a static member function, because the
    // pointer to its private record member can be formed only inside the class.
    FeatureRewardDataControllerData::Register(registry);
    FeatureUserSettingDataControllerData::Register(registry);
    FeatureGameSessionControllerData::Register(registry);
    FeatureAdsControllerData::Register(registry);
    FeatureIAPOwnerPackControllerData::Register(registry);
}

}  // namespace Vesperin::Scripts::Models
