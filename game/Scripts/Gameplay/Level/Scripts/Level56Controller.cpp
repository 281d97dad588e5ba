/*
 * Builds two endless tween sequences at start, one for the background and one for the trap, and
 * needs no per-frame code afterwards. Each sequence is a move plus a callback that repositions its
 * object: the background jumps back after its move, while the trap gets its new height before its
 * move. The controller owns both sequences and kills them in OnDestroy, because endless loops do
 * not finish by themselves.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level56Controller.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

// `initialPosition` and the two sequences are left out, so the copy's Start measures its own
// background and its OnDestroy does not stop the source's motion.
Level56Controller::Level56Controller(const Level56Controller& other)
    : BaseLevelController(other),
      agent(other.agent),
      deadTime(other.deadTime),
      currentDeadTime(other.currentDeadTime),
      trapCollider(other.trapCollider),
      backgroundMove(other.backgroundMove),
      helicopter(other.helicopter),
      independentTack(other.independentTack),
      trapPrefab(other.trapPrefab),
      isTriggeredTrap(other.isTriggeredTrap) {}

void Level56Controller::Start() {
    currentDeadTime = deadTime;
    auto& tweens = Platform::CurrentTweens();
    if (auto* bg = backgroundMove.Get()) {
        // Must be read before the tween begins to move the object, as every later jump goes back
        // to this point.
        initialPosition = bg->GetTransform()->Position();
        Platform::Handle<Platform::Transform> moved(bg->GetTransform());
        // The callback holds this value and a handle instead of `this`, so it does not depend on
        // the controller being alive.
        const Platform::Vector3 start = initialPosition;
        background_ = tweens.CreateSequence();
        // The jump takes no time, so a pass lasts 3 s. The trap's pass lasts 2 s, so the two loops
        // line up again every 6 s, after two background passes and three trap passes.
        background_
            .Append(Platform::Tweens::MoveX(tweens, bg->GetTransform(), 6.8f, 3.0f)
                        .SetEase(Platform::Ease::Linear))
            .AppendCallback([moved, start] {
                // The background may be destroyed while its sequence is still running, so the
                // handle is looked up on each pass.
                if (auto* t = moved.Get()) t->SetPosition(start);
            })
            .SetLoops(-1);
    }
    // Stands outside the background check, so the trap also moves in a level without a background.
    MoveTrap();
}

void Level56Controller::MoveTrap() {
    // Despite its name, `trapPrefab` is not instantiated here; the object it refers to is moved
    // itself.
    auto* trap = trapPrefab.Get();
    if (!trap) return;
    auto& tweens = Platform::CurrentTweens();
    Platform::Handle<Platform::Transform> moved(trap->GetTransform());
    // Ends the earlier sequence when MoveTrap is called again; otherwise two sequences would drive
    // the same trap.
    trap_.Kill();
    trap_ = tweens.CreateSequence();
    // The height is drawn before the move is appended, so the trap does not change height halfway
    // across.
    trap_
        .AppendCallback([moved] {
            auto* t = moved.Get();
            if (!t) return;
            // Reads the whole position and replaces only y, which leaves x and z to the tween and
            // the scene.
            auto p = t->Position();
            p.y = Platform::Random::Range(-9.0f, -2.0f);
            t->SetPosition(p);
        })
        .Append(Platform::Tweens::LocalMoveX(tweens, trap->GetTransform(), 10.0f, 2.0f)
                    .SetEase(Platform::Ease::Linear))
        .SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Restart);
}

void Level56Controller::OnDestroy() {
    background_.Kill();
    trap_.Kill();
}

// Both sequences are built from these handles in Start, so they must point at the copy's own
// objects by then.
void Level56Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    agent = map.Remap(agent);
    trapCollider = map.Remap(trapCollider);
    backgroundMove = map.Remap(backgroundMove);
    helicopter = map.Remap(helicopter);
    independentTack = map.Remap(independentTack);
    trapPrefab = map.Remap(trapPrefab);
}

// `currentDeadTime` can be loaded as a field, but Start replaces it with `deadTime`.
void Level56Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level56Controller>("Level56Controller",
                                "Game.Scripts.Gameplay.Level.Level56Controller")
        .Base<BaseLevelController>()
        .Field("agent", &Level56Controller::agent)
        .Field("deadTime", &Level56Controller::deadTime)
        .Field("currentDeadTime", &Level56Controller::currentDeadTime)
        .Field("trapCollider", &Level56Controller::trapCollider)
        .Field("backgroundMove", &Level56Controller::backgroundMove)
        .Field("helicopter", &Level56Controller::helicopter)
        .Field("independentTack", &Level56Controller::independentTack)
        .Field("trapPrefab", &Level56Controller::trapPrefab)
        .Field("isTriggeredTrap", &Level56Controller::isTriggeredTrap);
}

RP_REGISTER_CLASS(Game, Level56Controller)

}  // namespace Game::Scripts::Gameplay::Level
