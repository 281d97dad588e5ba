#pragma once
// The gameplay scene's signals. Each is a plain value made by its firer for one firing and
// delivered synchronously, in subscription order, before the fire returns. DeclareGameplaySignals
// declares all sixteen on a bus in the scene installer's order; the ones nobody fires
// (PlayerPressGameOverButton, HingeJoint2DBalanceSignal) or handles (PlayerTapNullSignal) are
// declared all the same.
//
// Objects are carried as generation-checked handles: a handler that runs after the object is
// gone sees a dead handle, never a dangling pointer.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class SignalBus;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Signal {

struct Signal {};

struct BaseDragSignal : Signal {
    Platform::Vector2 WorldPosition;  // the pointer's screen position, despite the name
    Platform::Handle<Platform::GameObject> GameObject;
    Platform::Vector3 MousePosition;  // the pointer's world point
};

struct PlayerBeginDragSignal : BaseDragSignal {};
struct PlayerDragSignal : BaseDragSignal {};
struct PlayerEndDragSignal : BaseDragSignal {};

struct PlayerTapSignal : Signal {
    Platform::Handle<Platform::GameObject> GameObject;
};

struct PlayerTapNullSignal {
    Platform::Vector2 WorldPosition;  // world point of a tap that hit nothing
};

struct OnExplodeSignal {
    Platform::Vector3 agentWorldPos;
};

struct OnAttackedSignal {};
struct OnRopeCutSignal {};

enum class GameOverButton { Home = 0, Replay = 1, NextLevel = 2 };

struct PlayerPressGameOverButton {
    ::Game::Scripts::Signal::GameOverButton GameOverButton =
        ::Game::Scripts::Signal::GameOverButton::Home;
};

struct LoadGameCompleteSignal {};

struct RagdollKilledSignal {
    Platform::Vector3 WorldPosition;  // the kill point
};

struct SetSkinSignal {
    std::string SkinName;  // skin names separated by ','
    std::string RemoveSkinName;
};

struct HiddenUISignal {};
struct UnHiddenUISignal {};

struct CameraPointerSignal {
    Platform::Vector3 WorldPosition;
};

struct HingeJoint2DBalanceSignal {
    float Force = 0;
    bool Active = false;
};

// Declares the sixteen signals on `bus`, in the scene installer's order.
void DeclareGameplaySignals(Platform::SignalBus& bus);

void RegisterGameplaySignals(Platform::Registry& registry);

}  // namespace Game::Scripts::Signal
