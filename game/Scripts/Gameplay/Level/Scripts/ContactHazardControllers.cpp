/*
 * Holds level hazards and props that act on a physics contact. A callback typically tests a flag
 * that stops repeats, filters the other object by tag or name, and then switches effects,
 * colliders, bodies or animations through its handles. ComponentTag links these scripts with the
 * rest of the level: tags are read to recognise water, agents and flame, and are added or cleared
 * to change what an object counts as. The mine alone spreads its work over several frames, in a
 * coroutine.
 */
#include "game/Scripts/Gameplay/Level/Scripts/ContactHazardControllers.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "game/Scripts/Gameplay/Level/Utils.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// These three helpers skip a handle that gives no object, so a level can leave an effect, collider
// or body unset and the rest of the reaction still runs.
void Play(const Platform::Handle<Platform::ParticleSystem>& effect) {
    if (auto* particles = effect.Get()) particles->Play();
}

void EnableCollider(const Platform::Handle<Platform::Collider2D>& collider, bool enabled) {
    if (auto* c = collider.Get()) c->SetEnabled(enabled);
}

void MakeDynamic(const Platform::Handle<Platform::Rigidbody2D>& body) {
    if (auto* b = body.Get()) b->bodyType = Platform::RigidbodyType2D::Dynamic;
}

}  // namespace

// --- snapping trap -------------------------------------------------------------------------

void Level3Controller::OnCollisionEnter2D(const Platform::Collision2D&) {
    // Whatever collides first springs the trap, as the other object is not looked at. The flag is
    // set even when no trap object is found, so later collisions do not try again.
    if (isTriggered) return;
    isTriggered = true;
    auto* t = trap.Get();
    if (!t) return;
    Platform::Tweens::LocalRotate(Platform::CurrentTweens(), t, {0, 0, -100}, 0.15f)
        .SetEase(Platform::Ease::OutBounce);
}

void Level3Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, trap);
}

// --- spring --------------------------------------------------------------------------------

void SpringController::OnTriggerEnter2D(Platform::Collider2D* other) {
    auto* go = other ? other->GetGameObject() : nullptr;
    if (!Utils::IsAgent(go)) return;
    PlaySoundSafely(soundServices.get(), "28");
    EnableCollider(trapCollider, true);
    if (auto* skeleton = skeletonAnimation.Get()) skeleton->SetAnimation("animation", false);
    // The impulse goes to the bodies on the touched object and below it, not to its parents. It is
    // the same for each of them whatever the mass, so a body of mass 2 gains half the speed of one
    // of mass 1.
    for (auto* body : go->GetComponentsInChildren<Platform::Rigidbody2D>())
        body->AddForce({0, kImpulse}, Platform::ForceMode2D::Impulse);
    isTriggered = true;
}

void SpringController::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, skeletonAnimation, trapCollider);
}

// --- electrified water ---------------------------------------------------------------------

void PowerOutController::OnTriggerEnter2D(Platform::Collider2D* other) {
    if (isPlay || !other) return;
    auto* go = other->GetGameObject();
    auto* tags = go->GetComponent<ComponentTag>();
    if (!tags || !tags->HasTag("water")) return;
    // The tag has to be on before the object is switched off and on, because the contacts that
    // begin anew read the tags as they are then.
    tags->AddTag("electrocuted");
    // Switching the water off and on begins its contacts anew, now electrocuting.
    go->SetActive(false);
    go->SetActive(true);
    PlaySoundSafely(soundServices.get(), "11");
    isPlay = true;
}

// --- water mine ----------------------------------------------------------------------------

void WaterMineController::OnTriggerEnter2D(Platform::Collider2D* other) {
    if (exploded || !other) return;
    auto* go = other->GetGameObject();
    // The search goes up through the parents because the collider that touches the mine can be one
    // part of a figure whose tag sits higher up.
    auto* tags = go->GetComponentInParent<ComponentTag>();
    if (!tags || !tags->HasTag("agent")) return;
    Explode(go->GetTransform()->Position()).Forget();
}

Platform::Task<> WaterMineController::Explode(Platform::Vector3 at) {
    // Only the first effect moves to the point of contact. The other four play wherever the level
    // has placed them.
    if (auto* effect = explodeEffect.Get()) effect->GetTransform()->SetPosition(at);
    for (auto* effect :
         {&explodeEffect, &explodeEffect2, &explodeEffect3, &explodeEffect4, &explodeEffect5})
        Play(*effect);
    EnableCollider(explodeCollider, true);
    auto token = DestroyToken();
    // The blast collider stays on for kBlastFrames frames. Switched on and off within one call, it
    // would be gone before a physics step could report any contact with it.
    for (int i = 0; i < kBlastFrames; ++i) {
        auto frame = Platform::NextFrame(token);
        co_await frame;
    }
    EnableCollider(explodeCollider, false);
    exploded = true;
    // Comes after the waits, so the mine's object stays active for as long as its blast collider
    // is needed.
    GetGameObject()->SetActive(false);
}

void WaterMineController::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, explodeEffect, explodeEffect2, explodeEffect3, explodeEffect4, explodeEffect5,
                 explodeCollider);
}

// --- drone ---------------------------------------------------------------------------------

void DronExplosion::OnCollisionEnter2D(const Platform::Collision2D&) {
    if (isExploded) return;
    isExploded = true;
    // Once its tags are cleared, the drone no longer matches checks that look for them on it, so
    // its wreck stops counting as what it was.
    if (auto* tags = GetComponent<ComponentTag>()) tags->ClearTags();
    // With an effect, the effect takes the drone's place and the drone is hidden. Without one, the
    // drone stays visible. The body in `rb` turns dynamic either way.
    if (auto* effect = explosionEffect.Get()) {
        effect->GetTransform()->SetPosition(GetTransform()->Position());
        effect->Play();
        GetGameObject()->SetActive(false);
    }
    MakeDynamic(rb);
}

