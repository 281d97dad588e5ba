#pragma once
// BaseLevelController: the base component of the level scripts on a level's scene object.
//
// It injects itself from the current scene's container when it awakes (an "inject_object" row
// reaching it does the same again): `soundServices`, `gamePlayDataState` and `EventSystem` (the
// object of the scene's UI event system; scripts switch it off for a moment so the UI buttons
// do not respond). A script needing more overrides InjectFrom and calls this one first; one that
// overrides Awake calls this Awake.
//
// Every frame Update calls InternalUpdate unless GamePlayDataState::IsGamePause is set (a
// screen other than the head-up display is on top). A script that overrides Update itself
// replaces that and is not paused. Without a scene state (no container found) nothing pauses it.
//
// PlaySound / StopSound go to SoundServices (a "CommonSound" row id; an unknown id throws
// KeyNotFoundError); without a bound SoundServices they do nothing. Main thread only.
#include <memory>
#include <string>

#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class DiContainer;
class GameObject;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay {
class GamePlayDataState;
namespace Services {
class SoundServices;
}
}  // namespace Game::Scripts::Gameplay

namespace Game::Scripts::Gameplay::Level {

class BaseLevelController : public Platform::Component, public IInjectable {
public:
    std::shared_ptr<Services::SoundServices> soundServices;
    std::shared_ptr<GamePlayDataState> gamePlayDataState;
    Platform::Handle<Platform::GameObject> EventSystem;

    void InjectFrom(Platform::DiContainer& container) override;

    void PlaySound(const std::string& id, float volume = 1.0f, bool isLoop = false);
    void StopSound();

    // True while the level is paused (a screen other than the head-up display is on top).
    bool IsGamePaused() const;

    static void Register(Platform::Registry& registry);

protected:
    void Awake() override;
    void Update() override;
    virtual void InternalUpdate() {}
};

}  // namespace Game::Scripts::Gameplay::Level
