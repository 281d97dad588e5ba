#pragma once
// BaseBehavior: a level component that starts once the scene's signal bus reaches it. It does
// not inject itself: an "inject_object" row of the level fills `signalBus` (InjectFrom). At
// Start it waits for that, at most 2 s of scaled game time, then awaits InternalStart(). The
// start task (StartTask) ends with the error "SignalBus loading timed out." when the bus never
// came, with cancellation when the object is destroyed first, and with any error of
// InternalStart; the console reports a failure, nothing else happens.
//
// MoveBehavior: when started, a tween sequence moves its own object over `time` seconds with
// `moveEaseType`, by `moveAmount` from where it is (`moveFromPosition`) or else to
// `moveToTransform`'s position (no move without one); when `loop` is not 0 and
// `delayBetweenLoops` is above 0 a pause of that length comes before the move; the sequence
// runs `loop` times (-1 for ever, 0 once) with `loopType`. The sequence dies with the object.
// Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class Registry;
class SignalBus;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class BaseBehavior : public Platform::Component, public IInjectable {
public:
    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    // The start (see the header comment); completed before Start ran.
    const Platform::Task<>& StartTask() const { return startTask_; }

    static constexpr double kSignalBusWaitSeconds = 2.0;
    static constexpr const char* kTimedOut = "SignalBus loading timed out.";
    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    virtual Platform::Task<> InternalStart() = 0;

private:
    Platform::Task<> RunStart();
    Platform::Task<> startTask_ = Platform::Task<>::CompletedTask();
};

class MoveBehavior : public BaseBehavior {
public:
    float time = 1;
    Platform::Ease moveEaseType = Platform::Ease::Linear;
    int loop = 0;
    bool moveFromPosition = true;
    Platform::LoopType loopType = Platform::LoopType::Restart;
    float delayBetweenLoops = 0;
    Platform::Vector3 moveAmount;
    Platform::Handle<Platform::Transform> moveToTransform;

    const Platform::Sequence& MoveSequence() const { return sequence_; }

    static void Register(Platform::Registry& registry);

protected:
    Platform::Task<> InternalStart() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Sequence sequence_;
};

}  // namespace Game::Scripts::Gameplay::Level
