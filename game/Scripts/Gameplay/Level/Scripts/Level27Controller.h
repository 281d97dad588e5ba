#pragma once
// Level27Controller: the level-27 plug whose wire runs to the figure's metal hat.
//
// Once the rag-doll on `agent` is active, `electricHat` becomes the child of the figure's
// "head" bone and follows it (without a head it stays where it is). Every frame, also while
// paused, point 1 of `lineRenderer` is put at `connectPoint` (a wire with fewer than two
// points is left alone). A collider whose own tags hold "electric_power" entering the plug's
// trigger clears the plug's tags (it can no longer be dragged), switches `electricCollision`
// (the hat's spark, tagged "electrocuted") on and plays "11". Injected from the scene's
// container when it awakes. Main thread only.
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {
class Collider2D;
class LineRenderer;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Level27Controller : public BaseLevelController, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::LineRenderer> lineRenderer;
    Platform::Handle<Platform::Transform> connectPoint;
    Platform::Handle<Platform::Collider2D> electricCollision;
    Platform::Handle<Platform::Transform> electricHat;
    Platform::Handle<Platform::GameObject> agent;
    Platform::Handle<Platform::Transform> agentHead;

    void OnTriggerEnter2D(Platform::Collider2D* other) override;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> HangHat();
};

}  // namespace Game::Scripts::Gameplay::Level
