#pragma once
// The gameplay scene's two screens: the head-up display (GameSceneUI.h) and the win popup
// (WinPopup.h), with the model the reward popups take.
#include <functional>
#include <memory>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "game/Scripts/Gameplay/UI/GameSceneUI.h"
#include "game/Scripts/Gameplay/UI/WinPopup.h"

namespace Game::Scripts::Gameplay::UI {

// One reward row and what to do once it is claimed (may be empty).
struct ClaimRewardPopupModel {
    std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord> rewards;
    std::function<void()> OnClaim;
};

}  // namespace Game::Scripts::Gameplay::UI
