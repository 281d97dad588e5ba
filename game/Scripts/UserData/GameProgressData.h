#pragma once
// GameProgressData: the game's own persisted progress (key "LD-GameProgressData"), changed only
// through GameProgressDataController. A new record has level "1" unlocked and wears
// "body/normal,head/head"; a loaded one is never passed through Init. Empty texts stand for
// "none" (PlayerCurrentBodySkin, WeeklyReward).
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "platform/core/OrderedMap.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::UserData {

class GameProgressData : public Tovarin::Scripts::Interfaces::ILocalData,
                         public Vesperin::Scripts::LocalData::IFeatureLocalData {
public:
    static inline const std::string kDefaultSkin = "body/normal,head/head";

    void Init() override;
    Platform::TypeId ControllerType() const override;

    std::string CurrentLevel = "1";
    int CurrentTab = 0;
    Platform::OrderedMap<std::string, bool> LevelUnlocked;
    std::vector<int> LevelRewardClaimed;
    std::string PlayerCurrentBodySkin;
    bool FirstInit = true;
    int DailyQuestCount = 0;
    std::string WeeklyReward;
    int UnlockedQuestCount = 0;
    bool IsNeverRatePopup = false;
    bool IsRatePopup = false;
    bool IsFirstRatePopup = false;
    int CountLaterRatePopup = 0;
    int CountWinLevel = 0;
    int IsRateStar = 0;

    static void Register(Platform::Registry& registry);
};

}  // namespace Game::Scripts::UserData
