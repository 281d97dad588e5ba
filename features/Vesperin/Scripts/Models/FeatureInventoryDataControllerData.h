#pragma once
// FeatureInventoryDataControllerData: the only writer of FeatureInventoryData.
//
// Currencies: an entry is made on the first read of an id, with Value 0 and MaxValue = the
// currency row's Max (the row must exist: the table's missing-id error otherwise).
// AddCurrency(v, id): new = old + v; below 0 -> FeatureOnNotEnoughCurrencySignal(id), nothing
// changes, false; else Value = min(MaxValue, new), FeatureOnUpdateCurrencySignal(id, applied
// change, final), true. UpdateCurrency sets min(MaxValue, final) with the same update signal.
//
// Items: the entry of every row of the item table is kept in step on each
// LoadBlueprintDataSucceedSignal (OnLoadBlueprintSuccess): stored items missing from a non-empty
// table are removed; rows without an entry get one (Owned when a default item, Unlocked when the
// shop sells it, else Locked); every entry gets its row attached; each category whose chosen
// item is not in the table gets its first default item chosen. An item table without rows (a
// missing or broken file) is logged as an error and nothing is reconciled, so no owned item is
// lost.
//
// AnimationFlyCurrency plays the coin flight to the first active currency counter of that
// currency under the root canvas, through the flying-reward animation when one is bound.
// Main thread only; the controller never saves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryData.h"
#include "features/Vesperin/Scripts/Services/FeatureRewardAnimationHooks.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
class RectTransform;
}  // namespace Platform

namespace Vesperin::Scripts::Rewards {
class IRewardRecord;
}

namespace Vesperin::Scripts::Models {

class FeatureInventoryDataControllerData : public LocalData::IFeatureControllerData,
                                           public Platform::IInitializable {
public:
    using Status = FeatureItemData::Status;
    using UnlockType = FeatureItemData::UnlockType;
    using ItemPtr = std::shared_ptr<FeatureItemData>;
    using Comparer = std::function<int(const ItemPtr&, const ItemPtr&)>;
    using Amounts = Platform::OrderedMap<std::string, int>;

    static constexpr const char* DefaultSoftCurrencyID = "Coin";

    using Inject = Platform::Deps<
        FeatureInventoryData, Platform::Optional<Services::IFeatureFlyingRewardAnimation>,
        Blueprints::FeatureCurrencyBlueprint, Blueprints::FeatureShopBlueprint, Platform::SignalBus,
        Blueprints::FeatureItemBlueprint,
        Platform::Optional<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>,
        Platform::Optional<Tovarin::Scripts::Utilities::IAudioService>,
        Platform::Optional<Tovarin::Scripts::Utilities::LogService::ILogService>>;

    FeatureInventoryDataControllerData(
        std::shared_ptr<FeatureInventoryData> inventoryData,
        std::shared_ptr<Services::IFeatureFlyingRewardAnimation> flyingAnimation,
        std::shared_ptr<Blueprints::FeatureCurrencyBlueprint> currencyBlueprint,
        std::shared_ptr<Blueprints::FeatureShopBlueprint> shopBlueprint,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Blueprints::FeatureItemBlueprint> itemBlueprint,
        std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>
            screenManager,
        std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService);

    void Initialize() override;

    // --- currencies ---
    int GetCurrencyValue(const std::string& id);
    std::shared_ptr<FeatureCurrencyData> GetCurrencyData(const std::string& id);
    Platform::Task<bool> AddCurrency(int addingValue, const std::string& id);
    bool IsAffordCurrency(const std::string& currencyName, int amount);
    bool IsAffordCurrency(const Amounts& currency, int time);
    void PayCurrency(const Amounts& currency, int time);
    bool IsCurrencyFull(const std::string& id);
    void UpdateCurrency(int finalValue, const std::string& id);
    // The entry must exist (KeyNotFoundError otherwise).
    int SetCurrencyWithCap(int value, const std::string& id);
    static std::string GetTempCurrencyKey(const std::string& currency) {
        return "Temp_" + currency;
    }
    void ApplyTempCurrency(const std::string& currency);
    void ResetTempCurrency(const std::string& currency);
    // Runs on by itself; the start rectangle may be null (nothing happens then).
    void AnimationFlyCurrency(const std::string& currencyId,
                              Platform::RectTransform* startAnimationRect,
                              const std::string& claimSoundKey, int minAnimAmount,
                              int maxAnimAmount, float timeAnimAnim,
                              float flyPunchPositionAnimFactor);

    // --- items ---
    ItemPtr GetItemData(const std::string& id, Status defaultStatusWhenCreateNew);
    bool HasItem(const std::string& id) const;
    bool TryGetItemData(const std::string& id, ItemPtr& itemData) const;
    ItemPtr UpdateStatusItemData(const std::string& id, Status status);
    Platform::Task<> AddItem(const Rewards::IRewardRecord& rewardRecord, Status status);
    Platform::Task<> AddItems(const std::vector<std::shared_ptr<Rewards::IRewardRecord>>& rewards);
    void SetOwnedItemData(const ItemPtr& itemData, bool isSelected);
    void AddItemData(const ItemPtr& itemData);
    std::optional<std::string> GetCurrentItemSelected(const std::string& category) const;
    void UpdateCurrentSelectedItem(const std::string& category, const std::string& id);
    // Null category: every category. Empty statuses: every status. Null orderBy: storage order.
    std::vector<ItemPtr> GetAllItems(const std::optional<std::string>& category,
                                     UnlockType unlockType, const Comparer& orderBy,
                                     const std::vector<Status>& statuses) const;
    ItemPtr GetFirstItem(const std::optional<std::string>& category, UnlockType unlockType,
                         const Comparer& orderBy, const std::vector<Status>& statuses) const;
    std::vector<ItemPtr> GetAllItemWithOrder(const std::optional<std::string>& category,
                                             UnlockType unlockType, const Comparer& comparer) const;
    std::vector<ItemPtr> GetDefaultItemByCategory(const std::string& category) const;
    Platform::OrderedMap<std::string, std::vector<ItemPtr>> GetDefaultItemWithCategory() const;
    Platform::OrderedMap<std::string, ItemPtr> GetAllItemAvailable() const;
    bool IsAlreadyContainedItem(const Amounts& reward) const;

    void OnLoadBlueprintSuccess();

    const std::shared_ptr<FeatureInventoryData>& Data() const { return inventoryData; }

    static void Register(Platform::Registry& registry);

private:
    Platform::Task<> FlyCurrency(std::string currencyId,
                                 Platform::Handle<Platform::RectTransform> start,
                                 std::string claimSoundKey, int minAnimAmount, int maxAnimAmount,
                                 float timeAnimAnim, float flyPunchPositionAnimFactor);

    std::shared_ptr<FeatureInventoryData> inventoryData;
    std::shared_ptr<Services::IFeatureFlyingRewardAnimation> flyingAnimation_;
    std::shared_ptr<Blueprints::FeatureCurrencyBlueprint> currencyBlueprint_;
    std::shared_ptr<Blueprints::FeatureShopBlueprint> shopBlueprint_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Blueprints::FeatureItemBlueprint> itemBlueprint_;
    std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>
        screenManager_;
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService_;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
};

}  // namespace Vesperin::Scripts::Models
