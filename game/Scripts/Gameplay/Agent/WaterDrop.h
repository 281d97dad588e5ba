#pragma once
// WaterDrop: the sweat drop on the figure's head. When its object starts, `drop` (its first
// child) slides to local y 0.5 over 1.5 s, restarting forever, and the object turns -90 degrees
// about z. The tween ends with the drop.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Registry;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

class WaterDrop : public Platform::Component {
public:
    Platform::Handle<Platform::Transform> drop;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tween slide_;
};

}  // namespace Game::Scripts::Gameplay
