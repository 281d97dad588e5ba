/*
 * Applies the level, skin and rate-popup rules to the shared GameProgressData record. Level
 * decisions join two sources: the record holds ids and unlocked flags, while the Level table
 * supplies each id's Order. Because a table update can drop the stored level, RepairCurrentLevel
 * runs both on the tables-loaded signal and inside CheckToSaveNext. The inventory, signal bus and
 * log service are optional, so the bus and the log are tested before use.
 */
#include "game/Scripts/UserData/GameProgressDataController.h"

#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/RegistryRecipe.h"

namespace Game::Scripts::UserData {

using Quellspan::Signals::LoadBlueprintDataSucceedSignal;

GameProgressDataController::GameProgressDataController(
    std::shared_ptr<GameProgressData> data,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Inventory> inventory,
    std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint,
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<ILogService> logService)
    : Data(std::move(data)),
      levelBlueprint_(std::move(levelBlueprint)),
      inventory_(std::move(inventory)),
      miscParamBlueprint_(std::move(miscParamBlueprint)),
      signalBus_(std::move(signalBus)),
      logService_(std::move(logService)) {
    // The handler captures this, so the token is kept for the destructor to unsubscribe before the
    // controller goes away.
    if (signalBus_ && signalBus_->IsDeclared<LoadBlueprintDataSucceedSignal>())
        tablesLoaded_ = signalBus_->Subscribe<LoadBlueprintDataSucceedSignal>(
            [this](const LoadBlueprintDataSucceedSignal&) { RepairCurrentLevel(); });
}

GameProgressDataController::~GameProgressDataController() {
    if (tablesLoaded_ && signalBus_) signalBus_->TryUnsubscribe(tablesLoaded_);
}

// Without a log service, errors still reach the console and plain messages are dropped.
void GameProgressDataController::Log(const std::string& text, bool error) {
    if (logService_) {
        if (error)
            logService_->Error(text);
        else
            logService_->Log(text, Tovarin::Scripts::Utilities::LogService::LogLevel::LOG);
    } else if (error) {
        Platform::Console::Error(text);
    }
}

std::string GameProgressDataController::PlayerCurrentSkin() const {
    return Data->PlayerCurrentBodySkin.empty() ? GameProgressData::kDefaultSkin
                                               : Data->PlayerCurrentBodySkin;
}

int GameProgressDataController::UnlockLevelCount() const {
    int count = 0;
    // Entries can be false, since IsLevelLocked adds them for levels merely asked about, so the
    // map's size would count too many: {"1": true, "2": false} gives 1.
    for (const auto& [id, unlocked] : Data->LevelUnlocked)
        if (unlocked) ++count;
    return count;
}

// The returned reference is to a member list that the next call clears and refills. An empty
// WeeklyReward still yields one record, with an empty id.
const std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>>&
GameProgressDataController::WeeklyRewardRecord() {
    weeklyReward_.clear();
    weeklyReward_.push_back(std::make_shared<Vesperin::Scripts::Rewards::RewardRecord>(
        Data->WeeklyReward, "add_item", 1));
    return weeklyReward_;
}

bool GameProgressDataController::RepairCurrentLevel() {
    // An empty table proves nothing about the stored level, so the record is left alone until
    // there are rows.
    if (!levelBlueprint_ || levelBlueprint_->empty()) return false;
    if (levelBlueprint_->Find(Data->CurrentLevel)) return false;
    std::shared_ptr<Blueprints::LevelRecord> best;   // unlocked, highest Order
    std::shared_ptr<Blueprints::LevelRecord> first;  // lowest Order
    for (const auto& [id, record] : *levelBlueprint_) {
        // Both comparisons are strict, so rows with equal Order keep the one met first. With
        // Orders 1 to 5 and levels 1 and 3 unlocked, best ends at 3 and first at 1.
        if (!first || record->Order < first->Order) first = record;
        auto it = Data->LevelUnlocked.find(id);
        if (it != Data->LevelUnlocked.end() && it->second && (!best || record->Order > best->Order))
            best = record;
    }
    // The table has at least one row here, so first is set even when nothing is unlocked.
    const auto& chosen = best ? best : first;
    Log("[GameProgress] The stored current level " + Data->CurrentLevel +
            " is not in the Level table; it becomes " + chosen->Id,
        true);
    Data->CurrentLevel = chosen->Id;
    return true;
}

bool GameProgressDataController::CheckToSaveNext(const std::string& levelCheck) {
    // Read before the stored level can change, so an unknown id throws with the record untouched.
    // With the stored level at Order 3, a check at Order 2 returns false, while 3 or 5 both move
    // it to 4: it advances one step from the stored level, not from the checked one.
    const int checkOrder = (*levelBlueprint_)[levelCheck]->Order;
    RepairCurrentLevel();
    const int currentOrder = (*levelBlueprint_)[Data->CurrentLevel]->Order;
    if (checkOrder < currentOrder) return false;
    for (const auto& [id, record] : *levelBlueprint_) {
        if (record->Order == currentOrder + 1) {
            if (!id.empty()) Data->CurrentLevel = id;
            break;
        }
    }
    return true;
}

bool GameProgressDataController::IsLevelLocked(const Blueprints::LevelRecord& record) {
    auto it = Data->LevelUnlocked.find(record.Id);
    if (it != Data->LevelUnlocked.end()) {
        const bool unlocked = it->second;
        Log("IsLevelLocked " + record.Id + " - " + (unlocked ? "True" : "False"), false);
        return !unlocked;
    }
    // Asking about an unseen level writes to the record; UnlockLevel later overwrites the entry
    // with true.
    Data->LevelUnlocked[record.Id] = false;
    return true;
}

void GameProgressDataController::UnlockLevel(const std::string& id) {
    Data->LevelUnlocked[id] = true;
}

void GameProgressDataController::CheckIsRatePopup() {
    Data->IsRatePopup = false;
    const float range = miscParamBlueprint_ ? miscParamBlueprint_->RangeShowRate : 0.0f;
    // With a range of 3, 5 wins and a later-count of 2, 3 <= 3 raises the popup. AddCountPopupRate
    // then sets the later-count to 5, so it next shows at 8 wins. With no parameter table the
    // range is 0.
    if (!Data->IsNeverRatePopup &&
        range <= static_cast<float>(Data->CountWinLevel - Data->CountLaterRatePopup))
        Data->IsRatePopup = true;
}

void GameProgressDataController::Register(Platform::Registry& registry) {
    registry
        .Add<GameProgressDataController>("GameProgressDataController",
                                         "Game.Scripts.UserData.GameProgressDataController")
        .Interface<Vesperin::Scripts::LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<GameProgressDataController>())
        .Field("Data", &GameProgressDataController::Data);
}

RP_REGISTER_CLASS(Game, GameProgressDataController)

}  // namespace Game::Scripts::UserData
