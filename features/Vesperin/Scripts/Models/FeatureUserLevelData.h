#pragma once
// FeatureUserLevelData: the player's progress through the numbered levels (key
// "LD-FeatureUserLevelData"), changed only by FeatureLevelDataControllerData. A new record is on
// level 1 with no level records and the Default set of unlocked features; Init does nothing.
// LevelToLevelData keeps the order in which levels were first met (stored with the level number
// as text key).
#include <memory>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureItemData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "platform/core/OrderedMap.h"

namespace Vesperin::Scripts::Models {

struct FeatureLevelItemData {
    enum class Status { Locked = 0, Passed = 1, Skipped = 2 };

    FeatureLevelItemData() = default;
    FeatureLevelItemData(int level, Status levelStatus, int loseCount, int winCount, int starCount)
        : Level(level),
          LevelStatus(levelStatus),
          StarCount(starCount),
          LoseCount(loseCount),
          WinCount(winCount) {}

    int Level = 0;
    Status LevelStatus = Status::Locked;
    int StarCount = 0;
    int LoseCount = 0;
    int WinCount = 0;
};

class FeatureUserLevelData : public Tovarin::Scripts::Interfaces::ILocalData,
                             public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    // The record must exist (KeyNotFoundError otherwise).
    void SetLevelStatusByLevel(int level, FeatureLevelItemData::Status status);

    FeatureItemData::UnlockType UnlockedFeature = FeatureItemData::UnlockType::Default;
    int CurrentLevel = 1;
    Platform::OrderedMap<int, std::shared_ptr<FeatureLevelItemData>> LevelToLevelData;
    int LastUnlockRewardLevel = 0;
};

}  // namespace Vesperin::Scripts::Models
