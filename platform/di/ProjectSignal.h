#pragma once
// A signal declared with its class: its registration carries a ProjectSignal record, and the
// project container's bus declares it when the bus is made (SignalBusInstaller), so the signal
// needs no installer line:
//
//   RP_REGISTRATION(Features, LevelWonSignal) {
//       registry.Add<LevelWonSignal>("LevelWonSignal", "Game.Scripts.LevelWonSignal")
//           .Field("Level", &LevelWonSignal::Level)
//           .Meta(Platform::ProjectSignal::Of<LevelWonSignal>());
//   }
//
// Only the root bus (a container without a parent bus) declares them, in registration order;
// register the classes before the container starts. A signal that lives with a scene is declared
// on that scene's bus by its scene installer (DeclareSignal<T>), as before.
#include "platform/di/SignalBus.h"

namespace Platform {

class Registry;

struct ProjectSignal {
    void (*declare)(SignalBus& bus) = nullptr;

    template <class T>
    static ProjectSignal Of() {
        return ProjectSignal{[](SignalBus& bus) { bus.DeclareSignal<T>(); }};
    }
};

// Declares on `bus` every class of `registry` that carries its own ProjectSignal record.
void DeclareProjectSignals(SignalBus& bus, const Registry& registry);

}  // namespace Platform
