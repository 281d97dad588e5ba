#pragma once
// MountainBreaker: the level-6 pickaxe that cracks the mountain until the boulder breaks loose.
//
// The "tapaxe" tap event calls PickAxeAttack. A tap is accepted only after the cooldown
// `timePerTap` since the last accepted one (earlier taps are ignored and not counted); it plays
// "16" and "17" and swings `hammer` to 20 degrees and back. The first `tapTimeToBreak` accepted
// taps show `cracks[0]`, `cracks[1]`, ... (an index past the list or an empty entry shows
// nothing); the next one breaks: `mountainBreakFlag` turns dynamic, the head-up display hides,
// `levelBG` slides to local y 14.03 and every crack hides. Taps after the break are ignored.
//
// It injects itself from the scene's container when it awakes (the sound service and the bus).
// Its own per-frame callback runs the cooldown, also while the game is paused. Main thread only.
#include <memory>
#include <vector>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
class Rigidbody2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Services {
class SoundServices;
}

namespace Game::Scripts::Gameplay::Level {

class MountainBreaker : public Platform::Component, public IMountainBreaker, public IInjectable {
public:
    Platform::Handle<Platform::GameObject> hammer;
    std::vector<Platform::Handle<Platform::GameObject>> cracks;
    Platform::Handle<Platform::Rigidbody2D> mountainBreakFlag;
    Platform::Handle<Platform::GameObject> levelBG;
    Platform::Handle<Platform::GameObject> agent;  // authored, not read
    int tapTimeToBreak = 4;
    int attackStack = 0;
    bool isBeaked = false;
    float timePerTap = 0.15f;
    float currentTime = 0;
    std::shared_ptr<Services::SoundServices> soundServices;
    std::shared_ptr<Platform::SignalBus> signalBus;

    void InjectFrom(Platform::DiContainer& container) override;
    void PickAxeAttack() override;

    static void Register(Platform::Registry& registry);

protected:
    void Awake() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
