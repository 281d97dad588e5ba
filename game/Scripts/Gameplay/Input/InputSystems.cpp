/*
 * Polls the pointer on each tick and turns it into tap and drag signals. BaseSystem supplies the
 * pause gate, the camera lookup, the hit test and the tag filter; TapSystem and DragSystem put
 * their own logic in InternalUpdate. Both keep state between ticks, the held time for a tap and
 * the target for a drag, and reach the rest of the game only through the signal bus.
 */
#include "game/Scripts/Gameplay/Input/InputSystems.h"

#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Gameplay::Input {

using Tags = GameConstants::TagsStaticValue;

BaseSystem::BaseSystem(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<IScreenManager> screenManager)
    : SignalBus(std::move(signalBus)), screenManager_(std::move(screenManager)) {
    Cam();
}

void BaseSystem::SetIsPaused(bool paused) {
    paused_ = paused;
    Platform::Console::Log(std::string("Pause ") + (paused ? "True" : "False"));
}

// A paused tick reads no input and leaves the tap timer and the drag state as they were.
void BaseSystem::Tick() {
    if (!paused_) InternalUpdate();
}

// The camera is looked up again whenever the cached handle is empty, so a canvas that did not
// exist at construction is picked up later. The result can still be null.
Platform::Camera* BaseSystem::Cam() {
    if (auto* cam = cam_.Get()) return cam;
    if (screenManager_)
        if (auto* canvas = screenManager_->RootUICanvas()) cam_ = canvas->UICamera();
    return cam_.Get();
}

Platform::PointerInput* BaseSystem::Pointer() {
    return Platform::PointerInput::Current();
}

// Without a camera the screen coordinates are passed on unconverted.
Platform::Vector3 BaseSystem::WorldPoint(Platform::Vector2 screen) {
    auto* cam = Cam();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0})
               : Platform::Vector3{screen.x, screen.y, 0};
}

Platform::GameObject* BaseSystem::HitAt(Platform::Vector2 screen) {
    auto world = WorldPoint(screen);
    auto* collider = Platform::Physics2D::OverlapPoint({world.x, world.y});
    return collider ? collider->GetGameObject() : nullptr;
}

// One matching tag is enough. An object under a UI element is refused even when tagged, so a press
// on a button does not reach the level behind it; with no event system that test is skipped.
bool BaseSystem::CanSelect(Platform::GameObject* source, const std::vector<std::string>& tags) {
    if (!source) return false;
    auto* list = source->GetComponent<ComponentTag>();
    if (!list) return false;
    bool tagged = false;
    for (const auto& tag : tags) tagged = tagged || list->HasTag(tag);
    if (!tagged) return false;
    auto* events = Platform::EventSystem::Current();
    return !(events && events->IsPointerOverGameObject());
}

// Without the parameters the threshold is 0, which lets no tap through, since it has to be
// strictly greater than the held time.
TapSystem::TapSystem(std::shared_ptr<Platform::SignalBus> signalBus,
                     std::shared_ptr<IScreenManager> screenManager,
                     std::shared_ptr<Blueprints::MiscParamBlueprint> miscParam)
    : BaseSystem(std::move(signalBus), std::move(screenManager)),
      tapThreshhold(miscParam ? miscParam->TapThreshold : 0) {}

void TapSystem::InternalUpdate() {
    auto* pointer = Pointer();
    if (!pointer) return;
    if (pointer->GetPointer()) timer += Platform::Time::DeltaTime();
    if (!pointer->GetPointerUp()) return;
    // With a threshold of 0.2, a press held for 0.15 seconds is a tap and one held for 0.25 is
    // not.
    if (tapThreshhold > timer) {
        const auto screen = pointer->PointerPosition();
        // A hit object that fails CanSelect sends nothing at all; the null signal is kept for a
        // spot with no collider.
        if (auto* hit = HitAt(screen)) {
            if (CanSelect(hit, {Tags::TAP})) SignalBus->Fire(Signal::PlayerTapSignal{{}, hit});
        } else {
            const auto world = WorldPoint(screen);
            SignalBus->Fire(Signal::PlayerTapNullSignal{{world.x, world.y}});
        }
    }
    // Reset on every release, tap or not; otherwise short presses would add up and later taps
    // would be refused.
    timer = 0;
}

DragSystem::DragSystem(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<IScreenManager> screenManager)
    : BaseSystem(std::move(signalBus), std::move(screenManager)) {}

// S needs these three fields. WorldPosition carries the raw screen position, and MousePosition the
// point converted by the camera.
template <class S>
void DragSystem::FireDrag(Platform::Vector2 screen) {
    S signal;
    signal.WorldPosition = screen;
    signal.GameObject = targetObject;
    signal.MousePosition = WorldPoint(screen);
    SignalBus->Fire(signal);
}

// Press, hold and release are tested in this order within one tick, so a press and release in the
// same frame still gives a begin and an end.
void DragSystem::InternalUpdate() {
    auto* pointer = Pointer();
    if (!pointer) return;
    const auto screen = pointer->PointerPosition();
    if (pointer->GetPointerDown()) {
        auto* hit = HitAt(screen);
        targetObject = hit;
        if (hit) {
            // A refused object stays in targetObject, but isDragging is not set for it, and the
            // drag and end signals depend on that flag.
            if (!CanSelect(hit, {Tags::DRAGGABLE, Tags::AGENTDRAGGABLE, Tags::DRAGFRAMETHROWER}))
                return;
            isDragging = true;
            FireDrag<Signal::PlayerBeginDragSignal>(screen);
        }
    }
    if (pointer->GetPointer() && isDragging && targetObject.Get())
        FireDrag<Signal::PlayerDragSignal>(screen);
    // The end is sent even if the target has gone meanwhile, so listeners can finish the drag. It
    // has to be fired before targetObject is cleared, because FireDrag reads it.
    if (pointer->GetPointerUp() && isDragging) {
        isDragging = false;
        FireDrag<Signal::PlayerEndDragSignal>(screen);
        targetObject = {};
    }
}

// NonLazy has both systems built although no other class asks for them here.
void InstallInputSystems(Platform::DiContainer& container) {
    container.BindInterfacesAndSelfTo<DragSystem>().AsCached().NonLazy();
    container.BindInterfacesAndSelfTo<TapSystem>().AsCached().NonLazy();
}

RP_REGISTRATION(Game, DragSystem) {
    // The shared interface is registered once, here; TapSystem's registration only refers to it.
    registry.AddInterface<IInputSystem>("IInputSystem", "Game.Scripts.Gameplay.Input.IInputSystem");
    registry.Add<DragSystem>("DragSystem", "Game.Scripts.Gameplay.Input.DragSystem")
        .Interface<IInputSystem>();
}

RP_REGISTRATION(Game, TapSystem) {
    registry.Add<TapSystem>("TapSystem", "Game.Scripts.Gameplay.Input.TapSystem")
        .Interface<IInputSystem>();
}

}  // namespace Game::Scripts::Gameplay::Input
