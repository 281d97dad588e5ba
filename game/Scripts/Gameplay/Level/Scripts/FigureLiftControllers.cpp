/*
 * Two scripts wait for their signal bus and then react to one signal each: the first frees a set
 * of held bodies, the second carries the figure upward and throws it down. Start launches the
 * shared wait, which calls Subscribe once the bus is there; the handlers capture `this`, so
 * OnDestroy has to unsubscribe. In the second script StartDrop gathers the figure's bodies and
 * starts the tweens, LateUpdate pushes those bodies up while `isDrop` is false, and the end of the
 * rise calls Drop, which stops the lift and reverses the push.
 */
#include "game/Scripts/Gameplay/Level/Scripts/FigureLiftControllers.h"

#include <functional>
#include <string>

#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// Waits each frame until `script` has its bus, then subscribes it (a script gone first ends it).
template <class C>
Platform::Task<> SubscribeWhenInjected(Platform::Handle<C> script,
                                       Platform::CancellationToken token) {
    // Also true when the script is gone, so the wait ends instead of polling for a bus that can no
    // longer arrive. The check after the wait then skips the subscription.
    std::function<bool()> injected = [script] {
        auto* s = script.Get();
        return !s || s->signalBus != nullptr;
    };
    auto wait = Platform::WaitUntil(injected, token);
    co_await wait;
    if (auto* s = script.Get()) s->Subscribe();
}

// The first direct child of `parent` named `name`.
Platform::GameObject* ChildNamed(Platform::GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (auto* child : parent->GetTransform()->Children())
        if (child->GetGameObject()->Name() == name) return child->GetGameObject();
    return nullptr;
}

// The lift and the rock move `fallPoint` in its local space, while the rise moves the script's own
// transform to a world height. Angles are in degrees.
constexpr float kLiftHeight = 8;
constexpr float kLiftSeconds = 1.5f;
constexpr float kRockAngle = 35;
constexpr float kRockSeconds = 0.5f;
constexpr float kRiseY = 178;
constexpr float kRiseSeconds = 5;
constexpr float kDropImpulse = 400;
constexpr float kDropGravity = 3;
constexpr float kHoldImpulsePerSecond = 150;

}  // namespace

// --- Level8Controller ---------------------------------------------------------------------

void Level8Controller::InjectFrom(Platform::DiContainer& container) {
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void Level8Controller::Start() {
    SubscribeWhenInjected(Platform::Handle<Level8Controller>(this), DestroyToken()).Forget();
}

void Level8Controller::Subscribe() {
    // Keeps one subscription per script: a second one would overwrite `token_`, and the first
    // could then no longer be removed.
    if (subscribed_ || !signalBus) return;
    token_ = signalBus->Subscribe<Signal::OnExplodeSignal>(
        [this](const Signal::OnExplodeSignal&) { OnAgentExplosion(); });
    subscribed_ = true;
}

// Tacks whose object or body is missing are skipped. Once dynamic, a body answers to gravity and
// forces, and a repeated signal merely sets the same type again.
void Level8Controller::OnAgentExplosion() {
    for (auto& tack : ropeTacks)
        if (auto* go = tack.Get())
            if (auto* body = go->GetComponent<Platform::Rigidbody2D>())
                body->bodyType = Platform::RigidbodyType2D::Dynamic;
}

void Level8Controller::OnDestroy() {
    if (subscribed_ && signalBus) signalBus->TryUnsubscribe(token_);
    subscribed_ = false;
}

void Level8Controller::OnCloned(const Platform::CloneMap& map) {
    for (auto& tack : ropeTacks) tack = map.Remap(tack);
}

void Level8Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level8Controller>("Level8Controller", "Game.Scripts.Gameplay.Level.Level8Controller")
        .Base<Platform::Component>()
        .Field("ropeTacks", &Level8Controller::ropeTacks);
}

RP_REGISTER_CLASS(Game, Level8Controller)

// --- Level9Controller ---------------------------------------------------------------------

void Level9Controller::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    // Replaces the bus only when one was resolved, so an empty result does not wipe out a bus
    // already held.
    if (auto bus = container.TryResolve<Platform::SignalBus>()) signalBus = std::move(bus);
}

void Level9Controller::Start() {
    SubscribeWhenInjected(Platform::Handle<Level9Controller>(this), DestroyToken()).Forget();
}

void Level9Controller::Subscribe() {
    if (subscribed_ || !signalBus) return;
    token_ = signalBus->Subscribe<Signal::OnRopeCutSignal>(
        [this](const Signal::OnRopeCutSignal&) { StartDrop(); });
    subscribed_ = true;
}

// Shared by StartDrop and OnDestroy. The flag makes the second call do nothing.
void Level9Controller::Unsubscribe() {
    if (subscribed_ && signalBus) signalBus->TryUnsubscribe(token_);
    subscribed_ = false;
}

