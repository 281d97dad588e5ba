/*
 * Routes the player's tap and drag signals to the events whose tag the touched object carries, and
 * holds the drag behaviour itself. BaseEvent subscribes in Initialize, filters by tag and calls
 * the virtual hooks; the drag classes override these to remember an object at the begin, move it
 * while the pointer moves and let go at the end. Two events also run a coroutine that waits and
 * then attaches physics watches. The registrations at the end make each event class known to the
 * registry.
 */
#include "game/Scripts/Gameplay/Events/GameEvents.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsEvents2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::Scripts::Gameplay::Events {

using Platform::GameObject;
using Platform::Vector3;

BaseEvent::BaseEvent(std::shared_ptr<Platform::SignalBus> signalBus)
    : SignalBus(std::move(signalBus)) {}

// The subscriptions hold a raw this, so they must be dropped before the event is gone. Derived
// parts are already destroyed when this body runs, which is why classes with their own watches
// clean up in their own destructors.
BaseEvent::~BaseEvent() {
    lifetime_.Cancel();
    if (SignalBus)
        for (auto token : tokens_) SignalBus->TryUnsubscribe(token);
}

// An empty handle, an object without a ComponentTag and a missing tag all count as no match. The
// list is read at every signal, so tags added or cleared during play take effect from the next
// one.
bool BaseEvent::Matches(const Platform::Handle<GameObject>& object) const {
    auto* go = object.Get();
    auto* tags = go ? go->GetComponent<ComponentTag>() : nullptr;
    return tags && tags->HasTag(TagCompare());
}

// Call once per event, because a second call would add a second set of subscriptions and run each
// hook twice per signal. Overrides must call this version or their hooks are not reached.
void BaseEvent::Initialize() {
    tokens_.push_back(
        SignalBus->Subscribe<Signal::PlayerTapSignal>([this](const Signal::PlayerTapSignal& s) {
            if (Matches(s.GameObject)) TapInternal(s);
        }));
    tokens_.push_back(SignalBus->Subscribe<Signal::PlayerBeginDragSignal>(
        [this](const Signal::PlayerBeginDragSignal& s) {
            if (Matches(s.GameObject)) BeginDragInternal(s);
        }));
    tokens_.push_back(
        SignalBus->Subscribe<Signal::PlayerDragSignal>([this](const Signal::PlayerDragSignal& s) {
            if (Matches(s.GameObject)) DragInternal(s);
        }));
    tokens_.push_back(SignalBus->Subscribe<Signal::PlayerEndDragSignal>(
        [this](const Signal::PlayerEndDragSignal& s) {
            if (Matches(s.GameObject)) EndDragInternal(s);
        }));
}

// --- drags --------------------------------------------------------------------------------

void DragEvent::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    CurrentDraggingTransform = s.GameObject;
    // Matches has just resolved this handle, so Get() is not null here. An object at x 5 grabbed
    // at pointer x 3 gives offset 2; moving the pointer to 4 then puts the object at 6, without a
    // jump at the grab.
    offset = s.GameObject.Get()->GetTransform()->Position() - s.MousePosition;
}

void DragEvent::DragInternal(const Signal::PlayerDragSignal& s) {
    // Moves the object remembered at the begin, not the one in the signal, so a drag with no begin
    // before it does nothing. z is set to 0 on each move.
    if (auto* go = CurrentDraggingTransform.Get())
        go->GetTransform()->SetPosition(
            {s.MousePosition.x + offset.x, s.MousePosition.y + offset.y, 0});
}

void DragEvent::EndDragInternal(const Signal::PlayerEndDragSignal&) {
    CurrentDraggingTransform = {};
}

void DragHorizontal::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    DragEvent::BeginDragInternal(s);
    // The height is stored once and reused for every move, so pointer movement in y cannot add up
    // to a drift. The inherited end hook releases the object.
    CurrentDraggingTransformY = s.GameObject.Get()->GetTransform()->Position().y;
}

void DragHorizontal::DragInternal(const Signal::PlayerDragSignal& s) {
    if (auto* go = CurrentDraggingTransform.Get())
        go->GetTransform()->SetPosition(
            {s.MousePosition.x + offset.x, CurrentDraggingTransformY, 0});
}

void DragVertical::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    DragEvent::BeginDragInternal(s);
    CurrentDraggingTransformX = s.GameObject.Get()->GetTransform()->Position().x;
}

