#pragma once
// FeatureStateMachine: the feature layer's reusable state machine (IFeatureStateMachine.h). A game
// derives its machine from it; the feature layer defines no states.
//
// Construction (derived classes only): every bound state, the log service, the signal bus. The
// states are keyed by their run-time class; two states of one class fail the construction
// (DuplicateKeyError). The machine owns neither the states nor their lifetime: the container does.
//
// A change to `next`, always in this order:
//   1. when a state is current: its Exit(); FeatureOnStateExitSignal(old); "Exit <Old> State!!!"
//   2. next becomes current
//   3. FeatureOnStateEnterSignal(next)
//   4. "Enter <Next> State!!!"
//   5. next.Enter()
// Class names are short (no namespace); lines go to the log service at LOG level. A change to the
// current state exits and enters it again. A model is set before step 1. An exception from Exit or
// Enter reaches the caller; when Exit throws, the current state stays. A change asked for inside
// Enter runs to its end before that Enter returns, and its state stays current.
//
// Initialize() (the container's hook) subscribes to FeatureManuallyChangeStateSignal: a request
// with a Model calls TransitionTo(type, model), one without calls TransitionTo(type). A derived
// machine that overrides Initialize calls this one first and may then make its first change.
// Requests for a class that is not a state, and model requests to a state that takes no std::any
// model, are dropped without a word. Tick() ticks the current state when it is a
// Platform::ITickable. The enter and exit signals must be declared by whoever installs a
// machine; the request signal by the feature signal installer. Main thread only.
#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "features/Vesperin/Scripts/StateMachine/IFeatureStateMachine.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Vesperin::Scripts::Signals {
struct FeatureManuallyChangeStateSignal;
}

namespace Vesperin::Scripts::StateMachine {

class FeatureStateMachine : public IFeatureStateMachine,
                            public Platform::IInitializable,
                            public Platform::ITickable {
public:
    using LogServicePtr = std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService>;
    using Inject =
        Platform::Deps<Platform::All<IFeatureGameState>,
                       Tovarin::Scripts::Utilities::LogService::ILogService, Platform::SignalBus>;
    using Interfaces = Platform::Interfaces<IFeatureStateMachine>;

    const std::shared_ptr<IFeatureGameState>& CurrentFeatureGameState() const final {
        return currentFeatureGameState_;
    }

    using IFeatureStateMachine::TransitionTo;
    void TransitionTo(Platform::TypeId stateType) override;
    virtual void TransitionTo(Platform::TypeId stateType, std::any model);
    void Initialize() override;
    void Tick() final;
    ~FeatureStateMachine() override;

    LogServicePtr LogService;
    std::shared_ptr<Platform::SignalBus> signalBus;
    std::unordered_map<std::type_index, std::shared_ptr<IFeatureGameState>> TypeToState;

protected:
    FeatureStateMachine(std::vector<std::shared_ptr<IFeatureGameState>> states,
                        LogServicePtr logService, std::shared_ptr<Platform::SignalBus> signalBus);

    std::shared_ptr<IFeatureGameState> FindState(Platform::TypeId stateType) const final;
    void ChangeState(std::shared_ptr<IFeatureGameState> next) final;

private:
    void OnManuallyChangeState(const Signals::FeatureManuallyChangeStateSignal& signal);

    std::shared_ptr<IFeatureGameState> currentFeatureGameState_;
    Platform::SignalToken requestToken_;
};

}  // namespace Vesperin::Scripts::StateMachine
