/*
 * Tracks level progress in the player's stored data and answers reward and unlock questions from
 * the level table. Selecting, passing, skipping or losing a level changes FeatureUserLevelData and
 * ends with SaveAll, while starting one just fires a signal. GetLevelData makes a missing record
 * on request, so the totals and maxima cover just the records that exist. The reward queries walk
 * the table by level number and ask the inventory controller about ownership.
 */
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"

#include <algorithm>
#include <utility>

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"

namespace Vesperin::Scripts::Models {

namespace {
using Status = FeatureLevelItemData::Status;
}  // namespace

Platform::TypeId FeatureUserLevelData::ControllerType() const {
    return Platform::TypeIdOf<FeatureLevelDataControllerData>();
}

// Throws for a level without a record instead of making one, so callers fetch the record through
// the controller first.
void FeatureUserLevelData::SetLevelStatusByLevel(int level, FeatureLevelItemData::Status status) {
    auto it = LevelToLevelData.find(level);
    if (it == LevelToLevelData.end()) {
        throw Platform::KeyNotFoundError("The given key '" + std::to_string(level) +
                                         "' was not present in the dictionary.");
    }
    it->second->LevelStatus = status;
}

FeatureLevelDataControllerData::FeatureLevelDataControllerData(
    std::shared_ptr<Blueprints::FeatureLevelBlueprint> levelBlueprint,
    std::shared_ptr<FeatureUserLevelData> userLevelData,
    std::shared_ptr<FeatureInventoryDataControllerData> inventoryDataController,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
        handleUserDataServices)
    : levelBlueprint_(std::move(levelBlueprint)),
      userLevelData(std::move(userLevelData)),
      inventoryDataController_(std::move(inventoryDataController)),
      signalBus_(std::move(signalBus)),
      store_(std::move(handleUserDataServices)) {}

void FeatureLevelDataControllerData::SaveAll() {
    // The task is dropped, so callers go on without waiting for the save or seeing its result.
    store_->SaveAll().Forget();
}

void FeatureLevelDataControllerData::SelectLevel(int level) {
    userLevelData->CurrentLevel = level;
    SaveAll();
}

void FeatureLevelDataControllerData::PlayCurrentLevel() {
    signalBus_->Fire(Signals::FeatureLevelStartedSignal(userLevelData->CurrentLevel));
}

void FeatureLevelDataControllerData::PassCurrentLevel(int time) {
    // Must come before SetLevelStatusByLevel, which throws if this call has not made the record.
    auto current = GetLevelData(CurrentLevel());
    current->WinCount += 1;
    userLevelData->SetLevelStatusByLevel(current->Level, Status::Passed);
    Signals::FeatureLevelEndedSignal ended;
    ended.Level = CurrentLevel();
    ended.IsWin = true;
    ended.Time = time;
    // Fired before the level advances: passing level 4 reports 4, then CurrentLevel becomes 5.
    signalBus_->Fire(ended);
    userLevelData->CurrentLevel += 1;
    SaveAll();
}

void FeatureLevelDataControllerData::SkipCurrentLevel(int time) {
    auto current = GetCurrentLevelData();
    // Only a Locked level turns Skipped; one already Passed keeps its status and still counts in
    // MaxLevel.
    if (current->LevelStatus == Status::Locked) {
        userLevelData->SetLevelStatusByLevel(current->Level, Status::Skipped);
    }
    Signals::FeatureLevelSkippedSignal skipped;
    skipped.Level = CurrentLevel();
    skipped.Time = time;
    signalBus_->Fire(skipped);
    userLevelData->CurrentLevel += 1;
    SaveAll();
}

void FeatureLevelDataControllerData::LoseCurrentLevel(int time) {
    Signals::FeatureLevelEndedSignal ended;
    ended.Level = CurrentLevel();
    ended.IsWin = false;
    ended.Time = time;
    signalBus_->Fire(ended);
    // The loss is counted after the signal, whereas PassCurrentLevel counts its win before firing.
    // Status and CurrentLevel stay as they were, so the same level can be replayed.
    GetLevelData(CurrentLevel())->LoseCount += 1;
    SaveAll();
}

// Returns the stored record itself, so changes through the pointer reach the user data. A new
// record starts Locked with zero counts and is not saved here.
FeatureLevelDataControllerData::LevelPtr FeatureLevelDataControllerData::GetLevelData(int level) {
    auto& levels = userLevelData->LevelToLevelData;
    if (auto it = levels.find(level); it != levels.end()) return it->second;
    auto record = std::make_shared<FeatureLevelItemData>(level, Status::Locked, 0, 0, 0);
    levels.insert_or_assign(level, record);
    return record;
}

std::vector<FeatureLevelDataControllerData::LevelPtr>
FeatureLevelDataControllerData::GetAllLevels() {
    std::vector<LevelPtr> out;
    // Goes through GetLevelData, so listing the levels also adds a Locked record for each table
    // row that had none.
    for (const auto& [level, row] : *levelBlueprint_) out.push_back(GetLevelData(row->Level));
    return out;
}

int FeatureLevelDataControllerData::MaxLevel() const {
    int best = 0;
    for (const auto& [level, record] : userLevelData->LevelToLevelData) {
        if (record->LevelStatus == Status::Passed) best = std::max(best, record->Level);
    }
    return best;
}

// Counts every status but Locked, unlike MaxLevel: with 1 and 2 Passed and 3 Skipped, this gives 3
// and MaxLevel gives 2.
int FeatureLevelDataControllerData::TotalLevelSurpassed() const {
    int best = 0;
    for (const auto& [level, record] : userLevelData->LevelToLevelData) {
        if (record->LevelStatus != Status::Locked) best = std::max(best, record->Level);
    }
    return best;
}

int FeatureLevelDataControllerData::TotalWin() const {
    int total = 0;
    for (const auto& [level, record] : userLevelData->LevelToLevelData) total += record->WinCount;
    return total;
}

int FeatureLevelDataControllerData::TotalLose() const {
    int total = 0;
    for (const auto& [level, record] : userLevelData->LevelToLevelData) total += record->LoseCount;
    return total;
}

bool FeatureLevelDataControllerData::CheckLevelIsUnlockedStatus(int level) const {
    int position = -1;
    int index = 0;
    for (const auto& [key, record] : userLevelData->LevelToLevelData) {
        if (record->LevelStatus == Status::Skipped) position = index;
        ++index;
    }
    const int maxLevel = MaxLevel();
    if (position == -1 && level == 1 && maxLevel == 0) return true;
    return level == std::max(position, maxLevel) + 1;
}

// The search includes the given level and yields -1 when no reward is left. It takes the row count
// as the last level number, so rows must be numbered from 1 without gaps.
int FeatureLevelDataControllerData::NextRewardLevel(int level) const {
    const int count = static_cast<int>(levelBlueprint_->size());
    for (int n = level; n <= count; ++n) {
        if (!levelBlueprint_->GetDataById(n)->Rewards.empty()) return n;
    }
    return -1;
}

// Excludes the given level, and 0 stands for the start when no earlier level has rewards.
int FeatureLevelDataControllerData::PreviousRewardLevel(int level) const {
    for (int n = level - 1; n >= 1; --n) {
        if (!levelBlueprint_->GetDataById(n)->Rewards.empty()) return n;
    }
    return 0;
}

float FeatureLevelDataControllerData::GetRewardProgress(int level) const {
    const int next = NextRewardLevel(level);
    if (next < 0) return 0.0f;
    const int previous = PreviousRewardLevel(level);
    // With rewards at 5 and 10, level 7 gives (7 - 5) / (10 - 5) = 0.4 and level 10 gives 1. For
    // levels from 1 up, next is at least level and previous is below it, so the divisor is never
    // zero.
    return static_cast<float>(level - previous) / static_cast<float>(next - previous);
}

// Picks the first reward, in table order, that is not Owned. The result is empty both when no
// reward level remains and when everything at the next one is owned.
std::optional<std::string> FeatureLevelDataControllerData::GetRewardId(int currentLevel) {
    const int next = NextRewardLevel(currentLevel);
    if (next < 0) return std::nullopt;
    for (const auto& id : levelBlueprint_->GetDataById(next)->Rewards) {
        if (inventoryDataController_->GetItemData(id, FeatureItemData::Status::Locked)
                ->CurrentStatus != FeatureItemData::Status::Owned) {
            return id;
        }
    }
    return std::nullopt;
}

const Platform::OrderedMap<std::string, int>* FeatureLevelDataControllerData::GetAltReward(
    int currentLevel) const {
    const int next = NextRewardLevel(currentLevel);
    if (next < 0) return nullptr;
    // Points into the table's row without copying, so use it only while that row is alive.
    return &levelBlueprint_->GetDataById(next)->AltReward;
}

bool FeatureLevelDataControllerData::IsFeatureUnlocked(UnlockType feature) const {
    // One shared bit is enough, so a combined flag counts as unlocked when just one of its parts
    // is.
    return static_cast<int>(feature & userLevelData->UnlockedFeature) != 0;
}

// Adds bits and keeps those already set, so repeating a call changes nothing. It does not save;
// the change is stored with a later SaveAll.
void FeatureLevelDataControllerData::UnlockFeature(UnlockType feature) {
    userLevelData->UnlockedFeature = userLevelData->UnlockedFeature | feature;
}

void FeatureLevelDataControllerData::Register(Platform::Registry& registry) {
    registry
        .Add<FeatureLevelDataControllerData>(
            "FeatureLevelDataControllerData",
            "Vesperin.Scripts.Models.FeatureLevelDataControllerData")
        .Interface<LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<FeatureLevelDataControllerData>())
        .Field("userLevelData", &FeatureLevelDataControllerData::userLevelData,
               Platform::FieldAccess::NonPublic)
        .NonSerialized();
}

}  // namespace Vesperin::Scripts::Models
