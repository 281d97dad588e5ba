/*
 * Gives a new progress record its starting values, names the controller type that works on it, and
 * registers its fields by name. Init covers just the two members whose initialisers leave them
 * empty; the others start from the values in the class.
 */
#include "game/Scripts/UserData/GameProgressData.h"

#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::UserData {

void GameProgressData::Init() {
    // Without this entry the controller's IsLevelLocked would store false for level "1" and report
    // it locked.
    LevelUnlocked["1"] = true;
    // PlayerCurrentSkin() reads an empty text as this same default, so clearing the field later
    // also shows the default skin.
    PlayerCurrentBodySkin = kDefaultSkin;
}

Platform::TypeId GameProgressData::ControllerType() const {
    return Platform::TypeIdOf<GameProgressDataController>();
}

void GameProgressData::Register(Platform::Registry& registry) {
    // Field names are given as text apart from the members, so renaming a member does not rename
    // its registered field.
    registry.Add<GameProgressData>("GameProgressData", "Game.Scripts.UserData.GameProgressData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>()
        .Field("CurrentLevel", &GameProgressData::CurrentLevel)
        .Field("CurrentTab", &GameProgressData::CurrentTab)
        .Field("LevelUnlocked", &GameProgressData::LevelUnlocked)
        .Field("LevelRewardClaimed", &GameProgressData::LevelRewardClaimed)
        .Field("PlayerCurrentBodySkin", &GameProgressData::PlayerCurrentBodySkin)
        .Field("FirstInit", &GameProgressData::FirstInit)
        .Field("DailyQuestCount", &GameProgressData::DailyQuestCount)
        .Field("WeeklyReward", &GameProgressData::WeeklyReward)
        .Field("UnlockedQuestCount", &GameProgressData::UnlockedQuestCount)
        .Field("IsNeverRatePopup", &GameProgressData::IsNeverRatePopup)
        .Field("IsRatePopup", &GameProgressData::IsRatePopup)
        .Field("IsFirstRatePopup", &GameProgressData::IsFirstRatePopup)
        .Field("CountLaterRatePopup", &GameProgressData::CountLaterRatePopup)
        .Field("CountWinLevel", &GameProgressData::CountWinLevel)
        .Field("IsRateStar", &GameProgressData::IsRateStar);
}

RP_REGISTER_CLASS(Game, GameProgressData)

}  // namespace Game::Scripts::UserData
