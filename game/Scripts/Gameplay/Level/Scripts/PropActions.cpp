#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"

#include <exception>

#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Console.h"

namespace Game::Scripts::Gameplay::Level {

void PlayPropSound(Services::SoundServices* sounds, const std::string& id) {
    if (!sounds) return;
    try {
        sounds->PlaySound(id, 1.0f, false);
    } catch (const std::exception& e) {
        Platform::Console::Error("Prop sound '" + id + "' not played: " + e.what());
    }
}

void PlayPropAnimation(Platform::SkeletonAnimation* animation, const std::string& name) {
    if (!animation || !animation->IsValid()) return;
    try {
        animation->SetAnimation(name, false);
    } catch (const std::exception& e) {
        Platform::Console::Error("Prop animation '" + name + "' not played: " + e.what());
    }
}

}  // namespace Game::Scripts::Gameplay::Level
