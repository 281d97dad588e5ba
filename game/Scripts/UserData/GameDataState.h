#pragma once
// GameDataState: the running game's unsaved state, one for the whole run. `CurrentLevel` is the
// "Level" key the gameplay scene plays next; it starts at "1" on every launch and is set by the
// screens before the gameplay scene loads. GameProgressTargetSkins() is the next skin that
// level progress earns: the first "UnlockLevel" item still Locked, in the inventory's order, or
// "" when none is left (or there is no inventory).
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "platform/di/Inject.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::UserData {

class GameDataState {
public:
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    using Inject = Platform::Deps<Platform::Optional<Inventory>>;

    GameDataState() = default;
    explicit GameDataState(std::shared_ptr<Inventory> inventory)
        : inventory_(std::move(inventory)) {}

    std::string CurrentLevel = "1";
    int CurrentLevelOrder = 1;
    const std::string& CurrentLevelPrefix() const { return currentLevelPrefix_; }
    std::string GameProgressTargetSkins() const;

    static void Register(Platform::Registry& registry);

private:
    std::shared_ptr<Inventory> inventory_;
    std::string currentLevelPrefix_ = "Level ";
};

}  // namespace Game::Scripts::UserData
