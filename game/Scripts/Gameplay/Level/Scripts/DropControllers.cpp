/*
 * Makes a prop fall by setting the gravity scale of its body through one shared helper, which the
 * three tap handlers call with their own object or an authored one.
 */
#include "game/Scripts/Gameplay/Level/Scripts/DropControllers.h"

#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace Game::Scripts::Gameplay::Level {

namespace {
// Looks for the body on this very object, not on its children. A null object or one without a body
// is passed over, so callers hand in the result of a handle's Get() unchecked. The body type stays
// as authored.
void Drop(Platform::GameObject* object, float gravityScale) {
    if (!object) return;
    if (auto* body = object->GetComponent<Platform::Rigidbody2D>())
        body->gravityScale = gravityScale;
}
}  // namespace

void Lv44Controller::OnTapIce() {
    Drop(GetGameObject(), 5.0f);
}

void Lv58Controller::OnDragBlade() {
    PlaySoundSafely(soundServices.get(), "43");
    if (auto* guillotine = aniGuillotine.Get()) guillotine->SetAnimation("animation", false);
    Drop(GetGameObject(), 5.0f);
}

void Lv58Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, aniGuillotine);
}

void Lv59Controller::OnDrop() {
    PlaySoundSafely(soundServices.get(), "43");
    Drop(chandelier.Get(), 2.0f);
}

// Points both handles at the copy's own objects, so a drop in a copied level moves that copy's
// chandelier.
void Lv59Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    RemapHandles(map, rbChandelier, chandelier);
}

// The base is Component here, unlike the two below, because this class does not derive from
// BaseLevelController and plays no sound.
RP_REGISTRATION(Game, Lv44Controller) {
    registry.Add<Lv44Controller>("Lv44Controller", "Game.Scripts.Gameplay.Level.Lv44Controller")
        .Base<Platform::Component>();
}

RP_REGISTRATION(Game, Lv58Controller) {
    registry.Add<Lv58Controller>("Lv58Controller", "Game.Scripts.Gameplay.Level.Lv58Controller")
        .Base<BaseLevelController>()
        .Field("aniGuillotine", &Lv58Controller::aniGuillotine);
}

RP_REGISTRATION(Game, Lv59Controller) {
    registry.Add<Lv59Controller>("Lv59Controller", "Game.Scripts.Gameplay.Level.Lv59Controller")
        .Base<BaseLevelController>()
        .Field("rbChandelier", &Lv59Controller::rbChandelier)
        .Field("chandelier", &Lv59Controller::chandelier);
}

}  // namespace Game::Scripts::Gameplay::Level
