/*
 * Registers the two daily quest signal types by short and namespaced name; declaring them on a
 * signal bus is a separate step that is not done here.
 */
#include "game/Scripts/Signal/DailyQuestSignals.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::Signal {

RP_REGISTRATION(Game, OnQuestUpdateSignal) {
    registry.Add<OnQuestUpdateSignal>("OnQuestUpdateSignal",
                                      "Game.Scripts.Signal.OnQuestUpdateSignal");
}

// Only the type is registered; its Reward list is not exposed as a field.
RP_REGISTRATION(Game, OnQuestRewardClaimSignal) {
    registry.Add<OnQuestRewardClaimSignal>("OnQuestRewardClaimSignal",
                                           "Game.Scripts.Signal.OnQuestRewardClaimSignal");
}

}  // namespace Game::Scripts::Signal
