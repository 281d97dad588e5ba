#pragma once
// GameProgressDataController: the rules over GameProgressData. None of them saves; the record is
// written whenever the user-data store saves all data.
//
//   CheckToSaveNext(id)  the next-level rule for the level just won or skipped: false (record
//                        unchanged) when its Order is below the stored CurrentLevel's; else
//                        CurrentLevel moves to the first table row whose Order is the stored
//                        level's plus 1 (stays on the last level) and the answer is true. An id
//                        the table lacks throws KeyNotFoundError.
//   IsLevelLocked(rec)   the stored answer (logged as "IsLevelLocked <id> - True|False"), or, for
//                        an id not seen yet, an entry false and true.
//   CheckIsRatePopup()   IsRatePopup = not "never" and RangeShowRate <= CountWinLevel -
//                        CountLaterRatePopup.
//   WeeklyRewardRecord   one list, refilled on each read with ("add_item", WeeklyReward, 1).
//
// A stored CurrentLevel the "Level" table lacks (after a table update) is logged and repaired to
// the unlocked level of highest Order (the first level by Order when none is unlocked): once the
// tables have loaded (LoadBlueprintDataSucceedSignal) and before the next-level rule applies.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::UserData {

class GameProgressDataController : public Vesperin::Scripts::LocalData::IFeatureControllerData {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    using Inject =
        Platform::Deps<GameProgressData, Blueprints::LevelBlueprint, Platform::Optional<Inventory>,
                       Blueprints::MiscParamBlueprint, Platform::Optional<Platform::SignalBus>,
                       Platform::Optional<ILogService>>;

    GameProgressDataController(std::shared_ptr<GameProgressData> data,
                               std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                               std::shared_ptr<Inventory> inventory,
                               std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint,
                               std::shared_ptr<Platform::SignalBus> signalBus,
                               std::shared_ptr<ILogService> logService);
    ~GameProgressDataController() override;

    std::shared_ptr<GameProgressData> Data;

    int DailyQuestCount() const { return Data->DailyQuestCount; }
    void SetDailyQuestCount(int v) { Data->DailyQuestCount = v; }
    int UnlockedQuestCount() const { return Data->UnlockedQuestCount; }
    void SetUnlockedQuestCount(int v) { Data->UnlockedQuestCount = v; }
    const std::string& WeeklyReward() const { return Data->WeeklyReward; }
    void SetWeeklyReward(std::string v) { Data->WeeklyReward = std::move(v); }
    int CurrentTab() const { return Data->CurrentTab; }
    void SetCurrentTab(int v) { Data->CurrentTab = v; }
    std::vector<int>& LevelRewardClaimed() { return Data->LevelRewardClaimed; }

    std::string PlayerCurrentSkin() const;
    void SetPlayerCurrentSkin(std::string skin) { Data->PlayerCurrentBodySkin = std::move(skin); }
    int UnlockLevelCount() const;
    const std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>>&
    WeeklyRewardRecord();

    bool CheckToSaveNext(const std::string& levelCheck);
    bool IsLevelLocked(const Blueprints::LevelRecord& record);
    void UnlockLevel(const std::string& id);
    void CheckIsRatePopup();
    bool GetIsRatePopup() const { return Data->IsRatePopup; }
    void NeverPopupRate() { Data->IsNeverRatePopup = true; }
    void AddCountPopupRate() { Data->CountLaterRatePopup = Data->CountWinLevel; }
    void AddCountWinLevel() { ++Data->CountWinLevel; }

    // Moves a stored CurrentLevel the table lacks to a level it has; true when it did.
    bool RepairCurrentLevel();

    static void Register(Platform::Registry& registry);

private:
    void Log(const std::string& text, bool error);

    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<Blueprints::MiscParamBlueprint> miscParamBlueprint_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<ILogService> logService_;
    Platform::SignalToken tablesLoaded_;
    std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>> weeklyReward_;
};

}  // namespace Game::Scripts::UserData
