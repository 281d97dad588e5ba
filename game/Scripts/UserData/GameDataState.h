#pragma once
// GameDataState: the running game's unsaved state, one for the whole run. `CurrentLevel` is the
// "Level" key the gameplay scene plays next; it starts at "1" on every launch and is set by the
// screens before the gameplay scene loads.
#include <string>

namespace Platform {
class Registry;
}

namespace Game::Scripts::UserData {

class GameDataState {
public:
    std::string CurrentLevel = "1";
    int CurrentLevelOrder = 1;
    const std::string& CurrentLevelPrefix() const { return currentLevelPrefix_; }

    static void Register(Platform::Registry& registry);

private:
    std::string currentLevelPrefix_ = "Level ";
};

}  // namespace Game::Scripts::UserData