void DragVertical::DragInternal(const Signal::PlayerDragSignal& s) {
    if (auto* go = CurrentDraggingTransform.Get())
        go->GetTransform()->SetPosition(
            {CurrentDraggingTransformX, s.MousePosition.y + offset.y, 0});
}

void DragPoisonPoolCover::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    CurrentDraggingTransform = s.GameObject;
    const float y = s.GameObject.Get()->GetTransform()->LocalPosition().y;
    // With y = 2 the first grab holds the cover at 3, and later grabs hold the height they read.
    // The flag belongs to the event, not to the cover, so the lift is spent once for the scene.
    CurrentDraggingTransformY = isSetTargetCover ? y : y + 1;
    isSetTargetCover = true;
}

void DragPoisonPoolCover::DragInternal(const Signal::PlayerDragSignal& s) {
    // No offset is applied, so the cover's x jumps to the pointer on the first move.
    if (auto* go = CurrentDraggingTransform.Get())
        go->GetTransform()->SetPosition({s.MousePosition.x, CurrentDraggingTransformY, 0});
}

void DragLazeGun::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    DragEvent::BeginDragInternal(s);
    // Remembers where the press began, for the comparison at release.
    latedUpdatePosition = s.GameObject.Get()->GetTransform()->Position();
}

void DragLazeGun::EndDragInternal(const Signal::PlayerEndDragSignal& s) {
    DragEvent::EndDragInternal(s);
    // The base hook has cleared the remembered handle, so the gun is taken from the signal.
    auto* go = s.GameObject.Get();
    if (!go) return;
    // The limit is on the squared distance: 1e-10 means 0.00001 units. Only start and end are
    // compared, so a gun dragged away and brought back to its start also fires.
    if ((go->GetTransform()->Position() - latedUpdatePosition).SqrMagnitude() >= 1e-10f) return;
    if (auto* gun = go->GetComponent<ILevel54Controller>()) gun->OnShot();
}

void DragSword::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    auto* go = s.GameObject.Get();
    // Without a sword script nothing is remembered, and the following drag signals move nothing.
    if (auto* sword = go->GetComponent<ISwordController>()) {
        sword->OnBeginDrag();
        currentSword = go;
    }
}

void DragSword::DragInternal(const Signal::PlayerDragSignal& s) {
    if (auto* go = currentSword.Get())
        go->GetTransform()->SetPosition({s.MousePosition.x, s.MousePosition.y, 0});
}

void DragSword::EndDragInternal(const Signal::PlayerEndDragSignal& s) {
    if (auto* go = s.GameObject.Get())
        if (auto* sword = go->GetComponent<ISwordController>()) sword->OnEndDrag();
    currentSword = {};
}

// Both steps must happen here: the stay watch calls back into this object, and the base destructor
// would cancel the wait only after these members are gone.
DragFrameThrower::~DragFrameThrower() {
    lifetime_.Cancel();
    for (auto& watch : watches_) watch->Dispose();
}

void DragFrameThrower::Initialize() {
    BaseEvent::Initialize();
    Flame().Forget();
}

void DragFrameThrower::BeginDragInternal(const Signal::PlayerBeginDragSignal& s) {
    frameThrowerInstance = s.GameObject;
    *thrower_ = s.GameObject;
    offset = s.GameObject.Get()->GetTransform()->Position() - s.MousePosition;
}

void DragFrameThrower::DragInternal(const Signal::PlayerDragSignal& s) {
    if (auto* go = s.GameObject.Get())
        go->GetTransform()->SetPosition(
            {s.MousePosition.x + offset.x, s.MousePosition.y + offset.y, 0});
}

