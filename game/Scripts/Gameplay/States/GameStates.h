#pragma once
// The gameplay scene's states besides the win (WinState.h).
//
//   LoadingGameplayState  entered first; on LoadGameCompleteSignal asks for PlayingState
//   PlayingState          on RagdollKilledSignal asks for WinState
//   GameEndState, GameHomeState, GamePlayState  bound with the others, never entered
//
// A state asks for a change through FeatureManuallyChangeStateSignal (ChangeState), so the
// machine stays the only one that switches states. Each state listens only while it is current:
// the win is entered at most once per scene.
#include <memory>

#include "features/Vesperin/Scripts/StateMachine/IFeatureGameState.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/di/TypeId.h"

namespace Game::Scripts::Gameplay::States {

using Vesperin::Scripts::StateMachine::IFeatureGameState;

class BaseState : public IFeatureGameState {
public:
    using Interfaces = Platform::Interfaces<IFeatureGameState>;

    ~BaseState() override;

    // Asks the machine for `stateType`, without a model.
    void ChangeState(Platform::TypeId stateType);
    template <class TState>
    void ChangeState() {
        ChangeState(Platform::TypeIdOf<TState>());
    }

    std::shared_ptr<Platform::SignalBus> signalBus;

protected:
    explicit BaseState(std::shared_ptr<Platform::SignalBus> bus) : signalBus(std::move(bus)) {}
    // Subscribes `handler` to S until Unlisten (or the state goes).
    template <class S, class F>
    void Listen(F handler) {
        Unlisten();
        token_ = signalBus->Subscribe<S>([handler](const S&) { handler(); });
    }
    void Unlisten();

private:
    Platform::SignalToken token_;
};

class LoadingGameplayState : public BaseState {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using Inject = Platform::Deps<Platform::Optional<Tovarin::Scripts::AssetLibrary::IGameAssets>,
                                  Platform::DiContainer, Platform::SignalBus,
                                  Platform::Optional<UserData::GameDataState>,
                                  Platform::Optional<IScreenManager>>;

    LoadingGameplayState(std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                         Platform::DiContainer& container,
                         std::shared_ptr<Platform::SignalBus> signalBus,
                         std::shared_ptr<UserData::GameDataState> gameDataState,
                         std::shared_ptr<IScreenManager> screenManager);

    void Enter() override;
    void Exit() override;
    void OnLoadGameplayComplete();

private:
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets_;
    Platform::DiContainer& container_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<IScreenManager> screenManager_;
};

class PlayingState : public BaseState {
public:
    explicit PlayingState(std::shared_ptr<Platform::SignalBus> signalBus)
        : BaseState(std::move(signalBus)) {}

    void Enter() override;
    void Exit() override;
};

class GameEndState : public IFeatureGameState {
public:
    using Interfaces = Platform::Interfaces<IFeatureGameState>;
    void Enter() override {}
    void Exit() override {}
};

class GameHomeState : public IFeatureGameState {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using Interfaces = Platform::Interfaces<IFeatureGameState>;
    using Inject = Platform::Deps<Platform::Optional<IScreenManager>>;

    explicit GameHomeState(std::shared_ptr<IScreenManager> screenManager)
        : screenManager_(std::move(screenManager)) {}
    void Enter() override {}
    void Exit() override {}

private:
    std::shared_ptr<IScreenManager> screenManager_;
};

class GamePlayState : public IFeatureGameState {
public:
    using Interfaces = Platform::Interfaces<IFeatureGameState>;
    void Enter() override {}
    void Exit() override {}
};

}  // namespace Game::Scripts::Gameplay::States
