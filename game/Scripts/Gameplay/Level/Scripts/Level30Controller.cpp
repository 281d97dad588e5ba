/*
 * Counts taps on the buttress down to an explosion. OnTapButtress does all the work of a tap, and
 * the tap that brings `tapCount` to 0 calls Explosion, which only enables a collider. `tapCount`
 * is both the level's setting and the live counter, so a copy constructed after two of four taps
 * has two left.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level30Controller.h"

#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

void Level30Controller::OnTapButtress() {
    // A level that sets 0 or less makes the buttress ignore taps from the start, and no tap then
    // reaches Explosion.
    if (tapCount <= 0) return;
    PlayPropAnimation(buttressAnimation.Get(), "column");
    PlayPropSound(soundServices.get(), "30");
    auto& tweens = Platform::CurrentTweens();
    // Each target is worked out from the node's x at the moment of the tap. A left node at 2.0
    // goes to 1.5 and, if that tween has ended, to 1.0 on the next tap; four such taps bring it to
    // 0.
    for (auto& node : ropeNodeLeft)
        if (auto* t = node.Get())
            Platform::Tweens::LocalMoveX(tweens, t, t->LocalPosition().x - 0.5f, 0.2f);
    for (auto& node : ropeNodeRight)
        if (auto* t = node.Get())
            Platform::Tweens::LocalMoveX(tweens, t, t->LocalPosition().x + 0.5f, 0.2f);
    // Counting after the effects lets the last tap animate and sound like the others. The guard at
    // the top stops later taps, so 0 is reached once.
    --tapCount;
    if (tapCount == 0) Explosion();
}

void Level30Controller::Explosion() {
    if (auto* collider = explosionCollider.Get()) collider->SetEnabled(true);
}

void Level30Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    buttressAnimation = map.Remap(buttressAnimation);
    // The copied lists still name the original's nodes, so each entry is replaced in place.
    for (auto& node : ropeNodeLeft) node = map.Remap(node);
    for (auto& node : ropeNodeRight) node = map.Remap(node);
    explosionCollider = map.Remap(explosionCollider);
}

void Level30Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level30Controller>("Level30Controller",
                                "Game.Scripts.Gameplay.Level.Level30Controller")
        .Base<BaseLevelController>()
        .Field("buttressAnimation", &Level30Controller::buttressAnimation)
        .Field("ropeNodeLeft", &Level30Controller::ropeNodeLeft)
        .Field("ropeNodeRight", &Level30Controller::ropeNodeRight)
        .Field("explosionCollider", &Level30Controller::explosionCollider)
        .Field("tapCount", &Level30Controller::tapCount);
}

RP_REGISTER_CLASS(Game, Level30Controller)

}  // namespace Game::Scripts::Gameplay::Level
