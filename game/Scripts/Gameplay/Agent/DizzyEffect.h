#pragma once
// DizzyEffect: stars circling the figure's head on an ellipse of radii a (x) and b (y). Each
// star gets a random start angle when the component is enabled and again whenever the number
// of stars changes; every frame each star moves on by rotationSpeed x frame time (degrees, kept
// within 0..360) and spins about its own forward axis by selfRotationSpeed x frame time.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class GameObject;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

class DizzyEffect : public Platform::Component {
public:
    std::vector<Platform::Handle<Platform::GameObject>> dizzyInstances;
    float a = 5;
    float b = 3;
    float rotationSpeed = 1;
    float selfRotationSpeed = 100;
    std::vector<float> angles;

    static void Register(Platform::Registry& registry);

protected:
    void OnEnable() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void ShuffleAngles();
};

}  // namespace Game::Scripts::Gameplay
