#include "game/Scripts/UserData/GameDataState.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::UserData {

void GameDataState::Register(Platform::Registry& registry) {
    registry.Add<GameDataState>("GameDataState", "Game.Scripts.UserData.GameDataState")
        .Field("CurrentLevel", &GameDataState::CurrentLevel)
        .Field("CurrentLevelOrder", &GameDataState::CurrentLevelOrder);
}

RP_REGISTER_CLASS(Game, GameDataState)

}  // namespace Game::Scripts::UserData
