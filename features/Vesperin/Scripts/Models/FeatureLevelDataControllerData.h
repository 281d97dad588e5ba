#pragma once
// FeatureLevelDataControllerData: the only writer of FeatureUserLevelData.
//
// Level operations (main thread, return at once):
//   SelectLevel(n)      CurrentLevel = n (unchecked), save all
//   PlayCurrentLevel()  FeatureLevelStartedSignal(CurrentLevel); no save
//   PassCurrentLevel(t) WinCount += 1, status Passed, FeatureLevelEndedSignal(win), CurrentLevel
//                       += 1, save all
//   SkipCurrentLevel(t) Locked -> Skipped (Passed stays), FeatureLevelSkippedSignal,
//                       CurrentLevel += 1, save all
//   LoseCurrentLevel(t) FeatureLevelEndedSignal(lose), LoseCount += 1, save all
// Signals fire before CurrentLevel moves, so listeners see the level just played. "Save all"
// starts the user-data store's SaveAll without waiting (every cached data class is written).
//
// Reads create records: GetLevelData(n) stores (n, Locked, 0, 0, 0) when missing, and so do
// CurrentLevel, GetCurrentLevelData and GetAllLevels.
//
// Reward milestones are rows of the level table with a non-empty Rewards list; the searches
// assume the table numbers its levels 1..row count (a gap fails with the table's missing-id
// error).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureUserLevelData.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Models {

class FeatureLevelDataControllerData : public LocalData::IFeatureControllerData {
public:
    using UnlockType = FeatureItemData::UnlockType;
    using LevelPtr = std::shared_ptr<FeatureLevelItemData>;

    using Inject = Platform::Deps<Blueprints::FeatureLevelBlueprint, FeatureUserLevelData,
                                  FeatureInventoryDataControllerData, Platform::SignalBus,
                                  Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>;

    FeatureLevelDataControllerData(
        std::shared_ptr<Blueprints::FeatureLevelBlueprint> levelBlueprint,
        std::shared_ptr<FeatureUserLevelData> userLevelData,
        std::shared_ptr<FeatureInventoryDataControllerData> inventoryDataController,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
            handleUserDataServices);

    void SelectLevel(int level);
    void PlayCurrentLevel();
    void PassCurrentLevel(int time);
    void SkipCurrentLevel(int time);
    void LoseCurrentLevel(int time);

    LevelPtr GetLevelData(int level);
    LevelPtr GetCurrentLevelData() { return GetLevelData(userLevelData->CurrentLevel); }
    int CurrentLevel() { return GetLevelData(userLevelData->CurrentLevel)->Level; }
    std::vector<LevelPtr> GetAllLevels();
    int MaxLevel() const;
    int TotalLevelSurpassed() const;
    int TotalWin() const;
    int TotalLose() const;
    bool CheckLevelIsUnlockedStatus(int level) const;

    float GetRewardProgress(int level) const;
    std::optional<std::string> GetRewardId(int currentLevel);
    // The next milestone's own map, or null past the last milestone.
    const Platform::OrderedMap<std::string, int>* GetAltReward(int currentLevel) const;

    UnlockType UnlockedFeature() const { return userLevelData->UnlockedFeature; }
    bool IsFeatureUnlocked(UnlockType feature) const;
    void UnlockFeature(UnlockType feature);
    int LastUnlockRewardLevel() const { return userLevelData->LastUnlockRewardLevel; }
    void SetLastUnlockRewardLevel(int level) { userLevelData->LastUnlockRewardLevel = level; }

    static void Register(Platform::Registry& registry);

private:
    int NextRewardLevel(int level) const;
    int PreviousRewardLevel(int level) const;
    void SaveAll();

    std::shared_ptr<Blueprints::FeatureLevelBlueprint> levelBlueprint_;
    std::shared_ptr<FeatureUserLevelData> userLevelData;
    std::shared_ptr<FeatureInventoryDataControllerData> inventoryDataController_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices> store_;
};

}  // namespace Vesperin::Scripts::Models
