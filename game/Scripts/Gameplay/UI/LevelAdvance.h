#pragma once
// The next-level rule shared by the head-up display's skip and the win popup's next: when the
// level just left is the furthest one reached, the stored current level has moved on
// (CheckToSaveNext) and becomes the one to play, unlocked; when an earlier level was replayed,
// the level of the next Order becomes current and nothing is unlocked. With no level of the
// next Order (the last level) the current level stays. The progress record is saved at once
// (when a store is given), so the unlocked level survives the game being closed before the next
// save.
#include <string>

#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"

namespace Game::Scripts::Gameplay::UI {

inline void AdvanceCurrentLevel(
    UserData::GameProgressDataController& progress, UserData::GameDataState& state,
    const Blueprints::LevelBlueprint& levels,
    Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices* store) {
    if (progress.CheckToSaveNext(state.CurrentLevel)) {
        state.CurrentLevel = progress.Data->CurrentLevel;
        progress.UnlockLevel(state.CurrentLevel);
    } else {
        auto current = levels.Find(state.CurrentLevel);
        for (const auto& [id, record] : levels)
            if (current && record->Order == current->Order + 1) {
                state.CurrentLevel = id;
                break;
            }
    }
    if (auto record = levels.Find(state.CurrentLevel)) state.CurrentLevelOrder = record->Order;
    if (store) store->SaveAll().Forget();
}

}  // namespace Game::Scripts::Gameplay::UI
