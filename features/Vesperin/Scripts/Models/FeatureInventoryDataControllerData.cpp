/*
 * Manages the balances, items and chosen items held in FeatureInventoryData. Currency entries are
 * made on first access from the currency table, and AddCurrency and UpdateCurrency announce each
 * change with the difference really applied, which counters use to animate. Initialize subscribes
 * to the table-loaded signal, and its handler then reconciles stored items with the item table,
 * attaches the current rows and fills in missing choices. Queries by category depend on those rows
 * and pass over items without one. Flying coins are only a visual effect: they find a counter on
 * the root canvas and change no balance.
 */
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"

#include <algorithm>
#include <utility>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vesperin::Scripts::Models {

namespace {
using Signals::FeatureOnNotEnoughCurrencySignal;
using Signals::FeatureOnUpdateCurrencySignal;
}  // namespace

// Defined here because the record's own header doesn't include the controller class.
Platform::TypeId FeatureInventoryData::ControllerType() const {
    return Platform::TypeIdOf<FeatureInventoryDataControllerData>();
}

// A null flyingAnimation is replaced by FeatureNoFlyingRewardAnimation, so FlyCurrency can call it
// without a check. The screen manager, audio and log services may stay null, and their users test
// for that.
FeatureInventoryDataControllerData::FeatureInventoryDataControllerData(
    std::shared_ptr<FeatureInventoryData> inventoryData,
    std::shared_ptr<Services::IFeatureFlyingRewardAnimation> flyingAnimation,
    std::shared_ptr<Blueprints::FeatureCurrencyBlueprint> currencyBlueprint,
    std::shared_ptr<Blueprints::FeatureShopBlueprint> shopBlueprint,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Blueprints::FeatureItemBlueprint> itemBlueprint,
    std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService,
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : inventoryData(std::move(inventoryData)),
      flyingAnimation_(flyingAnimation
                           ? std::move(flyingAnimation)
                           : std::make_shared<Services::FeatureNoFlyingRewardAnimation>()),
      currencyBlueprint_(std::move(currencyBlueprint)),
      shopBlueprint_(std::move(shopBlueprint)),
      signalBus_(std::move(signalBus)),
      itemBlueprint_(std::move(itemBlueprint)),
      screenManager_(std::move(screenManager)),
      audioService_(std::move(audioService)),
      logService_(std::move(logService)) {}

// Has to run before the tables finish loading, or the item reconciliation for that load is missed.
void FeatureInventoryDataControllerData::Initialize() {
    signalBus_->Subscribe<Quellspan::Signals::LoadBlueprintDataSucceedSignal>(
        [this] { OnLoadBlueprintSuccess(); });
}

// --- currencies ------------------------------------------------------------------------------

std::shared_ptr<FeatureCurrencyData> FeatureInventoryDataControllerData::GetCurrencyData(
    const std::string& id) {
    auto& currencies = inventoryData->IDToCurrencyData;
    // An existing entry is returned without consulting the table, so it keeps the MaxValue it was
    // made with.
    if (auto it = currencies.find(id); it != currencies.end()) return it->second;
    // Looked up before the insert, so an id the table doesn't know fails here and leaves no entry
    // behind.
    const auto row = currencyBlueprint_->GetDataById(id);
    auto entry = std::make_shared<FeatureCurrencyData>(id, 0, row->Max, 0);
    currencies.insert_or_assign(id, entry);
    return entry;
}

// Even a plain read stores a zero entry for a currency seen for the first time.
int FeatureInventoryDataControllerData::GetCurrencyValue(const std::string& id) {
    return GetCurrencyData(id)->Value;
}

Platform::Task<bool> FeatureInventoryDataControllerData::AddCurrency(int addingValue,
                                                                     const std::string& id) {
    auto entry = GetCurrencyData(id);
    const int old = entry->Value;
    // Widened so the sum can't overflow before it is capped: 2,000,000,000 + 2,000,000,000 doesn't
    // fit an int.
    const long long wanted = static_cast<long long>(old) + addingValue;
    // A cost beyond the balance is refused whole. With 50 held, adding -80 gives -30, so the
    // shortage signal fires, the balance stays 50 and the result is false.
    if (wanted < 0) {
        signalBus_->Fire(FeatureOnNotEnoughCurrencySignal(id));
        co_return false;
    }
    const int final = static_cast<int>(std::min<long long>(entry->MaxValue, wanted));
    // Stored before the signal fires, so a listener that reads the balance sees the new value.
    entry->Value = final;
    // Carries the change after capping, not the requested one. With a maximum of 100 and 90 held,
    // adding 30 sends Amount 10 and FinalValue 100, so a counter starts from 90. At the cap the
    // signal still fires, with Amount 0.
    signalBus_->Fire(FeatureOnUpdateCurrencySignal(id, final - old, final));
    co_return true;
}

bool FeatureInventoryDataControllerData::IsAffordCurrency(const std::string& currencyName,
                                                          int amount) {
    return GetCurrencyValue(currencyName) >= amount;
}

// An empty price list is affordable. The product is widened, so 3 times 1,000,000,000 compares
// correctly against an int balance.
bool FeatureInventoryDataControllerData::IsAffordCurrency(const Amounts& currency, int time) {
    for (const auto& [id, amount] : currency) {
        if (GetCurrencyValue(id) < static_cast<long long>(time) * amount) return false;
    }
    return true;
}

// Each currency is paid by its own AddCurrency call and the results are dropped, so check
// IsAffordCurrency with the same arguments first. A price of 20 with time 3 becomes an addition of
// -60.
void FeatureInventoryDataControllerData::PayCurrency(const Amounts& currency, int time) {
    for (const auto& [id, amount] : currency) AddCurrency(-(time * amount), id).Forget();
}

bool FeatureInventoryDataControllerData::IsCurrencyFull(const std::string& id) {
    return GetCurrencyValue(id) >= currencyBlueprint_->GetDataById(id)->Max;
}

// Sets an absolute balance instead of adding to it, with the signed difference in the signal:
// going from 80 to 30 sends Amount -50, which a counter shows as a loss.
void FeatureInventoryDataControllerData::UpdateCurrency(int finalValue, const std::string& id) {
    auto entry = GetCurrencyData(id);
    const int old = entry->Value;
    const int final = std::min(entry->MaxValue, finalValue);
    entry->Value = final;
    signalBus_->Fire(FeatureOnUpdateCurrencySignal(id, final - old, final));
}

// Unlike the other setters this makes no entry and fires no signal, so counters don't react. The
// returned value is what was stored: asking for 150 with a maximum of 100 returns 100.
int FeatureInventoryDataControllerData::SetCurrencyWithCap(int value, const std::string& id) {
    auto it = inventoryData->IDToCurrencyData.find(id);
    if (it == inventoryData->IDToCurrencyData.end()) {
        throw Platform::KeyNotFoundError("The given key '" + id +
                                         "' was not present in the dictionary.");
    }
    it->second->Value = std::min(it->second->MaxValue, value);
    return it->second->Value;
}

// Copies the temporary balance over the real one and leaves the temporary one as it was. The
// temporary key is an ordinary currency id, so it needs its own row in the currency table.
void FeatureInventoryDataControllerData::ApplyTempCurrency(const std::string& currency) {
    UpdateCurrency(GetCurrencyValue(GetTempCurrencyKey(currency)), currency);
}

// The reverse copy: the temporary balance restarts from the real one, and the signal goes out
// under the temporary key.
void FeatureInventoryDataControllerData::ResetTempCurrency(const std::string& currency) {
    UpdateCurrency(GetCurrencyValue(currency), GetTempCurrencyKey(currency));
}

void FeatureInventoryDataControllerData::AnimationFlyCurrency(
    const std::string& currencyId, Platform::RectTransform* startAnimationRect,
    const std::string& claimSoundKey, int minAnimAmount, int maxAnimAmount, float timeAnimAnim,
    float flyPunchPositionAnimFactor) {
    // Without a start rectangle there is nothing to fly from. The raw pointer is wrapped in a
    // handle so the coroutine can test whether the object is still alive.
    if (startAnimationRect == nullptr) return;
    FlyCurrency(currencyId, Platform::Handle<Platform::RectTransform>(startAnimationRect),
                claimSoundKey, minAnimAmount, maxAnimAmount, timeAnimAnim,
                flyPunchPositionAnimFactor)
        .Forget();
}

// Strings come in by value because the task is forgotten by its caller, whose own strings may be
// gone while the coroutine is still running.
Platform::Task<> FeatureInventoryDataControllerData::FlyCurrency(
    std::string currencyId, Platform::Handle<Platform::RectTransform> start,
    std::string claimSoundKey, int minAnimAmount, int maxAnimAmount, float timeAnimAnim,
    float flyPunchPositionAnimFactor) {
    if (!start.IsAlive()) co_return;
    const std::string flyingObject = currencyBlueprint_->GetDataById(currencyId)->FlyingObject;
    auto* canvas = screenManager_ ? screenManager_->RootUICanvas() : nullptr;
    if (canvas == nullptr) co_return;
    Services::IFeatureCurrencyCounter* counter = nullptr;
    for (auto* candidate :
         canvas->GetGameObject()->GetComponentsInChildren<Services::IFeatureCurrencyCounter>(
             false)) {
        // The first counter showing this currency becomes the target; later ones are ignored.
        if (candidate != nullptr && candidate->CurrencyKey() == currencyId) {
            counter = candidate;
            break;
        }
    }
    // Checked before the sound, so a currency with no counter on the canvas neither flies nor
    // makes a noise.
    if (counter == nullptr) co_return;
    if (!claimSoundKey.empty() && audioService_) {
        audioService_->PlaySound(claimSoundKey, false, 1.0f, 1.0f, false);
    }
    auto flight = flyingAnimation_->PlayAnimation(start.Get(), minAnimAmount, maxAnimAmount,
                                                  timeAnimAnim, counter->CurrencyIcon(),
                                                  flyingObject, flyPunchPositionAnimFactor);
    co_await flight;
}

// --- items -----------------------------------------------------------------------------------

FeatureInventoryDataControllerData::ItemPtr FeatureInventoryDataControllerData::GetItemData(
    const std::string& id, Status defaultStatusWhenCreateNew) {
    // The row is fetched before the stored items are touched, and is also attached to an item that
    // already exists. The default status matters only when a new entry is made.
    const auto row = itemBlueprint_->GetDataById(id);
    auto& items = inventoryData->IDToItemData;
    auto it = items.find(id);
    ItemPtr item;
    if (it == items.end()) {
        item = std::make_shared<FeatureItemData>(id, row, defaultStatusWhenCreateNew);
        items.insert_or_assign(id, item);
    } else {
        item = it->second;
    }
    item->ItemBlueprintRecord = row;
    return item;
}

bool FeatureInventoryDataControllerData::HasItem(const std::string& id) const {
    return inventoryData->IDToItemData.find(id) != inventoryData->IDToItemData.end();
}

// Never creates an entry, unlike GetItemData, and leaves itemData untouched when it returns false.
bool FeatureInventoryDataControllerData::TryGetItemData(const std::string& id,
                                                        ItemPtr& itemData) const {
    auto it = inventoryData->IDToItemData.find(id);
    if (it == inventoryData->IDToItemData.end()) return false;
    itemData = it->second;
    return true;
}

FeatureInventoryDataControllerData::ItemPtr
FeatureInventoryDataControllerData::UpdateStatusItemData(const std::string& id, Status status) {
    ItemPtr item;
    if (!TryGetItemData(id, item)) {
        // The shop row itself isn't used. The call comes before the entry is made, so if it throws
        // for an id outside the shop, nothing is stored.
        shopBlueprint_->GetDataById(id);
        item = std::make_shared<FeatureItemData>(id, itemBlueprint_->GetDataById(id), status);
        inventoryData->IDToItemData.insert_or_assign(id, item);
    }
    item->CurrentStatus = status;
    return item;
}

Platform::Task<> FeatureInventoryDataControllerData::AddItem(
    const Rewards::IRewardRecord& rewardRecord, Status status) {
    // Locked is only a placeholder for a new entry; the requested status overwrites it at once.
    GetItemData(rewardRecord.GetRewardId(), Status::Locked)->CurrentStatus = status;
    co_return;
}

Platform::Task<> FeatureInventoryDataControllerData::AddItems(
    const std::vector<std::shared_ptr<Rewards::IRewardRecord>>& rewards) {
    for (const auto& reward : rewards) {
        auto adding = AddItem(*reward, Status::Locked);
        co_await adding;
    }
}

void FeatureInventoryDataControllerData::SetOwnedItemData(const ItemPtr& itemData,
                                                          bool isSelected) {
    itemData->CurrentStatus = Status::Owned;
    // Replaces any other object stored under this id, so pointers to the earlier one no longer
    // reflect the inventory.
    inventoryData->IDToItemData.insert_or_assign(itemData->Id, itemData);
    // The category comes from the item's row, so an item without one becomes owned but can't be
    // chosen.
    if (isSelected && itemData->ItemBlueprintRecord) {
        UpdateCurrentSelectedItem(itemData->ItemBlueprintRecord->Category, itemData->Id);
    }
}

void FeatureInventoryDataControllerData::AddItemData(const ItemPtr& itemData) {
    auto it = inventoryData->IDToItemData.find(itemData->Id);
    // Adding the very same object again is a no-op; a different object with the same id takes its
    // place.
    if (it != inventoryData->IDToItemData.end() && it->second == itemData) return;
    inventoryData->IDToItemData.insert_or_assign(itemData->Id, itemData);
}

std::optional<std::string> FeatureInventoryDataControllerData::GetCurrentItemSelected(
    const std::string& category) const {
    auto it = inventoryData->CategoryToChosenItem.find(category);
    if (it == inventoryData->CategoryToChosenItem.end()) return std::nullopt;
    return it->second;
}

void FeatureInventoryDataControllerData::UpdateCurrentSelectedItem(const std::string& category,
                                                                   const std::string& id) {
    inventoryData->CategoryToChosenItem.insert_or_assign(category, id);
}

std::vector<FeatureInventoryDataControllerData::ItemPtr>
FeatureInventoryDataControllerData::GetAllItems(const std::optional<std::string>& category,
                                                UnlockType /*unlockType*/, const Comparer& orderBy,
                                                const std::vector<Status>& statuses) const {
    std::vector<ItemPtr> out;
    for (const auto& [id, item] : inventoryData->IDToItemData) {
        // With no category given, items lacking a row are kept; with one given they are dropped,
        // since their category is unknown.
        if (category &&
            (!item->ItemBlueprintRecord || item->ItemBlueprintRecord->Category != *category)) {
            continue;
        }
        // An empty status list means no status filter.
        if (!statuses.empty() &&
            std::find(statuses.begin(), statuses.end(), item->CurrentStatus) == statuses.end()) {
            continue;
        }
        out.push_back(item);
    }
    // orderBy works as a three-way comparison, negative meaning a comes first. The stable sort
    // keeps storage order among equal items, and without a comparer the whole result stays in
    // storage order.
    if (orderBy) {
        std::stable_sort(out.begin(), out.end(),
                         [&](const ItemPtr& a, const ItemPtr& b) { return orderBy(a, b) < 0; });
    }
    return out;
}

FeatureInventoryDataControllerData::ItemPtr FeatureInventoryDataControllerData::GetFirstItem(
    const std::optional<std::string>& category, UnlockType /*unlockType*/, const Comparer& orderBy,
    const std::vector<Status>& statuses) const {
    auto items = GetAllItems(category, UnlockType::None, orderBy, statuses);
    // Null when no item passes the filters.
    return items.empty() ? nullptr : items.front();
}

std::vector<FeatureInventoryDataControllerData::ItemPtr>
FeatureInventoryDataControllerData::GetAllItemWithOrder(const std::optional<std::string>& category,
                                                        UnlockType /*unlockType*/,
                                                        const Comparer& comparer) const {
    // Falls back to the item class's default comparer, so this result is sorted even when the
    // caller gives no order.
    const Comparer order = comparer ? comparer : [](const ItemPtr& a, const ItemPtr& b) {
        return FeatureItemData::DefaultComparerInstance.Compare(a, b);
    };
    return GetAllItems(category, UnlockType::None, order, {});
}

std::vector<FeatureInventoryDataControllerData::ItemPtr>
FeatureInventoryDataControllerData::GetDefaultItemByCategory(const std::string& category) const {
    std::vector<ItemPtr> out;
    for (const auto& [id, item] : inventoryData->IDToItemData) {
        const auto& row = item->ItemBlueprintRecord;
        if (row && row->Category == category && row->IsDefaultItem) out.push_back(item);
    }
    return out;
}

Platform::OrderedMap<std::string, std::vector<FeatureInventoryDataControllerData::ItemPtr>>
FeatureInventoryDataControllerData::GetDefaultItemWithCategory() const {
    Platform::OrderedMap<std::string, std::vector<ItemPtr>> groups;
    for (const auto& [id, item] : inventoryData->IDToItemData) {
        const auto& row = item->ItemBlueprintRecord;
        if (!row) continue;
        // Creates the group before testing for a default, so a category without default items
        // still appears, with an empty list. Hats A (default) and B plus skin C (not default) give
        // hats: [A], skins: [].
        auto& group = groups[row->Category];
        if (row->IsDefaultItem) group.push_back(item);
    }
    return groups;
}

Platform::OrderedMap<std::string, FeatureInventoryDataControllerData::ItemPtr>
FeatureInventoryDataControllerData::GetAllItemAvailable() const {
    Platform::OrderedMap<std::string, ItemPtr> out;
    for (const auto& [id, item] : inventoryData->IDToItemData) {
        // Only Unlocked counts; items already Owned are left out.
        if (item->CurrentStatus == Status::Unlocked) out.insert_or_assign(id, item);
    }
    return out;
}

bool FeatureInventoryDataControllerData::IsAlreadyContainedItem(const Amounts& reward) const {
    for (const auto& [id, amount] : reward) {
        // Rewards can mix items with other ids such as currencies, which are skipped here. One
        // owned item is enough for true, and the amounts play no part.
        if (itemBlueprint_->Find(id) == nullptr) continue;
        ItemPtr item;
        if (TryGetItemData(id, item) && item->CurrentStatus == Status::Owned) return true;
    }
    return false;
}

void FeatureInventoryDataControllerData::OnLoadBlueprintSuccess() {
    if (itemBlueprint_->empty()) {
        // A missing or broken item table must not strip the player of every item.
        if (logService_) {
            logService_->Error(
                "The item table VesperinItem has no rows; the stored items are kept as they are");
        }
        return;
    }
    auto& items = inventoryData->IDToItemData;
    // Ids are collected first because erasing from the map while looping over it could invalidate
    // the iteration.
    std::vector<std::string> gone;
    for (const auto& [id, item] : items) {
        if (itemBlueprint_->Find(id) == nullptr) gone.push_back(id);
    }
    for (const auto& id : gone) items.erase(id);

    for (const auto& [id, row] : *itemBlueprint_) {
        if (auto it = items.find(id); it != items.end()) {
            // Known items keep their stored status; only the row is renewed.
            it->second->ItemBlueprintRecord = row;
            continue;
        }
        Status status = Status::Locked;
        // The default test comes first, so a default item that is also sold in the shop starts
        // Owned, not Unlocked. An item in neither group starts Locked.
        if (row->IsDefaultItem) {
            status = Status::Owned;
        } else if (shopBlueprint_->Find(id) != nullptr) {
            status = Status::Unlocked;
        }
        items.insert_or_assign(id, std::make_shared<FeatureItemData>(id, row, status));
    }

    // Has to follow the merge above, because the groups are built from the freshly attached rows.
    for (const auto& [category, defaults] : GetDefaultItemWithCategory()) {
        const auto chosen = GetCurrentItemSelected(category);
        // A choice still in the item table is kept. If the chosen hat was removed from it, the
        // category's first default in storage order takes over; a category with no default keeps
        // what it had.
        if (chosen && itemBlueprint_->Find(*chosen) != nullptr) continue;
        if (!defaults.empty()) UpdateCurrentSelectedItem(category, defaults.front()->Id);
    }
}

void FeatureInventoryDataControllerData::Register(Platform::Registry& registry) {
    registry
        .Add<FeatureInventoryDataControllerData>(
            "FeatureInventoryDataControllerData",
            "Vesperin.Scripts.Models.FeatureInventoryDataControllerData")
        .Interface<LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<FeatureInventoryDataControllerData>())
        .Field("inventoryData", &FeatureInventoryDataControllerData::inventoryData,
               Platform::FieldAccess::NonPublic)
        .NonSerialized();
}

}  // namespace Vesperin::Scripts::Models
