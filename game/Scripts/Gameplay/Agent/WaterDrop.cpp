/*
 * Runs an endless local slide on a child transform and holds the tween so that it can be stopped
 * on destruction.
 */
#include "game/Scripts/Gameplay/Agent/WaterDrop.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay {

void WaterDrop::Start() {
    auto* own = GetGameObject()->GetTransform();
    // A `drop` that is already set wins; with neither a set drop nor a child, only the turn below
    // happens.
    if (!drop.Get() && own->ChildCount() > 0)
        drop = Platform::Handle<Platform::Transform>(own->GetChild(0));
    if (auto* d = drop.Get())
        slide_ = Platform::Tweens::LocalMoveY(Platform::CurrentTweens(), d, 0.5f, 1.5f)
                     .SetLoops(-1, Platform::LoopType::Restart);
    own->Rotate(-90.0f);
}

void WaterDrop::OnDestroy() {
    // Looping with -1 never completes by itself, so the tween has to be killed here.
    slide_.Kill();
}

void WaterDrop::Register(Platform::Registry& registry) {
    registry.Add<WaterDrop>("WaterDrop", "Game.Scripts.Gameplay.WaterDrop")
        .Base<Platform::Component>();
}

RP_REGISTER_CLASS(Game, WaterDrop)

}  // namespace Game::Scripts::Gameplay
