/*
 * Makes the gameplay signals known in two independent places: one function declares them on a
 * signal bus, the other describes the types to the registry. The two lists are kept by hand, so a
 * new signal needs an entry in both. The registry list is longer by two, Signal and
 * BaseDragSignal, which serve as bases and are not declared on the bus.
 */
#include "game/Scripts/Signal/GameplaySignals.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/SignalBus.h"

namespace Game::Scripts::Signal {

// The common drag base is left out, so a listener that follows a whole drag subscribes to the
// begin, drag and end signals separately.
void DeclareGameplaySignals(Platform::SignalBus& bus) {
    bus.DeclareSignal<PlayerDragSignal>();
    bus.DeclareSignal<PlayerBeginDragSignal>();
    bus.DeclareSignal<PlayerEndDragSignal>();
    bus.DeclareSignal<PlayerTapSignal>();
    bus.DeclareSignal<PlayerTapNullSignal>();
    bus.DeclareSignal<OnExplodeSignal>();
    bus.DeclareSignal<OnAttackedSignal>();
    bus.DeclareSignal<PlayerPressGameOverButton>();
    bus.DeclareSignal<LoadGameCompleteSignal>();
    bus.DeclareSignal<OnRopeCutSignal>();
    bus.DeclareSignal<RagdollKilledSignal>();
    bus.DeclareSignal<SetSkinSignal>();
    bus.DeclareSignal<HiddenUISignal>();
    bus.DeclareSignal<UnHiddenUISignal>();
    bus.DeclareSignal<CameraPointerSignal>();
    bus.DeclareSignal<HingeJoint2DBalanceSignal>();
}

// Parents are added ahead of the types that name them as a base, and each Base call mirrors the
// C++ inheritance: PlayerTapNullSignal derives from nothing and so has none.
void RegisterGameplaySignals(Platform::Registry& registry) {
    const std::string ns = "Game.Scripts.Signal.";
    // Inside this namespace the bare name Signal means the struct, not the namespace around it;
    // its full name becomes "Game.Scripts.Signal.Signal".
    registry.Add<Signal>("Signal", ns + "Signal");
    registry.Add<BaseDragSignal>("BaseDragSignal", ns + "BaseDragSignal").Base<Signal>();
    registry.Add<PlayerBeginDragSignal>("PlayerBeginDragSignal", ns + "PlayerBeginDragSignal")
        .Base<BaseDragSignal>();
    registry.Add<PlayerDragSignal>("PlayerDragSignal", ns + "PlayerDragSignal")
        .Base<BaseDragSignal>();
    registry.Add<PlayerEndDragSignal>("PlayerEndDragSignal", ns + "PlayerEndDragSignal")
        .Base<BaseDragSignal>();
    registry.Add<PlayerTapSignal>("PlayerTapSignal", ns + "PlayerTapSignal").Base<Signal>();
    registry.Add<PlayerTapNullSignal>("PlayerTapNullSignal", ns + "PlayerTapNullSignal");
    registry.Add<OnExplodeSignal>("OnExplodeSignal", ns + "OnExplodeSignal");
    registry.Add<OnAttackedSignal>("OnAttackedSignal", ns + "OnAttackedSignal");
    registry.Add<PlayerPressGameOverButton>("PlayerPressGameOverButton",
                                            ns + "PlayerPressGameOverButton");
    registry.Add<LoadGameCompleteSignal>("LoadGameCompleteSignal", ns + "LoadGameCompleteSignal");
    registry.Add<OnRopeCutSignal>("OnRopeCutSignal", ns + "OnRopeCutSignal");
    registry.Add<RagdollKilledSignal>("RagdollKilledSignal", ns + "RagdollKilledSignal");
    // The strings repeat the member names and must be changed by hand along with them. Other
    // signals that carry data, such as RagdollKilledSignal, register the type without its members.
    registry.Add<SetSkinSignal>("SetSkinSignal", ns + "SetSkinSignal")
        .Field("SkinName", &SetSkinSignal::SkinName)
        .Field("RemoveSkinName", &SetSkinSignal::RemoveSkinName);
    registry.Add<HiddenUISignal>("HiddenUISignal", ns + "HiddenUISignal");
    registry.Add<UnHiddenUISignal>("UnHiddenUISignal", ns + "UnHiddenUISignal");
    registry.Add<CameraPointerSignal>("CameraPointerSignal", ns + "CameraPointerSignal");
    registry
        .Add<HingeJoint2DBalanceSignal>("HingeJoint2DBalanceSignal",
                                        ns + "HingeJoint2DBalanceSignal")
        .Field("Force", &HingeJoint2DBalanceSignal::Force)
        .Field("Active", &HingeJoint2DBalanceSignal::Active);
}

RP_REGISTRATION(Game, GameplaySignals) {
    RegisterGameplaySignals(registry);
}

}  // namespace Game::Scripts::Signal
