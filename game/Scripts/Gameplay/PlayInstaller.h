#pragma once
// PlayInstaller: binds the level runner and its companions in the gameplay scene's container,
// in this order, each one cached instance to its interfaces and itself, made when installation
// ends: GamePlayDataState; every registered concrete behaviour (IBehaviour), in registration
// order; GamePlaySystem; BehaviourSystem; every registered event (BaseEvent), in registration
// (class-name) order, which is the order in which they hear the tap and drag signals. The gameplay
// scene's installer installs it.
#include "platform/di/Installer.h"

namespace Game::Scripts::Gameplay {

class PlayInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Game::Scripts::Gameplay
