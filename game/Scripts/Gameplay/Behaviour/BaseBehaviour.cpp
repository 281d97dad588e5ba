/*
 * Links a behaviour to the level table in both directions: from its own key to the starter row
 * that uses it, and from an id to the chained row to run next. Both lookups go through the current
 * level's record, and the chained run is passed back to the dispatcher.
 */
#include "game/Scripts/Gameplay/Behaviour/BaseBehaviour.h"

#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "platform/core/ClassDeclaration.h"

namespace Game::Scripts::Gameplay::Behaviour {

BaseBehaviour::BaseBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                             std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                             std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState)
    : GameDataState(std::move(gameDataState)),
      LevelBlueprint(std::move(levelBlueprint)),
      GamePlayDataState(std::move(gamePlayDataState)) {}

std::shared_ptr<Blueprints::LevelRecord> BaseBehaviour::RealtimeLevelRecord() const {
    return (*LevelBlueprint)[GameDataState->CurrentLevel];
}

std::string BaseBehaviour::RealtimeId() const {
    // The search matches on the behaviour's key but returns the row's StarterId, the id that a
    // chained row can then carry as its DoBehaviourId.
    const std::string id = Id();
    for (const auto& [key, row] : RealtimeLevelRecord()->StarterBehaviourAction) {
        if (row->StarterBehaviourActionId == id) return row->StarterId;
    }
    return {};
}

void BaseBehaviour::DoPlayAction(const std::string& id) {
    // Holding the record here keeps it alive while the dispatched behaviour starts.
    auto record = RealtimeLevelRecord();
    for (const auto& [key, row] : record->BehaviourAction) {
        if (row->DoBehaviourId != id) continue;
        auto* source = GamePlayDataState->Find(row->DoBehaviourSourceId);
        // A behaviour no dispatcher has taken in, or whose dispatcher is gone, runs nothing.
        if (behaviourSystem_)
            behaviourSystem_->DoBehaviour(source, row->DoBehaviourActionId, row->DoBehaviourValue);
        return;
    }
}

RP_REGISTRATION(Game, BaseBehaviour) {
    registry.AddInterface<IBehaviour>("IBehaviour", "Game.Scripts.Gameplay.Behaviour.IBehaviour");
    registry.Add<BaseBehaviour>("BaseBehaviour", "Game.Scripts.Gameplay.Behaviour.BaseBehaviour")
        .Interface<IBehaviour>();
}

}  // namespace Game::Scripts::Gameplay::Behaviour
