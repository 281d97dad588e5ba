#pragma once
// MaceMovement: the level-25 maces swinging on their own clock.
//
// From the start each mace swings for ever: the right one to 8.25 degrees over 1 s with a
// bounce at the end, then, after 0.5 s, to -10 degrees over 1 s at an even pace, and again; the
// left one mirrors it (-8.25, then 10). When the maces are destroyed every running tween of the
// game is killed, each completed first (a tween whose target is gone is dropped without being
// completed); the swings do not start again from those completions. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class MaceMovement : public Platform::Component {
public:
    MaceMovement() = default;
    // Copies the settings; the copy swings on its own (a level copied again swings again).
    MaceMovement(const MaceMovement& other)
        : Component(other), maceRight(other.maceRight), maceLeft(other.maceLeft) {}

    Platform::Handle<Platform::Transform> maceRight;
    Platform::Handle<Platform::Transform> maceLeft;

    void TweenMaceRight();
    void TweenMaceLeft();

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void Swing(const Platform::Handle<Platform::Transform>& mace, float out, float back,
               void (MaceMovement::*again)());

    // Cleared when the maces go, before the tweens are completed.
    std::shared_ptr<bool> swinging_ = std::make_shared<bool>(true);
};

}  // namespace Game::Scripts::Gameplay::Level
