#pragma once
// IFeatureGameStateWithModel<TModel>: a state that is handed a model before it is entered. A
// machine asked for a change with a model of the general kind (std::any, the request signal's
// Model) finds states that implement IFeatureGameStateWithModel<std::any>; the typed
// TransitionTo<TState, TModel> reaches IFeatureGameStateWithModel<TModel>.
#include "features/Vesperin/Scripts/StateMachine/IFeatureGameState.h"

namespace Vesperin::Scripts::StateMachine {

template <class TModel>
class IFeatureGameStateWithModel : public virtual IFeatureGameState {
public:
    virtual void SetModel(TModel model) = 0;
};

}  // namespace Vesperin::Scripts::StateMachine
