#pragma once
// GamePlayDataState: the gameplay scene's shared per-level state, one per gameplay scene.
//   IsGamePause  true while the current screen is not the head-up display
//   IsGameEnd    cleared at every set-up; nothing sets it during play
//   ObjectIdToGameObject  the level's object ids; the first registration of an id wins
// Find resolves an id leniently (nullptr when unregistered or gone); Get strictly
// (KeyNotFoundError naming the id when unregistered). Main thread only.
#include <string>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay {

class GamePlayDataState {
public:
    bool IsGamePause = false;
    bool IsGameEnd = false;
    int LevelJustPlayed = 0;
    std::unordered_map<std::string, Platform::Handle<Platform::GameObject>> ObjectIdToGameObject;

    // Adds the pair unless the id is present already.
    void Add(const std::string& objectId, Platform::GameObject* object);
    void Clear();

    Platform::GameObject* Find(const std::string& objectId) const;
    Platform::GameObject* Get(const std::string& objectId) const;

    static void Register(Platform::Registry& registry);
};

}  // namespace Game::Scripts::Gameplay
