#pragma once
// Level35Controller: the level-35 carry, which walks the figure along by its hip while the
// player drops obstacles in its way.
//
// Once the rag-doll on `agent` is active, `movePoint` runs to x -6.67 in 5 s (linear, over and
// over from the start) and the "hip" bone (a direct child of `agent`) is moved to it on every
// step; without a hip nothing moves. The "taplevel35obstacles" tap event calls StartObstacles:
// while armed (`tapable`) it drops the script's own object to local y -1.7 in 0.35 s (bounce
// at the end) and, 0.65 s later, raises it to local y 7 in 1.25 s, then arms again; taps in
// between are ignored. Its destruction completes every running tween of the game. Main thread
// only.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Transform;
}

namespace Game::Scripts::Gameplay::Level {

class Level35Controller : public BaseLevelController, public ILevel35Controller {
public:
    Platform::Handle<Platform::Transform> agent;
    Platform::Handle<Platform::Transform> movePoint;
    bool tapable = true;

    void MoveAgent();
    void StartObstacles() override;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
