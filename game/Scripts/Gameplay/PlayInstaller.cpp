/*
 * Fills a container with the level's state, behaviours, systems and events. Three classes are
 * bound by name, while the behaviours and events are found through their base type, so a newly
 * registered one is bound without a change here.
 */
#include "game/Scripts/Gameplay/PlayInstaller.h"

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Behaviour/IBehaviour.h"
#include "game/Scripts/Gameplay/Events/GameEvents.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "platform/di/DiContainer.h"

namespace Game::Scripts::Gameplay {

using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;

void PlayInstaller::Install(Platform::DiContainer& container) {
    // Without NonLazy the instance would be made only when something first asks for it.
    container.BindInterfacesAndSelfTo<GamePlayDataState>().AsCached().NonLazy();
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<Behaviour::IBehaviour>(
        container);
    container.BindInterfacesAndSelfTo<GamePlaySystem>().AsCached().NonLazy();
    container.BindInterfacesAndSelfTo<Behaviour::BehaviourSystem>().AsCached().NonLazy();
    // The order in which events hear signals follows from this binding, so binding one of them
    // separately could change it.
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<Events::BaseEvent>(container);
}

}  // namespace Game::Scripts::Gameplay
