/*
 * Runs the gameplay state machine on a real signal bus with two states, and checks which state is
 * current and which changes were asked for. Signals fired on the bus drive the machine, a change
 * is asked for with a further signal, and the fixture keeps the type named in each such request,
 * in order. Both tests call Initialize before they fire anything, as the fixture's constructor
 * only builds the machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/Gameplay/States/GameStates.h"
#include "game/Scripts/Gameplay/States/WinState.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/di/DiContainer.h"

namespace {

namespace GS = Game::Scripts::Gameplay::States;
namespace Sig = Game::Scripts::Signal;
using Vesperin::Scripts::Signals::FeatureManuallyChangeStateSignal;
using Vesperin::Scripts::Signals::FeatureOnStateEnterSignal;
using Vesperin::Scripts::Signals::FeatureOnStateExitSignal;

// The machine with the loading and playing states; requests for any other state are recorded.
class GameStateMachineTest : public ::testing::Test {
protected:
    GameStateMachineTest() {
        bus = std::make_shared<Platform::SignalBus>();
        bus->DeclareSignal<FeatureManuallyChangeStateSignal>();
        bus->DeclareSignal<FeatureOnStateEnterSignal>();
        bus->DeclareSignal<FeatureOnStateExitSignal>();
        Sig::DeclareGameplaySignals(*bus);
        // Subscribed before the machine exists, so no request is missed. The handler does not
        // filter: the change to the playing state is recorded as well as the one to the win state.
        bus->Subscribe<FeatureManuallyChangeStateSignal>(
            [this](const FeatureManuallyChangeStateSignal& s) {
                requests.push_back(s.NextStateType);
            });
        loading =
            std::make_shared<GS::LoadingGameplayState>(nullptr, container, bus, nullptr, nullptr);
        playing = std::make_shared<GS::PlayingState>(bus);
        machine = std::make_shared<GS::GameStateMachine>(
            std::vector<std::shared_ptr<GS::IFeatureGameState>>{loading, playing},
            std::make_shared<Tovarin::Scripts::Utilities::LogService::LogService>(), bus);
    }

    Platform::DiContainer container;
    std::shared_ptr<Platform::SignalBus> bus;
    std::vector<Platform::TypeId> requests;
    std::shared_ptr<GS::LoadingGameplayState> loading;
    std::shared_ptr<GS::PlayingState> playing;
    std::shared_ptr<GS::GameStateMachine> machine;
};

TEST_F(GameStateMachineTest, FollowsTheLevelFromLoadingToTheWin) {
    machine->Initialize();
    EXPECT_EQ(machine->CurrentFeatureGameState(), loading);

    // The kill means nothing while the level is still loading.
    bus->Fire(Sig::RagdollKilledSignal{});
    EXPECT_EQ(machine->CurrentFeatureGameState(), loading);

    bus->Fire(Sig::LoadGameCompleteSignal{});
    EXPECT_EQ(machine->CurrentFeatureGameState(), playing);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], Platform::TypeIdOf<GS::PlayingState>());

    // The signal that was ignored during loading now asks for the win state. The machine was not
    // given that state, so the request is checked and not the current state.
    bus->Fire(Sig::RagdollKilledSignal{});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], Platform::TypeIdOf<GS::WinState>());
}

TEST_F(GameStateMachineTest, AStateLeftStopsListening) {
    machine->Initialize();
    bus->Fire(Sig::LoadGameCompleteSignal{});
    machine->TransitionTo<GS::LoadingGameplayState>();
    // Drops the request left by the first load, so that one found after the kill could only come
    // from the state just left still listening.
    requests.clear();
    bus->Fire(Sig::RagdollKilledSignal{});
    EXPECT_TRUE(requests.empty());
    // The loading state listens again once it is current again.
    bus->Fire(Sig::LoadGameCompleteSignal{});
    EXPECT_EQ(machine->CurrentFeatureGameState(), playing);
}

}  // namespace
