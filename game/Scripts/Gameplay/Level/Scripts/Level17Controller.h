#pragma once
// Level17Controller: the level-7 storm cloud whose bolt flashes on its own clock.
//
// At start, and then whenever its count of `delayTime` seconds has run below 0, the bolt
// `lightningEffect` is put at the cloud's x and shown, and hidden again 0.5 s of game time
// later. The count runs on its own per-frame callback (so also while the game is paused), in
// every frame but the one that flashed: with 1.5 s the second flash comes 1.5 s plus one frame
// after the first, the later ones a frame more apart. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Level {

class Level17Controller : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> lightningEffect;
    float delayTime = 1.5f;
    float currentDelayTime = 0;

    void UpdateLighting();

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
