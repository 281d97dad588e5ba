#pragma once
// IFeatureStateMachine: a fixed set of states keyed by their concrete class, at most one current.
// Any state may follow any other. A change exits the current state, fires FeatureOnStateExitSignal,
// makes the new state current, fires FeatureOnStateEnterSignal and enters it (FeatureStateMachine).
//
//   TransitionTo(type)              a class that is not among the states is ignored
//   TransitionTo<T>()               TransitionTo(TypeIdOf<T>()) through the overridable call
//   TransitionTo<TState, M>(model)  the state's SetModel(model), then the change, both done here
//                                   directly (not through the overridable calls); ignored when
//                                   TState is not among the states
#include <memory>
#include <type_traits>

#include "features/Vesperin/Scripts/StateMachine/IFeatureGameStateWithModel.h"
#include "platform/di/TypeId.h"

namespace Vesperin::Scripts::StateMachine {

class IFeatureStateMachine {
public:
    virtual ~IFeatureStateMachine() = default;

    // Null before the first change.
    virtual const std::shared_ptr<IFeatureGameState>& CurrentFeatureGameState() const = 0;
    virtual void TransitionTo(Platform::TypeId stateType) = 0;

    template <class T>
    void TransitionTo() {
        TransitionTo(Platform::TypeIdOf<T>());
    }

    template <class TState, class TModel>
    void TransitionTo(TModel model) {
        static_assert(std::is_base_of_v<IFeatureGameStateWithModel<TModel>, TState>,
                      "the state takes no model of this type");
        std::shared_ptr<IFeatureGameState> state = FindState(Platform::TypeIdOf<TState>());
        auto* typed = dynamic_cast<TState*>(state.get());
        if (!typed) return;
        static_cast<IFeatureGameStateWithModel<TModel>*>(typed)->SetModel(std::move(model));
        ChangeState(std::move(state));
    }

protected:
    // The state of exactly that class, or null.
    virtual std::shared_ptr<IFeatureGameState> FindState(Platform::TypeId stateType) const = 0;
    // Performs the change to `next` (exit, signals, log lines, enter).
    virtual void ChangeState(std::shared_ptr<IFeatureGameState> next) = 0;
};

}  // namespace Vesperin::Scripts::StateMachine
