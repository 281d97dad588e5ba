#pragma once
// The daily quests' project-wide signals (declared by TimeInstaller).
//   OnQuestUpdateSignal       quest progress may have changed (each counted play minute, each
//                             opening of the daily quests)
//   OnQuestRewardClaimSignal  a daily quest's rewards were claimed (Reward: its reward rows)
#include <memory>
#include <vector>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"

namespace Game::Scripts::Signal {

struct OnQuestUpdateSignal {};

struct OnQuestRewardClaimSignal {
    std::vector<std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord>> Reward;
};

}  // namespace Game::Scripts::Signal
