#include "game/Scripts/GameClasses.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

// Every RP_REGISTRATION(Game, ...) of the game library, sorted by class name.
RP_DECLARED_LIST(Game);

namespace Game::Scripts {

void RegisterGameClasses(Platform::Registry& registry) {
    registry.SetModule("Game");
    RP_RUN_DECLARED_LIST(Game, registry);
}

}  // namespace Game::Scripts