void DronExplosion::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, explosionEffect, rb);
}

// --- car -----------------------------------------------------------------------------------

void Level43Controller::OnTriggerEnter2D(Platform::Collider2D* other) {
    if (isExploded || !other) return;
    auto* tags = other->GetGameObject()->GetComponent<ComponentTag>();
    // The tag must be on the touching object itself; unlike the mine, the car does not search the
    // parents.
    if (!tags || !tags->HasTag("level43flame")) return;
    isExploded = true;
    Play(explodeEffect);
    if (auto* render = carRender.Get()) render->GetGameObject()->SetActive(false);
    // The car's own collider goes off before the blast collider comes on, so the two are not
    // enabled together. The lighter turns dynamic last and can then fall.
    EnableCollider(carCollider, false);
    EnableCollider(explodeCollider, true);
    MakeDynamic(lighter);
}

void Level43Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, explodeEffect, explodeCollider, carCollider, carRender, lighter);
}

// --- bull ----------------------------------------------------------------------------------

void Lv55Controller::InjectFrom(Platform::DiContainer& container) {
    // The base runs first so that what it injects is in place; the log service is an extra that
    // may be missing.
    BaseLevelController::InjectFrom(container);
    logService_ = container.TryResolve<Tovarin::Scripts::Utilities::LogService::ILogService>();
}

void Lv55Controller::OnTriggerEnter2D(Platform::Collider2D* other) {
    // The trigger matches the exact, case-sensitive object name and not a tag, so renaming that
    // object in the level stops the bull from charging.
    if (isExploded || !other || other->GetGameObject()->Name() != "KHANDO") return;
    PlaySoundSafely(soundServices.get(), "42");
    if (logService_) logService_->LogWithColor("bulll", Platform::Color{0, 1, 1, 1});
    auto* animal = bull.Get();
    if (animal) {
        // The bull's animation is started with true where the spring passes false: it repeats
        // during the charge, while the spring's plays once.
        if (auto* skeleton = animal->GetComponent<Platform::SkeletonAnimation>())
            skeleton->SetAnimation("animation", true);
        // The destination is read once, at the start. If bullMove moves during the charge, the
        // bull still runs to the old position.
        if (auto* to = bullMove.Get())
            Platform::Tweens::Move(Platform::CurrentTweens(), animal->GetTransform(),
                                   to->Position(), kChargeSeconds);
    }
    // Set even when the bull or its destination is missing, so the sound plays once in any case.
    isExploded = true;
}

void Lv55Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, bull, bullMove);
}

// The strings are the names under which classes and fields are known outside the code, so renaming
// a member in C++ should leave its string alone. The flags that record a triggered hazard are not
// registered. A handle added to one of these classes needs a Field entry here and a place in that
// class's OnCloned.
RP_REGISTRATION(Game, ContactHazardControllers) {
    using Platform::Component;
    registry
        .Add<Level3Controller>("Level3Controller", "Game.Scripts.Gameplay.Level.Level3Controller")
        .Base<Component>()
        .Field("trap", &Level3Controller::trap);
    // Registered on BaseLevelController, as are the other scripts here that play sounds; the trap
    // and the drone use no injected service and sit directly on Component.
    registry
        .Add<SpringController>("SpringController", "Game.Scripts.Gameplay.Level.SpringController")
        .Base<BaseLevelController>()
        .Field("skeletonAnimation", &SpringController::skeletonAnimation)
        .Field("trapCollider", &SpringController::trapCollider);
    registry
        .Add<PowerOutController>("PowerOutController",
                                 "Game.Scripts.Gameplay.Level.PowerOutController")
        .Base<BaseLevelController>();
    registry
        .Add<WaterMineController>("WaterMineController",
                                  "Game.Scripts.Gameplay.Level.WaterMineController")
        .Base<BaseLevelController>()
        .Field("explodeEffect", &WaterMineController::explodeEffect)
        .Field("explodeEffect2", &WaterMineController::explodeEffect2)
        .Field("explodeEffect3", &WaterMineController::explodeEffect3)
        .Field("explodeEffect4", &WaterMineController::explodeEffect4)
        .Field("explodeEffect5", &WaterMineController::explodeEffect5)
        .Field("explodeCollider", &WaterMineController::explodeCollider);
    registry.Add<DronExplosion>("DronExplosion", "Game.Scripts.Gameplay.Level.DronExplosion")
        .Base<Component>()
        .Field("explosionEffect", &DronExplosion::explosionEffect)
        .Field("rb", &DronExplosion::rb);
    registry
        .Add<Level43Controller>("Level43Controller",
                                "Game.Scripts.Gameplay.Level.Level43Controller")
        .Base<BaseLevelController>()
        .Field("explodeEffect", &Level43Controller::explodeEffect)
        .Field("explodeCollider", &Level43Controller::explodeCollider)
        .Field("carCollider", &Level43Controller::carCollider)
        .Field("carRender", &Level43Controller::carRender)
        .Field("lighter", &Level43Controller::lighter);
    registry.Add<Lv55Controller>("Lv55Controller", "Game.Scripts.Gameplay.Level.Lv55Controller")
        .Base<BaseLevelController>()
        .Field("bull", &Lv55Controller::bull)
        .Field("bullMove", &Lv55Controller::bullMove);
}

}  // namespace Game::Scripts::Gameplay::Level
