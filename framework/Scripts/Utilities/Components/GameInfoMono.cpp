/*
 * Writes the version text once at start and leaves the object inactive, so the text shows only
 * after something else activates the object again.
 */
#include "framework/Scripts/Utilities/Components/GameInfoMono.h"

#include "framework/Scripts/Models/GameVersion.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities {

void GameInfoMono::Start() {
    gameInfoText = GetGameObject()->GetComponent<Platform::Text>();
    if (Platform::Text* text = gameInfoText.Get()) {
        text->SetText(Tovarin::BuildScripts::Runtime::GameVersion::FullInfo());
    }
    GetGameObject()->SetActive(false);
}

}  // namespace Tovarin::Scripts::Utilities
