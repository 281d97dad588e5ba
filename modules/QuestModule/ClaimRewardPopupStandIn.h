#pragma once
// Stands in for the claim-reward popup until the quest screens exist: pays the claimed rewards
// at once, as the popup does when it opens.
#include <memory>

#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "modules/QuestModule/QuestManager.h"
#include "platform/di/Inject.h"

namespace QuestModule {

class ClaimRewardPopupStandIn : public IQuestClaimRewardPopup {
public:
    using Inject =
        Platform::Deps<Platform::Optional<Vesperin::Scripts::Rewards::FeatureRewardHandler>>;
    using Interfaces = Platform::Interfaces<IQuestClaimRewardPopup>;

    explicit ClaimRewardPopupStandIn(
        std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> handler)
        : handler_(std::move(handler)) {}

    void Show(const RewardList& rewards) override;

private:
    std::shared_ptr<Vesperin::Scripts::Rewards::FeatureRewardHandler> handler_;
};

}  // namespace QuestModule
