#pragma once
// What the gameplay core calls on level scripts and on the stick figure's handler, as narrow
// interfaces: the scripts and the handler implement them, and the rows and events find them
// on an object with GetComponent (interfaces included) or in the container.
//   IElement        takes the scene's signal bus from an "init_signal" row
//   IInjectable     takes the scene's container from an "inject_object" row (our stand-in for
//                   filling marked fields)
//   IAgentDraggable the figure handler's drag switch, set by the "agent_draggable" event
// The tap and drag events' level-script operations follow, one interface per script class.
#include <memory>

namespace Platform {
class DiContainer;
class SignalBus;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

class IElement {
public:
    virtual ~IElement() = default;
    virtual void SubSignal(std::shared_ptr<Platform::SignalBus> signalBus) = 0;
};

class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void InjectFrom(Platform::DiContainer& container) = 0;
};

class IAgentDraggable {
public:
    virtual ~IAgentDraggable() = default;
    virtual void SetDraggable(bool draggable) = 0;
};

// Level-script operations reached from taps and drags.
#define RP_LEVEL_HOOK(Interface, Operation) \
    class Interface {                       \
    public:                                 \
        virtual ~Interface() = default;     \
        virtual void Operation() = 0;       \
    };

RP_LEVEL_HOOK(ITankController, TankShot)
RP_LEVEL_HOOK(IBowController, BowShot)
RP_LEVEL_HOOK(ILevel30Controller, OnTapButtress)
RP_LEVEL_HOOK(ILv59Controller, OnDrop)
RP_LEVEL_HOOK(ILv58Controller, OnDragBlade)
RP_LEVEL_HOOK(ILv50Controller, OnClickGrenade)
RP_LEVEL_HOOK(ILv44Controller, OnTapIce)
RP_LEVEL_HOOK(ILevel35Controller, StartObstacles)
RP_LEVEL_HOOK(ILighterController, OnTap)
RP_LEVEL_HOOK(IMineController, EnableMine)
RP_LEVEL_HOOK(IMountainBreaker, PickAxeAttack)
RP_LEVEL_HOOK(IPumpController, PlayPump)
RP_LEVEL_HOOK(ILv60FireController, OnFireTap)
RP_LEVEL_HOOK(ILevel45Controller, TapSaw)
RP_LEVEL_HOOK(ILv48Controller, OnTap)
RP_LEVEL_HOOK(ILevel54Controller, OnShot)

#undef RP_LEVEL_HOOK

class ISwordController {
public:
    virtual ~ISwordController() = default;
    virtual void OnBeginDrag() = 0;
    virtual void OnEndDrag() = 0;
};

}  // namespace Game::Scripts::Gameplay
