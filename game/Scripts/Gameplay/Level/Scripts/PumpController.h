#pragma once
// PumpController: the level-14 pump that inflates the tyre until it bursts.
//
// The "tappump" tap event calls PlayPump: every tap plays the pump's animation once and "22";
// the first `pumpCount` taps count down, and the next and every later tap runs Explode, which
// gives `explode` the tag "explosion" (once more on every call, adding a tag list when it has
// none) and shows it. Injected from the scene's container when it awakes. Main thread only.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"

namespace Platform {
class SkeletonAnimation;
}

namespace Game::Scripts::Gameplay::Level {

class PumpController : public BaseLevelController, public IPumpController {
public:
    Platform::Handle<Platform::GameObject> explode;
    Platform::Handle<Platform::SkeletonAnimation> animation;
    int pumpCount = 3;

    void PlayPump() override;
    void Explode();

    static void Register(Platform::Registry& registry);

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
