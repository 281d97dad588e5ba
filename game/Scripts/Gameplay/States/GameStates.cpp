/*
 * Moves the scene from loading to playing to won by turning one gameplay signal per state into a
 * change request. Enter subscribes, the handler fires the request on the same bus, and Exit
 * unsubscribes, so the states hold no reference to the machine.
 */
#include "game/Scripts/Gameplay/States/GameStates.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "game/Scripts/Gameplay/States/WinState.h"
#include "game/Scripts/Signal/GameplaySignals.h"

namespace Game::Scripts::Gameplay::States {

// Covers a state destroyed while still current, before Exit: its handler captures `this`.
BaseState::~BaseState() {
    Unlisten();
}

void BaseState::ChangeState(Platform::TypeId stateType) {
    Vesperin::Scripts::Signals::FeatureManuallyChangeStateSignal request;
    request.NextStateType = stateType;
    signalBus->Fire(request);
}

// Clearing the token makes a repeated call do nothing, as when the destructor follows Exit.
void BaseState::Unlisten() {
    if (token_) signalBus->TryUnsubscribe(token_);
    token_ = {};
}

LoadingGameplayState::LoadingGameplayState(
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    Platform::DiContainer& container, std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<IScreenManager> screenManager)
    : BaseState(std::move(signalBus)),
      gameAssets_(std::move(gameAssets)),
      container_(container),
      gameDataState_(std::move(gameDataState)),
      screenManager_(std::move(screenManager)) {}

void LoadingGameplayState::Enter() {
    Listen<Signal::LoadGameCompleteSignal>([this] { OnLoadGameplayComplete(); });
}

void LoadingGameplayState::Exit() {
    Unlisten();
}

void LoadingGameplayState::OnLoadGameplayComplete() {
    ChangeState<PlayingState>();
}

void PlayingState::Enter() {
    Listen<Signal::RagdollKilledSignal>([this] { ChangeState<WinState>(); });
}

void PlayingState::Exit() {
    Unlisten();
}

}  // namespace Game::Scripts::Gameplay::States
