#pragma once
// The next-level rule shared by the head-up display's skip and the win popup's next: when the
// level just left is the furthest one reached, the stored current level has moved on
// (CheckToSaveNext) and becomes the one to play, unlocked; when an earlier level was replayed,
// the level of the next Order becomes current and nothing is unlocked. With no level of the
// next Order (the last level) the current level stays.
#include <string>

#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"

namespace Game::Scripts::Gameplay::UI {

inline void AdvanceCurrentLevel(UserData::GameProgressDataController& progress,
                                UserData::GameDataState& state,
                                const Blueprints::LevelBlueprint& levels) {
    if (progress.CheckToSaveNext(state.CurrentLevel)) {
        state.CurrentLevel = progress.Data->CurrentLevel;
        progress.UnlockLevel(state.CurrentLevel);
    } else {
        auto current = levels.Find(state.CurrentLevel);
        if (!current) return;
        for (const auto& [id, record] : levels)
            if (record->Order == current->Order + 1) {
                state.CurrentLevel = id;
                break;
            }
    }
    if (auto record = levels.Find(state.CurrentLevel)) state.CurrentLevelOrder = record->Order;
}

}  // namespace Game::Scripts::Gameplay::UI
