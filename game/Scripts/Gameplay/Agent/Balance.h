#pragma once
// Balance: keeps one bone of the stick figure turned towards `targetRotation` (degrees). Every
// frame while enabled it turns the bone's body by the shortest signed angle to the target,
// scaled by force x frame time (clamped to 0..1), through the body's rotation move; with force
// 0 it asks for the body's current rotation. `rb` is the bone's body, taken when it starts.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
class Rigidbody2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

class Balance : public Platform::Component {
public:
    float targetRotation = 0;
    Platform::Handle<Platform::Rigidbody2D> rb;
    float force = 0;

    // The shortest signed turn from `from` to `to`, in (-180, 180].
    static float ShortestTurn(float from, float to);

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Game::Scripts::Gameplay
