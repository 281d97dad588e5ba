#pragma once
// The gameplay scene's screens: the head-up display (GameSceneUI.h), the win popup (WinPopup.h)
// and the reward popups (ClaimRewardPopup.h).
#include "game/Scripts/Gameplay/UI/ClaimRewardPopup.h"
#include "game/Scripts/Gameplay/UI/GameSceneUI.h"
#include "game/Scripts/Gameplay/UI/WinPopup.h"