void Level9Controller::StartDrop() {
    // Comes first so that a further rope cut cannot restart the sequence while it runs.
    Unsubscribe();
    isDrop = false;
    auto* figure = agent.Get();
    childsRb.clear();
    if (figure)
        for (auto* body : figure->GetComponentsInChildren<Platform::Rigidbody2D>())
            childsRb.emplace_back(body);
    PlaySound("13");
    if (signalBus) signalBus->Fire(Signal::SetSkinSignal{"mouth/mouth22", ""});

    auto& tweens = Platform::CurrentTweens();
    auto* hip = ChildNamed(figure, "hip");
    auto* point = fallPoint.Get();
    // Without the hip or `fallPoint` the figure is neither lifted nor rocked by tweens, but the
    // rise below still runs and still ends in Drop.
    if (hip && point) {
        if (auto* hipBody = hip->GetComponent<Platform::Rigidbody2D>()) {
            Platform::Handle<Platform::Rigidbody2D> body(hipBody);
            Platform::Handle<Platform::Transform> target(point);
            // The tween moves only the point. On every update the hip's body is sent to the
            // point's world position through MovePosition, so the hip follows by way of the
            // physics engine and not by a change to its transform.
            moveTweens.push_back(
                Platform::Tweens::LocalMoveY(tweens, point, kLiftHeight, kLiftSeconds)
                    .SetEase(Platform::Ease::Linear)
                    .OnUpdate([body, target] {
                        auto* b = body.Get();
                        auto* t = target.Get();
                        if (b && t) b->MovePosition({t->Position().x, t->Position().y});
                    }));
            // Swings between the starting angle and 35 degrees, 0.5 s each way. It loops without
            // end, so it stops only when Drop or OnDestroy kills it.
            moveTweens.push_back(
                Platform::Tweens::LocalRotate(tweens, point, {0, 0, kRockAngle}, kRockSeconds)
                    .SetEase(Platform::Ease::Linear)
                    .SetLoops(-1, Platform::LoopType::Yoyo)
                    .OnUpdate([body, target] {
                        auto* b = body.Get();
                        auto* t = target.Get();
                        if (b && t) b->MoveRotation(t->LocalEulerAngles().z);
                    }));
        }
    }

    Platform::Handle<Level9Controller> self(this);
    // Sets the length of the whole flight: the lift is over after 1.5 s, and for the other 3.5 s
    // only the rise and the rock go on. It is kept apart from `moveTweens` because Drop empties
    // that list from within this tween's own completion callback.
    rise_ = Platform::Tweens::MoveY(tweens, GetTransform(), kRiseY, kRiseSeconds)
                .SetEase(Platform::Ease::InCirc)
                .OnComplete([self] {
                    if (auto* s = self.Get()) s->Drop();
                });

    if (figure)
        for (auto* balance : figure->GetComponentsInChildren<Balance>()) {
            // The head keeps its balancing, while the other balanced parts go limp and, where they
            // have a hinge, may swing from -80 to 20 degrees.
            if (balance->GetGameObject()->Name() == "head") continue;
            balance->SetEnabled(false);
            if (auto* hinge = balance->GetGameObject()->GetComponent<Platform::HingeJoint2D>())
                hinge->limits = {-80, 20};
        }
}

void Level9Controller::Drop() {
    // Stops the upward push in LateUpdate, which would otherwise work against the fall.
    isDrop = true;
    // The tweens must end here, or their updates would keep moving the hip to the point while the
    // rest of the figure falls.
    for (auto& tween : moveTweens) tween.Kill();
    moveTweens.clear();
    for (auto& handle : childsRb) {
        auto* body = handle.Get();
        if (!body) continue;
        // Has to come before the impulse, which a kinematic body would ignore. The impulse is the
        // same for each body, so lighter parts gain more speed: 400 at mass 1, 200 at mass 2.
        if (body->IsKinematic()) body->bodyType = Platform::RigidbodyType2D::Dynamic;
        body->AddForce({0, -kDropImpulse}, Platform::ForceMode2D::Impulse);
        body->gravityScale = kDropGravity;
    }
}

void Level9Controller::LateUpdate() {
    if (isDrop) return;
    // Scaled by the frame time so that the total push per second does not depend on the frame
    // rate: a frame of 0.02 s gives each body an impulse of 3, and 50 such frames give 150.
    const float lift = kHoldImpulsePerSecond * Platform::Time::DeltaTime();
    // The list is empty until StartDrop fills it, so nothing is pushed before the rope is cut.
    for (auto& handle : childsRb) {
        if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
        auto* body = handle.Get();
        if (body && body->bodyType == Platform::RigidbodyType2D::Dynamic)
            body->AddForce({0, lift}, Platform::ForceMode2D::Impulse);
    }
}

void Level9Controller::OnDestroy() {
    Unsubscribe();
    for (auto& tween : moveTweens) tween.Kill();
    moveTweens.clear();
    // Ends the rise too, so it does not go on to its completion callback after the script is
    // destroyed.
    rise_.Kill();
}

void Level9Controller::OnCloned(const Platform::CloneMap& map) {
    agent = map.Remap(agent);
    fallPoint = map.Remap(fallPoint);
}

// `isDrop` is declared along with the two references, so a level can set its starting value;
// StartDrop sets it to false in any case.
void Level9Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level9Controller>("Level9Controller", "Game.Scripts.Gameplay.Level.Level9Controller")
        .Base<BaseLevelController>()
        .Field("agent", &Level9Controller::agent)
        .Field("fallPoint", &Level9Controller::fallPoint)
        .Field("isDrop", &Level9Controller::isDrop);
}

RP_REGISTER_CLASS(Game, Level9Controller)

}  // namespace Game::Scripts::Gameplay::Level
