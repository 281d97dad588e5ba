/*
 * Counts taps down to a burst: PlayPump gives the feedback for each tap and then either lowers
 * pumpCount or calls Explode. The count is never reset here, so once it is used up each further
 * tap explodes again.
 */
#include "game/Scripts/Gameplay/Level/Scripts/PumpController.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Level {

void PumpController::PlayPump() {
    PlayPropAnimation(animation.Get(), "animation");
    PlayPropSound(soundServices.get(), "22");
    // With pumpCount 3, taps one to three leave 2, 1 and 0, and the fourth explodes. An authored
    // count of 0 or less explodes on the first tap.
    if (pumpCount <= 0)
        Explode();
    else
        --pumpCount;
}

void PumpController::Explode() {
    auto* blast = explode.Get();
    if (!blast) return;
    // Appended on every call, not only when missing.
    blast->GetOrAddComponent<ComponentTag>()->Tags.push_back("explosion");
    // Shown after tagging, so whatever reacts to the object becoming active already finds the tag.
    blast->SetActive(true);
}

void PumpController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    explode = map.Remap(explode);
    animation = map.Remap(animation);
}

void PumpController::Register(Platform::Registry& registry) {
    registry.Add<PumpController>("PumpController", "Game.Scripts.Gameplay.Level.PumpController")
        .Base<BaseLevelController>()
        .Field("explode", &PumpController::explode)
        .Field("animation", &PumpController::animation)
        .Field("pumpCount", &PumpController::pumpCount);
}

RP_REGISTER_CLASS(Game, PumpController)

}  // namespace Game::Scripts::Gameplay::Level
