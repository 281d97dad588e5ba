/*
 * Supplies the shark's half of the sprite prop sequence: the base class calls Listen for the
 * subscriptions and Sprites for the content keys and the places to store what was loaded. Drag
 * signals and collisions all end in SetSharkAttack, whose body is empty.
 */
#include "game/Scripts/Gameplay/Level/Scripts/SharkController.h"

#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::Scripts::Gameplay::Level {

// The loaded sprites are left out and start null in the copy. A setting added to the class must be
// added to this list by hand, or copies get its default.
SharkController::SharkController(const SharkController& other)
    : SpritePropController(other),
      sharkIdleSpritePath(other.sharkIdleSpritePath),
      sharkAttackSpritePath(other.sharkAttackSpritePath),
      sharkSpriteRenderer(other.sharkSpriteRenderer) {}

// The order is fixed by SpriteSlots: idle key, idle sprite, attack key, attack sprite.
SpritePropController::SpriteSlots SharkController::Sprites() {
    return {sharkIdleSpritePath, sharkIdleSprite, sharkAttackSpritePath, sharkAttackSprite};
}

// Needs signalBus to be set, which Begin waits for before calling. The handlers capture `this`, so
// each subscription's token must be in the returned list for OnDestroy to end it.
std::vector<Platform::SignalToken> SharkController::Listen() {
    return {signalBus->Subscribe<Signal::PlayerBeginDragSignal>(
                [this](const Signal::PlayerBeginDragSignal&) { OnAgentBeginDrag(); }),
            signalBus->Subscribe<Signal::PlayerEndDragSignal>(
                [this](const Signal::PlayerEndDragSignal&) { OnAgentEndDrag(); })};
}

void SharkController::SetSharkAttack(bool) {}

void SharkController::OnAgentBeginDrag() {
    SetSharkAttack(false);
}

void SharkController::OnAgentEndDrag() {
    SetSharkAttack(false);
}

void SharkController::OnCollisionEnter2D(const Platform::Collision2D&) {
    SetSharkAttack(false);
}

void SharkController::OnCloned(const Platform::CloneMap& map) {
    SpritePropController::OnCloned(map);
    sharkSpriteRenderer = map.Remap(sharkSpriteRenderer);
}

void SharkController::Register(Platform::Registry& registry) {
    registry.Add<SharkController>("SharkController", "Game.Scripts.Gameplay.Level.SharkController")
        .Base<BaseLevelController>()
        .Field("sharkIdleSpritePath", &SharkController::sharkIdleSpritePath)
        .Field("sharkAttackSpritePath", &SharkController::sharkAttackSpritePath)
        .Field("sharkSpriteRenderer", &SharkController::sharkSpriteRenderer);
    Platform::PrefabReferences::Register<Platform::SpriteRenderer>("SpriteRenderer");
}

RP_REGISTER_CLASS(Game, SharkController)

}  // namespace Game::Scripts::Gameplay::Level