// Runs once per scene: waits for the first drag, then attaches the trigger watches to the flame
// child. If that child is missing the coroutine ends, and dragging still works without heating.
Platform::Task<> DragFrameThrower::Flame() {
    auto token = lifetime_.Token();
    // The wait outlives nothing it reads: the thrower is shared with it, not reached through us.
    auto thrower = thrower_;
    auto dragged = Platform::WaitUntil([thrower] { return thrower->Get() != nullptr; }, token);
    co_await dragged;
    // Cancellation is tested before any member is touched, since the event may already be
    // destroyed when the wait resumes.
    if (token.IsCancellationRequested() || !thrower->Get()) co_return;
    frameThrowerInstance = *thrower;
    auto* shoot = frameThrowerInstance.Get()->GetTransform()->Find("Framethrower shoot");
    if (!shoot) co_return;
    auto& events = Platform::PhysicsEvents2D::Of(*shoot->GetGameObject());
    // The enter and exit watches capture the bus itself, so they need nothing from this event;
    // only the stay watch uses this.
    auto bus = SignalBus;
    watches_.push_back(events.OnTriggerEnter().Subscribe(
        [bus](Platform::Collider2D* const&) { bus->Fire(Signal::HiddenUISignal{}); }));
    watches_.push_back(events.OnTriggerExit().Subscribe(
        [bus](Platform::Collider2D* const&) { bus->Fire(Signal::UnHiddenUISignal{}); }));
    watches_.push_back(events.OnTriggerStay().Subscribe([this](Platform::Collider2D* const& other) {
        if (other) Heat(other->GetGameObject());
    }));
}

void DragFrameThrower::Heat(GameObject* can) {
    if (!can || can->Name() != "Oil Can") return;
    // Time adds up only while a can stays in the trigger and is not reset on exit, so separate
    // touches count together.
    heat_ += Platform::Time::DeltaTime();
    // At 1.5 the sprite's alpha is 0.5. Past 3 the explosion child is switched on and the alpha is
    // left as it was; later stay calls end here too.
    if (heat_ > 3.0f) {
        if (auto* explosion = can->GetTransform()->Find("Explosion"))
            explosion->GetGameObject()->SetActive(true);
        return;
    }
    if (!oilCanSprite.Get()) oilCanSprite = can->GetComponent<Platform::SpriteRenderer>();
    if (auto* sprite = oilCanSprite.Get()) sprite->SetAlpha(heat_ / 3.0f);
}

AgentDragEvent::AgentDragEvent(std::shared_ptr<Platform::SignalBus> signalBus,
                               std::shared_ptr<IAgentDraggable> agentHandler)
    : BaseEvent(std::move(signalBus)), AgentHandler(std::move(agentHandler)) {}

// Dragging is enabled as soon as the scene's events initialize, without waiting for a tagged
// object. This class overrides no drag hook, and a missing handler simply leaves dragging
// untouched.
void AgentDragEvent::Initialize() {
    BaseEvent::Initialize();
    if (AgentHandler) AgentHandler->SetDraggable(true);
}

SwordLv46::SwordLv46(std::shared_ptr<Platform::SignalBus> signalBus,
                     std::shared_ptr<ILogService> logService)
    : BaseEvent(std::move(signalBus)), logService_(std::move(logService)) {}

// The collision watch captures this, so it is disposed before the members it uses disappear.
SwordLv46::~SwordLv46() {
    lifetime_.Cancel();
    if (watch_) watch_->Dispose();
}

void SwordLv46::Initialize() {
    BaseEvent::Initialize();
    WatchSword().Forget();
}

// The sword is looked up by name once, after a short delay on the scaled clock. If it is not found
// then, no hits are counted in this scene.
Platform::Task<> SwordLv46::WatchSword() {
    auto token = lifetime_.Token();
    auto wait = Platform::Delay(0.1, Platform::ClockKind::Scaled, token);
    co_await wait;
    // Must precede any member access, because cancellation can mean that the event is gone.
    if (token.IsCancellationRequested()) co_return;
    GameObject* sword = GameObject::Find("KIEM");
    if (!sword) co_return;
    Platform::Handle<GameObject> handle(sword);
    watch_ = Platform::PhysicsEvents2D::Of(*sword).OnCollisionEnter().Subscribe(
        [this, handle](const Platform::Collision2D& c) {
            // Any name containing "head" counts, and the match is case-sensitive: "forehead"
            // passes, "Head" does not.
            if (c.Name().find("head") == std::string::npos) return;
            if (logService_) logService_->LogWithColor("EXPLOSION", Platform::Color{0, 1, 1, 1});
            // Starting at 3, the first two hits leave 2 and 1 and return; the third reaches 0 and
            // goes on to add the tag.
            --count;
            if (count > 0) return;
            if (auto* go = handle.Get())
                go->GetOrAddComponent<ComponentTag>()->Tags.push_back("explosion");
        });
}

// --- declarations -------------------------------------------------------------------------

