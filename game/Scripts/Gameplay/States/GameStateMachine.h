#pragma once
// GameStateMachine: the gameplay scene's state machine over the feature state machine. Its
// initialise step subscribes to state change requests (the base's), then enters
// LoadingGameplayState. A scene reload builds a fresh machine and fresh states.
//
// GameStateMachineInstaller (the gameplay scene installs it before the level runner, so the
// loading state listens before the level can report itself ready): declares the state enter and
// exit signals on the scene's bus; binds GameStateMachine as one instance under its interfaces
// and itself, made when installation ends; binds every registered concrete IFeatureGameState
// (LoadingGameplayState, PlayingState, WinState, GameEndState, GameHomeState, GamePlayState)
// for the machine alone. The request signal comes from the feature signal installer.
#include <memory>
#include <vector>

#include "features/Vesperin/Scripts/StateMachine/FeatureStateMachine.h"
#include "platform/di/Installer.h"

namespace Game::Scripts::Gameplay::States {

class GameStateMachine : public Vesperin::Scripts::StateMachine::FeatureStateMachine {
public:
    using IFeatureGameState = Vesperin::Scripts::StateMachine::IFeatureGameState;

    GameStateMachine(std::vector<std::shared_ptr<IFeatureGameState>> states,
                     LogServicePtr logService, std::shared_ptr<Platform::SignalBus> signalBus);

    void Initialize() override;
};

class GameStateMachineInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Game::Scripts::Gameplay::States
