/*
 * Pays a claimed reward list straight through the reward handler, or logs an error when none is
 * bound.
 */
#include "modules/QuestModule/ClaimRewardPopupStandIn.h"

#include "platform/core/Console.h"

namespace QuestModule {

void ClaimRewardPopupStandIn::Show(const RewardList& rewards) {
    if (!handler_) {
        Platform::Console::Error("Claim reward: no reward handler is bound; rewards not granted");
        return;
    }
    handler_->AddRewards(rewards, nullptr);
}

}  // namespace QuestModule
