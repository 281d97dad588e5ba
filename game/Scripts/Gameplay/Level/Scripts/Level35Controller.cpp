/*
 * Runs two motions that share no state. For the carry, Start waits for the rag-doll and then calls
 * MoveAgent, whose endless tween moves `movePoint` and drags the hip body after it. For the
 * obstacles, StartObstacles chains a drop and a rise of the script's own object, with `tapable` as
 * the lock between cycles. The callbacks outlive the methods that set them up, so they hold
 * handles and check them on each call.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level35Controller.h"

#include <functional>

#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// A rag-doll that has gone also ends the wait, since polling for it could not succeed any more.
// The check after the wait then tells that case from an active one, and the script is looked up
// last because it may be gone too.
Platform::Task<> MoveWhenRagdollActive(Platform::Handle<Level35Controller> script,
                                       Platform::Handle<Platform::SkeletonRagdoll2D> ragdoll,
                                       Platform::CancellationToken token) {
    std::function<bool()> active = [ragdoll] {
        auto* r = ragdoll.Get();
        return !r || r->IsActive();
    };
    auto wait = Platform::WaitUntil(active, token);
    co_await wait;
    if (!ragdoll.Get()) co_return;
    if (auto* s = script.Get()) s->MoveAgent();
}

}  // namespace

// The rag-doll is looked for on the agent's own object; without it no task is started and the
// figure is not carried.
void Level35Controller::Start() {
    auto* figure = agent.Get();
    auto* ragdoll =
        figure ? figure->GetGameObject()->GetComponent<Platform::SkeletonRagdoll2D>() : nullptr;
    if (!ragdoll) return;
    MoveWhenRagdollActive(Platform::Handle<Level35Controller>(this),
                          Platform::Handle<Platform::SkeletonRagdoll2D>(ragdoll), DestroyToken())
        .Forget();
}

void Level35Controller::MoveAgent() {
    auto* figure = agent.Get();
    auto* point = movePoint.Get();
    if (!figure || !point) return;
    Platform::Rigidbody2D* hipBody = nullptr;
    // Only direct children are searched and the first "hip" ends the search, so if that one has no
    // body the method gives up.
    for (auto* child : figure->Children())
        if (child->GetGameObject()->Name() == "hip") {
            hipBody = child->GetGameObject()->GetComponent<Platform::Rigidbody2D>();
            break;
        }
    if (!hipBody) return;
    Platform::Handle<Platform::Rigidbody2D> hip(hipBody);
    Platform::Handle<Platform::Transform> target(point);
    // Linear easing gives a constant speed set by the distance: a point starting at x 3.33 covers
    // 10 units in 5 s, or 2 per second. Each restart puts the point back at its start, and the hip
    // is sent there with it.
    Platform::Tweens::MoveX(Platform::CurrentTweens(), point, -6.67f, 5)
        .SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Restart)
        .OnUpdate([hip, target] {
            auto* body = hip.Get();
            auto* t = target.Get();
            // The tween drives a plain transform and the body is moved through MovePosition, which
            // leaves the move to the physics step instead of overwriting the hip's transform.
            if (body && t) body->MovePosition({t->Position().x, t->Position().y});
        });
}

void Level35Controller::StartObstacles() {
    if (!tapable) return;
    // Cleared before the first tween, so a second tap cannot start a rival move. The lock lasts
    // 0.35 + 0.65 + 1.25 = 2.25 s.
    tapable = false;
    auto& tweens = Platform::CurrentTweens();
    Platform::Handle<Level35Controller> self(this);
    Platform::Tweens::LocalMoveY(tweens, GetTransform(), -1.7f, 0.35f)
        .SetEase(Platform::Ease::OutBounce)
        .OnComplete([self] {
            auto* s = self.Get();
            if (!s) return;
            // The rise starts from the drop's completion because both tweens drive the same local
            // y.
            Platform::Tweens::LocalMoveY(Platform::CurrentTweens(), s->GetTransform(), 7, 1.25f)
                .SetEase(Platform::Ease::Linear)
                .SetDelay(0.65f)
                .OnComplete([self] {
                    if (auto* again = self.Get()) again->tapable = true;
                });
        });
}

void Level35Controller::OnDestroy() {
    // At shutdown the tween manager may be gone already; then there is nothing to complete.
    auto* app = Platform::Application::Current();
    if (auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr)
        tweens->KillAll(true);
}

void Level35Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, agent, movePoint);
}

// `tapable` can be set by the level. If it starts as false the obstacles stay locked, as within
// this class only the end of a cycle sets it again.
void Level35Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level35Controller>("Level35Controller",
                                "Game.Scripts.Gameplay.Level.Level35Controller")
        .Base<BaseLevelController>()
        .Field("agent", &Level35Controller::agent)
        .Field("movePoint", &Level35Controller::movePoint)
        .Field("tapable", &Level35Controller::tapable);
}

RP_REGISTER_CLASS(Game, Level35Controller)

}  // namespace Game::Scripts::Gameplay::Level
