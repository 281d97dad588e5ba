#include "game/Scripts/GameClasses.h"

#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Behaviour/BaseBehaviour.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/core/Registry.h"

namespace Game::Scripts {

void RegisterGameClasses(Platform::Registry& registry) {
    registry.SetModule("Game");
    Blueprints::RegisterLevelBlueprint(registry);
    Blueprints::RegisterGameTables(registry);
    Gameplay::RegisterLevelComponents(registry);
    Signal::RegisterGameplaySignals(registry);
    UserData::GameDataState::Register(registry);
    Gameplay::GamePlayDataState::Register(registry);
    registry.AddInterface<Gameplay::Behaviour::IBehaviour>(
        "IBehaviour", "Game.Scripts.Gameplay.Behaviour.IBehaviour");
    registry
        .Add<Gameplay::Behaviour::BaseBehaviour>("BaseBehaviour",
                                                 "Game.Scripts.Gameplay.Behaviour.BaseBehaviour")
        .Interface<Gameplay::Behaviour::IBehaviour>();
    Gameplay::Behaviour::BehaviourSystem::Register(registry);
    Gameplay::GamePlaySystem::Register(registry);
    Gameplay::UI::RegisterGameplayScreens(registry);
}

}  // namespace Game::Scripts
