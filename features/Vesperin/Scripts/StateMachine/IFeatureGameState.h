#pragma once
// IFeatureGameState: one state of a feature state machine. The machine calls Exit on the state it
// leaves and Enter on the state it makes current; a state that also implements Platform::ITickable
// is ticked every frame while it is current.
namespace Vesperin::Scripts::StateMachine {

class IFeatureGameState {
public:
    virtual ~IFeatureGameState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace Vesperin::Scripts::StateMachine
