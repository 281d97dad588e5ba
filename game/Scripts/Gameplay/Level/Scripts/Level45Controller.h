#pragma once
// Level45Controller: the level-45 saw that cuts the tree in strokes.
//
// The "tapsaw" tap event calls TapSaw. While a tap is handled the UI event system's object is
// switched off, so the head-up display's buttons do not take the same touch; it is on again
// when the tap returns, whatever happened. A tap is accepted only after the cooldown
// `timePerTap` since the last accepted one; it plays "35" and moves `saw` to local
// (2.44, 3.87, 0) and back twice, 0.15 s each way. The first `tapTimeToBreak` accepted taps
// count; the next one frees the tree (`treeNode`'s body turns dynamic) and hides the head-up
// display. Taps after that are ignored.
//
// Injected from the scene's container when it awakes (the base's members and the bus). Its
// own per-frame callback runs the cooldown, also while the game is paused. Main thread only.
#include <memory>

#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Transform;
}

namespace Game::Scripts::Gameplay::Level {

class Level45Controller : public BaseLevelController, public ILevel45Controller {
public:
    Platform::Handle<Platform::Transform> saw;
    int tapTimeToBreak = 4;
    int attackStack = 0;
    bool isBeaked = false;
    float timePerTap = 0.6f;
    float currentTime = 0;
    Platform::Handle<Platform::GameObject> treeNode;
    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    void TapSaw() override;

    static void Register(Platform::Registry& registry);

protected:
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
