#pragma once
// BaseBehaviour: the base of every behaviour. The container hands it the running game's state,
// the "Level" table and the scene's per-level state (subclasses inherit the constructor and its
// injection list); the dispatcher sets BehaviourSystem when it takes the behaviour in.
//   RealtimeLevelRecord()  the record of GameDataState::CurrentLevel, looked up on each use
//                          (KeyNotFoundError when the table lacks it)
//   RealtimeId()           the StarterId of the first starter row using this behaviour's key,
//                          or "" when none does
//   DoPlayAction(id)       runs the first chained row whose DoBehaviourId is id, its source
//                          resolved leniently; an id no chained row carries does nothing
// A behaviour that needs the objects it names holds them by handle across its waits.
#include <memory>
#include <string>

#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Behaviour/IBehaviour.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/di/Inject.h"

namespace Game::Scripts::Gameplay::Behaviour {

class BaseBehaviour : public IBehaviour {
public:
    using Interfaces = Platform::Interfaces<IBehaviour>;

    BaseBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                  std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                  std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState);

    Behaviour::BehaviourSystem* BehaviourSystem() const override { return behaviourSystem_; }
    void SetBehaviourSystem(Behaviour::BehaviourSystem* system) override {
        behaviourSystem_ = system;
    }

    std::shared_ptr<Blueprints::LevelRecord> RealtimeLevelRecord() const;
    std::string RealtimeId() const;
    void DoPlayAction(const std::string& id);

    std::shared_ptr<UserData::GameDataState> GameDataState;
    std::shared_ptr<Blueprints::LevelBlueprint> LevelBlueprint;
    std::shared_ptr<Gameplay::GamePlayDataState> GamePlayDataState;

private:
    Behaviour::BehaviourSystem* behaviourSystem_ = nullptr;
};

}  // namespace Game::Scripts::Gameplay::Behaviour
