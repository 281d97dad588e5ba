#pragma once
// ExplosionHandler: makes a list of objects explosive: each gets the engine tag "Explosion"
// (unless it has it already) and a box collider when it has no 2D collider. Missing objects are
// skipped. The gameplay scene binds one; Dispose does nothing. Main thread only.
#include <vector>

#include "game/Scripts/Gameplay/Agent/BaseHandler.h"
#include "platform/engine/Handle.h"

namespace Platform {
class GameObject;
}

namespace Game::Scripts::Gameplay::Level {

class ExplosionHandler : public BaseHandler<std::vector<Platform::GameObject*>> {
public:
    void BindData(std::vector<Platform::GameObject*> objects) override;

    // The objects last bound (checked handles: an object may go before the handler).
    std::vector<Platform::Handle<Platform::GameObject>> explosionObjects;

    static constexpr const char* kExplosionTag = "Explosion";
};

}  // namespace Game::Scripts::Gameplay::Level
