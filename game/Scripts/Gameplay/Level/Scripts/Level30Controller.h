#pragma once
// Level30Controller: the level-30 buttress knocked out in `tapCount` taps.
//
// The "tapbuttress" tap event calls OnTapButtress. While taps remain, each plays the column
// animation once, plays "30", spreads the two stay ropes (every `ropeNodeLeft` transform 0.5
// further left, every `ropeNodeRight` one 0.5 further right, in local x over 0.2 s) and counts
// one down; the last one switches `explosionCollider` on (Explosion). Later taps do nothing.
// Injected from the scene's container when it awakes. Main thread only.
#include <vector>

#include "game/Scripts/Gameplay/Level/BaseLevelController.h"

namespace Platform {
class Collider2D;
class SkeletonAnimation;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Level30Controller : public BaseLevelController, public ILevel30Controller {
public:
    Platform::Handle<Platform::SkeletonAnimation> buttressAnimation;
    std::vector<Platform::Handle<Platform::Transform>> ropeNodeLeft;
    std::vector<Platform::Handle<Platform::Transform>> ropeNodeRight;
    Platform::Handle<Platform::Collider2D> explosionCollider;
    int tapCount = 4;

    void OnTapButtress() override;
    void Explosion();

    static void Register(Platform::Registry& registry);

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
