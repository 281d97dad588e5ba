/*
 * Finds the locked skin that level progress earns next by asking the inventory afresh on each
 * call, and registers the two current-level fields.
 */
#include "game/Scripts/UserData/GameDataState.h"

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::UserData {

std::string GameDataState::GameProgressTargetSkins() const {
    if (!inventory_) return {};
    // Nothing is cached, so the answer follows the inventory as items are unlocked. A null front
    // item gives the same empty text as an empty list.
    auto items = inventory_->GetAllItems(std::string("UnlockLevel"), Inventory::UnlockType::All,
                                         nullptr, {Inventory::Status::Locked});
    return items.empty() || !items.front() ? std::string() : items.front()->Id;
}

void GameDataState::Register(Platform::Registry& registry) {
    registry.Add<GameDataState>("GameDataState", "Game.Scripts.UserData.GameDataState")
        .Field("CurrentLevel", &GameDataState::CurrentLevel)
        .Field("CurrentLevelOrder", &GameDataState::CurrentLevelOrder);
}

RP_REGISTER_CLASS(Game, GameDataState)

}  // namespace Game::Scripts::UserData
