/*
 * Sets up the gameplay scene's state machine and supplies it with its states. The states travel
 * through the registry: the registration block records each class with its interface and a recipe,
 * Install walks the registered classes that derive from the interface and binds their recipes, and
 * the container hands the collected list to the constructor. Registration therefore has to run
 * before Install, and a further state needs an AddState line but no change to the installer.
 */
#include "game/Scripts/Gameplay/States/GameStateMachine.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Gameplay/States/GameStates.h"
#include "game/Scripts/Gameplay/States/WinState.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"
#include "platform/di/SignalBusInstaller.h"

namespace Game::Scripts::Gameplay::States {

GameStateMachine::GameStateMachine(std::vector<std::shared_ptr<IFeatureGameState>> states,
                                   LogServicePtr logService,
                                   std::shared_ptr<Platform::SignalBus> signalBus)
    : FeatureStateMachine(std::move(states), std::move(logService), std::move(signalBus)) {}

// The base goes first: a change request fired while the loading state is being entered would
// otherwise find no listener.
void GameStateMachine::Initialize() {
    FeatureStateMachine::Initialize();
    TransitionTo<LoadingGameplayState>();
}

void GameStateMachineInstaller::Install(Platform::DiContainer& container) {
    Platform::DeclareSignal<Vesperin::Scripts::Signals::FeatureOnStateEnterSignal>(container);
    Platform::DeclareSignal<Vesperin::Scripts::Signals::FeatureOnStateExitSignal>(container);
    // Without NonLazy the machine would wait until something asked for it, and the loading state
    // would not be entered before then.
    container.BindInterfacesAndSelfTo<GameStateMachine>().AsSingle().NonLazy();
    using Tovarin::Scripts::Utilities::Extension::ReflectionUtils;
    for (const Platform::ClassInfo* info :
         ReflectionUtils::GetAllDerivedTypes<IFeatureGameState>(false))
        container.BindRecipe(Platform::RecipeOf(*info), false, true)
            .AsCached()
            .WhenInjectedInto<GameStateMachine>();
}

namespace {
// Stores the recipe with the class info, so Install can bind the state from that info without
// knowing its C++ type.
template <class S>
void AddState(Platform::Registry& registry, const char* name, const char* fullName) {
    registry.Add<S>(name, fullName)
        .template Interface<IFeatureGameState>()
        .Meta(Platform::BindingRecipe::Of<S>());
}
}  // namespace

// The interface has to be known before the states that name it, and the lookup avoids adding it a
// second time when another registration already has.
RP_REGISTRATION(Game, GameStateMachine) {
    // The feature layer leaves the state interface to the game that has states.
    if (!registry.Find<IFeatureGameState>())
        registry.AddInterface<IFeatureGameState>("IFeatureGameState",
                                                 "Vesperin.Scripts.StateMachine.IFeatureGameState");
    registry.Add<GameStateMachine>("GameStateMachine",
                                   "Game.Scripts.Gameplay.States.GameStateMachine");
    AddState<LoadingGameplayState>(registry, "LoadingGameplayState",
                                   "Game.Scripts.Gameplay.States.LoadingGameplayState");
    AddState<PlayingState>(registry, "PlayingState", "Game.Scripts.Gameplay.States.PlayingState");
    AddState<WinState>(registry, "WinState", "Game.Scripts.Gameplay.States.WinState");
    AddState<GameEndState>(registry, "GameEndState", "Game.Scripts.Gameplay.States.GameEndState");
    AddState<GameHomeState>(registry, "GameHomeState",
                            "Game.Scripts.Gameplay.States.GameHomeState");
    AddState<GamePlayState>(registry, "GamePlayState",
                            "Game.Scripts.Gameplay.States.GamePlayState");
}

}  // namespace Game::Scripts::Gameplay::States
