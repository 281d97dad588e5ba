#pragma once
// The gameplay scene's touch input, turned into signals (one instance of each per scene,
// ticked every frame; DragSystem is bound, and so ticks, before TapSystem, so in the frame a
// short press ends the drag's end is handled before the tap).
//
// The pointer is the platform's primary pointer (mouse or first touch, or a scripted pointer);
// the hit is the first collider at the pointer's world point through the root UI canvas's
// camera. CanSelect(source, tags) admits an object whose ComponentTag holds one of the tags,
// unless the scene's UI event system has the pointer over UI.
//   TapSystem   sums the hold time; on release, a press shorter than TapThreshold (copied from
//               MiscParam at construction) fires PlayerTapSignal for a hit tagged "tap", or
//               PlayerTapNullSignal with the world point when nothing was hit. Every release
//               restarts the timer.
//   DragSystem  a press on an object tagged "draggable", "agent_draggable" or "framethrower"
//               fires PlayerBeginDragSignal, then PlayerDragSignal every held frame (the press
//               frame too) and PlayerEndDragSignal at the release, always naming the pressed
//               object, whatever the press's length.
// IsPaused (shared by both, logged "Pause True|False" when set) stops them. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class Camera;
class DiContainer;
class GameObject;
class PointerInput;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Input {

class IInputSystem {
public:
    virtual ~IInputSystem() = default;
    virtual std::string Id() const = 0;
    virtual void Execute() = 0;
};

class BaseSystem : public IInputSystem, public Platform::ITickable {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;

    BaseSystem(std::shared_ptr<Platform::SignalBus> signalBus,
               std::shared_ptr<IScreenManager> screenManager);

    void Execute() override {}
    void Tick() override;
    virtual void InternalUpdate() = 0;
    virtual bool CanSelect(Platform::GameObject* source, const std::vector<std::string>& tags);

    static bool IsPaused() { return paused_; }
    static void SetIsPaused(bool paused);

    std::shared_ptr<Platform::SignalBus> SignalBus;

protected:
    Platform::Camera* Cam();
    // The pointer's world point, and the first collider's object there (or null).
    Platform::Vector3 WorldPoint(Platform::Vector2 screen);
    Platform::GameObject* HitAt(Platform::Vector2 screen);
    static Platform::PointerInput* Pointer();

private:
    std::shared_ptr<IScreenManager> screenManager_;
    Platform::Handle<Platform::Camera> cam_;
    static inline bool paused_ = false;
};

class TapSystem : public BaseSystem {
public:
    TapSystem(std::shared_ptr<Platform::SignalBus> signalBus,
              std::shared_ptr<IScreenManager> screenManager,
              std::shared_ptr<Blueprints::MiscParamBlueprint> miscParam);
    std::string Id() const override { return "Tap"; }
    void InternalUpdate() override;
    float TapThreshold() const { return tapThreshhold; }

private:
    float tapThreshhold = 0;
    float timer = 0;
};

class DragSystem : public BaseSystem {
public:
    DragSystem(std::shared_ptr<Platform::SignalBus> signalBus,
               std::shared_ptr<IScreenManager> screenManager);
    std::string Id() const override { return "Drag"; }
    void InternalUpdate() override;
    bool IsDragging() const { return isDragging; }

private:
    template <class S>
    void FireDrag(Platform::Vector2 screen);

    bool isDragging = false;
    Platform::Handle<Platform::GameObject> targetObject;
};

// Binds DragSystem, then TapSystem, each cached to its interfaces and itself, made at once.
void InstallInputSystems(Platform::DiContainer& container);

}  // namespace Game::Scripts::Gameplay::Input
