#pragma once
// Events give taps and drags their meaning. Each answers to one tag (TagCompare): when a tap or
// drag signal names an object whose ComponentTag holds it, the event moves the object (drag
// events) or calls the level script's operation on it (tap events; the scripts implement the
// hook interfaces of LevelScriptHooks.h). One instance of each per gameplay scene, bound by
// PlayInstaller in class-name order, which is the order in which they hear a signal: an object
// with several event tags is handled by each, and the later one's position wins.
//
// Drag events move by the signal's MousePosition (the pointer's world point) w:
//   DragEvent "draggable"            keeps the grab offset (object - w at the begin)
//   DragHorizontal "draghorizontal"  x only (y kept from the begin)
//   DragVertical "dragvertical"      y only (x kept from the begin)
//   DragPoisonPoolCover "draghorizontalpoison"  x = w.x, at a kept height: the first grab
//                                    lifts the cover one unit, later grabs keep its height
//   DragLazeGun "draglazegun"        as DragEvent; released where it was pressed, it fires
//   DragSword "dragsword"            follows w without offset; tells the sword script
//   DragFrameThrower "framethrower"  as DragEvent; after its first drag, its "Framethrower
//                                    shoot" child heats oil cans in its trigger (hides the HUD
//                                    on enter, shows it on exit; one scene-wide heat timer;
//                                    alpha t/3, the can's "Explosion" child past 3 s)
//   AgentDragEvent "agent_draggable" lets the figure handler's own drag act
//   SwordLv46 "sword_46"             counts head hits of "KIEM"; from the third it carries
//                                    "explosion"
// Tap events: first-tap ones act once per scene (on the first tap that found their script);
// TapDrop, TapDropBlade and TapIce hide the HUD first (TapIce on every tap until it acts).
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Events {

class BaseEvent : public Platform::IInitializable {
public:
    explicit BaseEvent(std::shared_ptr<Platform::SignalBus> signalBus);
    ~BaseEvent() override;

    void Initialize() override;
    virtual std::string TagCompare() const = 0;
    virtual void EndDragInternal(const Signal::PlayerEndDragSignal&) {}
    virtual void DragInternal(const Signal::PlayerDragSignal&) {}
    virtual void BeginDragInternal(const Signal::PlayerBeginDragSignal&) {}
    virtual void TapInternal(const Signal::PlayerTapSignal&) {}

    std::shared_ptr<Platform::SignalBus> SignalBus;

protected:
    bool Matches(const Platform::Handle<Platform::GameObject>& object) const;
    // Cancelled when the event goes (its own waits and watches end with it).
    Platform::CancellationSource lifetime_;

private:
    std::vector<Platform::SignalToken> tokens_;
};

#define RP_EVENT_CTOR(Class, Base) \
    explicit Class(std::shared_ptr<Platform::SignalBus> signalBus) : Base(std::move(signalBus)) {}

class DragEvent : public BaseEvent {
public:
    RP_EVENT_CTOR(DragEvent, BaseEvent)
    std::string TagCompare() const override { return "draggable"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;
    void EndDragInternal(const Signal::PlayerEndDragSignal& s) override;

protected:
    Platform::Vector3 offset;
    Platform::Handle<Platform::GameObject> CurrentDraggingTransform;
};

class DragHorizontal : public DragEvent {
public:
    RP_EVENT_CTOR(DragHorizontal, DragEvent)
    std::string TagCompare() const override { return "draghorizontal"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;

protected:
    float CurrentDraggingTransformY = 0;
};

class DragVertical : public DragEvent {
public:
    RP_EVENT_CTOR(DragVertical, DragEvent)
    std::string TagCompare() const override { return "dragvertical"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;

private:
    float CurrentDraggingTransformX = 0;
};

class DragPoisonPoolCover : public DragHorizontal {
public:
    RP_EVENT_CTOR(DragPoisonPoolCover, DragHorizontal)
    std::string TagCompare() const override { return "draghorizontalpoison"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;

private:
    bool isSetTargetCover = false;
};

class DragLazeGun : public DragEvent {
public:
    RP_EVENT_CTOR(DragLazeGun, DragEvent)
    std::string TagCompare() const override { return "draglazegun"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void EndDragInternal(const Signal::PlayerEndDragSignal& s) override;

private:
    Platform::Vector3 latedUpdatePosition;
};

class DragSword : public BaseEvent {
public:
    RP_EVENT_CTOR(DragSword, BaseEvent)
    std::string TagCompare() const override { return "dragsword"; }
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;
    void EndDragInternal(const Signal::PlayerEndDragSignal& s) override;

private:
    Platform::Handle<Platform::GameObject> currentSword;
};

class DragFrameThrower : public BaseEvent {
public:
    RP_EVENT_CTOR(DragFrameThrower, BaseEvent)
    ~DragFrameThrower() override;
    std::string TagCompare() const override { return "framethrower"; }
    void Initialize() override;
    void BeginDragInternal(const Signal::PlayerBeginDragSignal& s) override;
    void DragInternal(const Signal::PlayerDragSignal& s) override;
    float HeatTime() const { return heat_; }

private:
    Platform::Task<> Flame();
    void Heat(Platform::GameObject* can);

    Platform::Vector3 offset;
    Platform::Handle<Platform::SpriteRenderer> oilCanSprite;
    Platform::Handle<Platform::GameObject> frameThrowerInstance;
    std::shared_ptr<Platform::Handle<Platform::GameObject>> thrower_ =
        std::make_shared<Platform::Handle<Platform::GameObject>>();
    float heat_ = 0;
    std::vector<std::shared_ptr<Platform::IDisposable>> watches_;
};

class AgentDragEvent : public BaseEvent {
public:
    using Inject = Platform::Deps<Platform::SignalBus, Platform::Optional<IAgentDraggable>>;
    AgentDragEvent(std::shared_ptr<Platform::SignalBus> signalBus,
                   std::shared_ptr<IAgentDraggable> agentHandler);
    std::string TagCompare() const override { return "agent_draggable"; }
    void Initialize() override;

    std::shared_ptr<IAgentDraggable> AgentHandler;
};

class SwordLv46 : public BaseEvent {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inject = Platform::Deps<Platform::SignalBus, Platform::Optional<ILogService>>;
    SwordLv46(std::shared_ptr<Platform::SignalBus> signalBus,
              std::shared_ptr<ILogService> logService);
    ~SwordLv46() override;
    std::string TagCompare() const override { return "sword_46"; }
    void Initialize() override;
    int Count() const { return count; }

private:
    Platform::Task<> WatchSword();

    int count = 3;
    std::shared_ptr<ILogService> logService_;
    std::shared_ptr<Platform::IDisposable> watch_;
};

// A tap event calling Operation of the script Hook found on the tapped object.
enum class TapKind { First, Every };
enum class HidesUi { No, AfterFinding, BeforeLooking };

template <class Hook, void (Hook::*Operation)(), TapKind Kind, HidesUi Hide = HidesUi::No,
          bool NeedsTag = false>
class ScriptTapEvent : public BaseEvent {
public:
    using BaseEvent::BaseEvent;
    void TapInternal(const Signal::PlayerTapSignal& s) override;
    bool IsTap() const { return isTap; }

private:
    bool isTap = false;
};

template <class Hook, void (Hook::*Operation)(), TapKind Kind, HidesUi Hide, bool NeedsTag>
inline void ScriptTapEvent<Hook, Operation, Kind, Hide, NeedsTag>::TapInternal(
    const Signal::PlayerTapSignal& s) {
    if (Kind == TapKind::First && isTap) return;
    if (Hide == HidesUi::BeforeLooking) SignalBus->Fire(Signal::HiddenUISignal{});
    auto* go = s.GameObject.Get();
    if (!go) return;
    if (NeedsTag && !go->GetComponent<ComponentTag>()) return;
    auto* script = go->GetComponent<Hook>();
    if (!script) return;
    if (Kind == TapKind::First) isTap = true;
    if (Hide == HidesUi::AfterFinding) SignalBus->Fire(Signal::HiddenUISignal{});
    (script->*Operation)();
}

#define RP_TAP_EVENT(Class, Tag, Hook, Op, ...)                         \
    class Class : public ScriptTapEvent<Hook, &Hook::Op, __VA_ARGS__> { \
    public:                                                             \
        using ScriptTapEvent::ScriptTapEvent;                           \
        std::string TagCompare() const override { return Tag; }         \
    };

RP_TAP_EVENT(TabTank, "taptank", ITankController, TankShot, TapKind::First)
RP_TAP_EVENT(TapBow, "tapbow", IBowController, BowShot, TapKind::First)
RP_TAP_EVENT(TapButtress, "tapbuttress", ILevel30Controller, OnTapButtress, TapKind::Every)
RP_TAP_EVENT(TapDrop, "tapdrop", ILv59Controller, OnDrop, TapKind::First, HidesUi::AfterFinding)
RP_TAP_EVENT(TapDropBlade, "tapdropblade", ILv58Controller, OnDragBlade, TapKind::First,
             HidesUi::AfterFinding)
RP_TAP_EVENT(TapGrenade50, "tapgrenade", ILv50Controller, OnClickGrenade, TapKind::First)
RP_TAP_EVENT(TapIce, "tapice", ILv44Controller, OnTapIce, TapKind::First, HidesUi::BeforeLooking)
RP_TAP_EVENT(TapLevel35Obstacles, "taplevel35obstacles", ILevel35Controller, StartObstacles,
             TapKind::Every)
RP_TAP_EVENT(TapLighter, "taplighter", ILighterController, OnTap, TapKind::Every)
RP_TAP_EVENT(TapMine, "tapmine", IMineController, EnableMine, TapKind::Every)
RP_TAP_EVENT(TapPickAxe, "tapaxe", IMountainBreaker, PickAxeAttack, TapKind::Every, HidesUi::No,
             true)
RP_TAP_EVENT(TapPump, "tappump", IPumpController, PlayPump, TapKind::Every)
RP_TAP_EVENT(TapRocket, "taprocket", ILv60FireController, OnFireTap, TapKind::First)
RP_TAP_EVENT(TapSaw, "tapsaw", ILevel45Controller, TapSaw, TapKind::Every, HidesUi::No, true)
RP_TAP_EVENT(TapSpaceship, "tapspaceship", ILv48Controller, OnTap, TapKind::First)

#undef RP_TAP_EVENT
#undef RP_EVENT_CTOR

}  // namespace Game::Scripts::Gameplay::Events
