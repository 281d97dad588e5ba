/*
 * Keeps the level's map from object id to object handle, together with the flags the gameplay
 * classes share. Ids are added while a level is set up and looked up when its behaviour rows are
 * started. Clear has to come before a new level's ids.
 */
#include "game/Scripts/Gameplay/GamePlayDataState.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::Gameplay {

void GamePlayDataState::Add(const std::string& objectId, Platform::GameObject* object) {
    ObjectIdToGameObject.try_emplace(objectId, object);
}

// Add keeps an id that is already present, so entries left from an earlier level would win over
// new ones. IsGamePause and LevelJustPlayed keep their values.
void GamePlayDataState::Clear() {
    ObjectIdToGameObject.clear();
    IsGameEnd = false;
}

Platform::GameObject* GamePlayDataState::Find(const std::string& objectId) const {
    auto it = ObjectIdToGameObject.find(objectId);
    return it == ObjectIdToGameObject.end() ? nullptr : it->second.Get();
}

// Only an unregistered id throws; a registered object that is gone still comes back as nullptr, so
// callers have to test the result.
Platform::GameObject* GamePlayDataState::Get(const std::string& objectId) const {
    auto it = ObjectIdToGameObject.find(objectId);
    if (it == ObjectIdToGameObject.end())
        throw Platform::KeyNotFoundError("The given key '" + objectId +
                                         "' was not present in the dictionary.");
    return it->second.Get();
}

void GamePlayDataState::Register(Platform::Registry& registry) {
    registry.Add<GamePlayDataState>("GamePlayDataState", "Game.Scripts.Gameplay.GamePlayDataState")
        .Field("IsGamePause", &GamePlayDataState::IsGamePause)
        .Field("IsGameEnd", &GamePlayDataState::IsGameEnd)
        .Field("LevelJustPlayed", &GamePlayDataState::LevelJustPlayed);
}

RP_REGISTER_CLASS(Game, GamePlayDataState)

}  // namespace Game::Scripts::Gameplay