template <class E>
void DeclareEvent(Platform::Registry& registry, const char* name) {
    // The name serves as both the short name and the end of the full one, so it must match the
    // class. BaseEvent is recorded as the base even for classes such as DragHorizontal that derive
    // from DragEvent in C++.
    registry.Add<E>(name, std::string("Game.Scripts.Gameplay.Events.") + name)
        .template Base<BaseEvent>()
        .Meta(Platform::BindingRecipe::Of<E>());
}

// Registered without a recipe because TagCompare is pure virtual, so no BaseEvent can be built.
RP_REGISTRATION(Game, BaseEvent) {
    registry.Add<BaseEvent>("BaseEvent", "Game.Scripts.Gameplay.Events.BaseEvent");
}
RP_REGISTRATION(Game, AgentDragEvent) {
    DeclareEvent<AgentDragEvent>(registry, "AgentDragEvent");
}
RP_REGISTRATION(Game, DragEvent) {
    DeclareEvent<DragEvent>(registry, "DragEvent");
}
RP_REGISTRATION(Game, DragFrameThrower) {
    DeclareEvent<DragFrameThrower>(registry, "DragFrameThrower");
}
RP_REGISTRATION(Game, DragHorizontal) {
    DeclareEvent<DragHorizontal>(registry, "DragHorizontal");
}
RP_REGISTRATION(Game, DragLazeGun) {
    DeclareEvent<DragLazeGun>(registry, "DragLazeGun");
}
RP_REGISTRATION(Game, DragPoisonPoolCover) {
    DeclareEvent<DragPoisonPoolCover>(registry, "DragPoisonPoolCover");
}
RP_REGISTRATION(Game, DragSword) {
    DeclareEvent<DragSword>(registry, "DragSword");
}
RP_REGISTRATION(Game, DragVertical) {
    DeclareEvent<DragVertical>(registry, "DragVertical");
}
RP_REGISTRATION(Game, SwordLv46) {
    DeclareEvent<SwordLv46>(registry, "SwordLv46");
}
// From here on the tap events have no bodies in this file: ScriptTapEvent supplies the behaviour
// from its template arguments. A first-tap event locks only after finding its script, so a tap
// that finds none does not use up its chance.
RP_REGISTRATION(Game, TabTank) {
    DeclareEvent<TabTank>(registry, "TabTank");
}
RP_REGISTRATION(Game, TapBow) {
    DeclareEvent<TapBow>(registry, "TapBow");
}
RP_REGISTRATION(Game, TapButtress) {
    DeclareEvent<TapButtress>(registry, "TapButtress");
}
RP_REGISTRATION(Game, TapDrop) {
    DeclareEvent<TapDrop>(registry, "TapDrop");
}
RP_REGISTRATION(Game, TapDropBlade) {
    DeclareEvent<TapDropBlade>(registry, "TapDropBlade");
}
RP_REGISTRATION(Game, TapGrenade50) {
    DeclareEvent<TapGrenade50>(registry, "TapGrenade50");
}
RP_REGISTRATION(Game, TapIce) {
    DeclareEvent<TapIce>(registry, "TapIce");
}
RP_REGISTRATION(Game, TapLevel35Obstacles) {
    DeclareEvent<TapLevel35Obstacles>(registry, "TapLevel35Obstacles");
}
RP_REGISTRATION(Game, TapLighter) {
    DeclareEvent<TapLighter>(registry, "TapLighter");
}
RP_REGISTRATION(Game, TapMine) {
    DeclareEvent<TapMine>(registry, "TapMine");
}
// Its NeedsTag argument repeats the ComponentTag check. Matches has already made it for taps
// arriving by signal, so it matters only when TapInternal is called directly.
RP_REGISTRATION(Game, TapPickAxe) {
    DeclareEvent<TapPickAxe>(registry, "TapPickAxe");
}
RP_REGISTRATION(Game, TapPump) {
    DeclareEvent<TapPump>(registry, "TapPump");
}
RP_REGISTRATION(Game, TapRocket) {
    DeclareEvent<TapRocket>(registry, "TapRocket");
}
RP_REGISTRATION(Game, TapSaw) {
    DeclareEvent<TapSaw>(registry, "TapSaw");
}
// Calls OnTap once, whereas TapLighter calls its own script's OnTap on every matching tap.
RP_REGISTRATION(Game, TapSpaceship) {
    DeclareEvent<TapSpaceship>(registry, "TapSpaceship");
}

}  // namespace Game::Scripts::Gameplay::Events
