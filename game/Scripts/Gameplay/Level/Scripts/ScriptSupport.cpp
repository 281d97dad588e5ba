#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"

#include <exception>

#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/core/Console.h"

namespace Game::Scripts::Gameplay::Level {

void PlaySoundSafely(Services::SoundServices* sounds, const std::string& id, bool isLoop) {
    if (!sounds) return;
    try {
        sounds->PlaySound(id, 1.0f, isLoop);
    } catch (const std::exception& e) {
        Platform::Console::Error("level script: sound row '" + id + "' did not play: " + e.what());
    }
}

}  // namespace Game::Scripts::Gameplay::Level
