/*
 * Runs the state changes of a game: a request arrives as a direct TransitionTo call or as a
 * signal, is looked up by class in TypeToState, and ends in ChangeState, which alone replaces the
 * current state. Requests that match no state stop at the lookup and leave the current state
 * untouched. Signal requests work only after Initialize, and the destructor ends that
 * subscription.
 */
#include "features/Vesperin/Scripts/StateMachine/FeatureStateMachine.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/core/Errors.h"

namespace Vesperin::Scripts::StateMachine {

using Tovarin::Scripts::Utilities::LogService::LogLevel;

namespace {
// typeid on a reference to a polymorphic class yields the run-time class, so the log names the
// concrete state and not the interface.
std::string ShortName(const IFeatureGameState& state) {
    return ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(state));
}
}  // namespace

FeatureStateMachine::FeatureStateMachine(std::vector<std::shared_ptr<IFeatureGameState>> states,
                                         LogServicePtr logService,
                                         std::shared_ptr<Platform::SignalBus> bus)
    : LogService(std::move(logService)), signalBus(std::move(bus)) {
    // Null entries are skipped, so they can never be found by a later lookup.
    for (auto& state : states) {
        if (!state) continue;
        const IFeatureGameState& object = *state;
        std::type_index type(typeid(object));
        if (!TypeToState.emplace(type, state).second)
            throw Platform::DuplicateKeyError("A state of class " + Platform::TypeName(type) +
                                              " is bound twice");
    }
}

FeatureStateMachine::~FeatureStateMachine() {
    // A machine of a scene may go before the bus it listens on.
    if (requestToken_) signalBus->TryUnsubscribe(requestToken_);
}

void FeatureStateMachine::Initialize() {
    // The callback captures this, so the subscription must not outlive the machine; the token is
    // what lets the destructor end it. Call this once, since a second call would overwrite the
    // first token.
    requestToken_ = signalBus->Subscribe<Signals::FeatureManuallyChangeStateSignal>(
        [this](const Signals::FeatureManuallyChangeStateSignal& s) { OnManuallyChangeState(s); });
}

void FeatureStateMachine::OnManuallyChangeState(
    const Signals::FeatureManuallyChangeStateSignal& signal) {
    // Only an empty std::any counts as no model; one holding 0 or a null pointer still takes the
    // model path.
    if (signal.Model.has_value()) {
        TransitionTo(signal.NextStateType, signal.Model);
    } else {
        TransitionTo(signal.NextStateType);
    }
}

std::shared_ptr<IFeatureGameState> FeatureStateMachine::FindState(Platform::TypeId type) const {
    if (!type) return nullptr;
    auto it = TypeToState.find(type.Type());
    return it == TypeToState.end() ? nullptr : it->second;
}

void FeatureStateMachine::TransitionTo(Platform::TypeId stateType) {
    if (auto state = FindState(stateType)) ChangeState(std::move(state));
}

void FeatureStateMachine::TransitionTo(Platform::TypeId stateType, std::any model) {
    auto state = FindState(stateType);
    // The cast gives null both for a missing state and for one that takes another model type, so
    // one check covers both. A state taking an int model is not matched even when the std::any
    // holds an int.
    auto* takesModel = dynamic_cast<IFeatureGameStateWithModel<std::any>*>(state.get());
    if (!takesModel) return;
    takesModel->SetModel(std::move(model));
    ChangeState(std::move(state));
}

// next must not be null, as it is dereferenced below; the callers check their lookup first.
void FeatureStateMachine::ChangeState(std::shared_ptr<IFeatureGameState> next) {
    if (auto old = currentFeatureGameState_) {
        old->Exit();
        signalBus->Fire(Signals::FeatureOnStateExitSignal(old));
        LogService->Log("Exit " + ShortName(*old) + " State!!!", LogLevel::LOG);
    }
    // Set before the signal fires, so listeners that ask for the current state already get the new
    // one.
    currentFeatureGameState_ = next;
    signalBus->Fire(Signals::FeatureOnStateEnterSignal(next));
    LogService->Log("Enter " + ShortName(*next) + " State!!!", LogLevel::LOG);
    next->Enter();
}

void FeatureStateMachine::Tick() {
    // Held for the call: a tick may change the state.
    auto current = currentFeatureGameState_;
    // Before the first change the pointer is null, the cast yields null and nothing is ticked.
    if (auto* tickable = dynamic_cast<Platform::ITickable*>(current.get())) tickable->Tick();
}

}  // namespace Vesperin::Scripts::StateMachine
