/*
 * Holds back a component's start until its signal bus is injected and, for the mover, then builds
 * a tween sequence. Start launches RunStart, which waits for the bus that InjectFrom sets and then
 * awaits the virtual InternalStart. The mover's InternalStart builds the sequence without waiting
 * for it, so StartTask completes while the object is still moving.
 */
#include "game/Scripts/Gameplay/Level/MoveBehavior.h"

#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

void BaseBehavior::InjectFrom(Platform::DiContainer& container) {
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void BaseBehavior::Start() {
    // The task is kept as a member so that StartTask can show its outcome, although nothing here
    // awaits it.
    startTask_ = RunStart();
    startTask_.Forget();
}

Platform::Task<> BaseBehavior::RunStart() {
    const double until = Platform::Time::TimeSinceStart() + kSignalBusWaitSeconds;
    // The check may run once more after the component is gone: it holds a checked handle.
    Platform::Handle<BaseBehavior> self(this);
    auto wait = Platform::WaitUntil(
        [self, until] {
            auto* me = self.Get();
            return !me || me->signalBus != nullptr || Platform::Time::TimeSinceStart() >= until;
        },
        DestroyToken());
    co_await wait;
    // The wait ends on the bus, the deadline or the object's destruction. Destruction is tested
    // first, because signalBus is a member and may be read only while the object exists. A bus
    // that arrives just at the deadline still counts, since only a null bus is a timeout.
    if (!self.Get()) throw Platform::OperationCanceledError("the behaviour was destroyed");
    if (!signalBus) throw Platform::InvalidOperationError(kTimedOut);
    auto start = InternalStart();
    co_await start;
}

void BaseBehavior::Register(Platform::Registry& registry) {
    registry.Add<BaseBehavior>("BaseBehavior", "Game.Scripts.Gameplay.Level.BaseBehavior")
        .Base<Platform::Component>();
}

Platform::Task<> MoveBehavior::InternalStart() {
    auto* transform = GetTransform();
    Platform::Vector3 target;
    if (moveFromPosition) {
        // The target is worked out once, at the start: from x = 2 a moveAmount of 3 gives x = 5.
        // Likewise, a moveToTransform that moves later is not followed.
        target = transform->Position() + moveAmount;
    } else if (auto* to = moveToTransform.Get()) {
        target = to->Position();
    } else {
        Platform::Console::Warning("[MoveBehavior] " + Name() + ": no moveToTransform to move to");
        // The task ends normally here, and MoveSequence stays the default, empty sequence.
        co_return;
    }
    auto& tweens = Platform::CurrentTweens();
    auto move = Platform::Tweens::Move(tweens, transform, target, time);
    move.SetEase(moveEaseType);
    sequence_ = tweens.CreateSequence();
    sequence_.SetTarget(Platform::TweenTargetOf(GetGameObject()));
    // The pause is part of the sequence, so it comes before the first move and is repeated with
    // every loop: time 1, delay 0.5 and loop 3 take 3 * 1.5 = 4.5 s. With loop 0 the delay is
    // ignored.
    if (loop != 0 && delayBetweenLoops > 0) sequence_.AppendInterval(delayBetweenLoops);
    sequence_.Append(move);
    sequence_.SetLoops(loop, loopType);
}

// Passes the target through the clone map, so that a copied mover can head for the copy of its
// target instead of the source object's.
void MoveBehavior::OnCloned(const Platform::CloneMap& map) {
    moveToTransform = map.Remap(moveToTransform);
}

void MoveBehavior::Register(Platform::Registry& registry) {
    registry.Add<MoveBehavior>("MoveBehavior", "Game.Scripts.Gameplay.Level.MoveBehavior")
        .Base<BaseBehavior>()
        .Field("time", &MoveBehavior::time)
        .Field("moveEaseType", &MoveBehavior::moveEaseType)
        .Field("loop", &MoveBehavior::loop)
        .Field("moveFromPosition", &MoveBehavior::moveFromPosition)
        .Field("loopType", &MoveBehavior::loopType)
        .Field("delayBetweenLoops", &MoveBehavior::delayBetweenLoops)
        .Field("moveAmount", &MoveBehavior::moveAmount)
        .Field("moveToTransform", &MoveBehavior::moveToTransform);
}

RP_REGISTER_CLASS(Game, BaseBehavior)
RP_REGISTER_CLASS(Game, MoveBehavior)

}  // namespace Game::Scripts::Gameplay::Level
