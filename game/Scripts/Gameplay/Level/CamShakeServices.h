#pragma once
// CamShakeServices: shakes a camera along a curve. One per gameplay scene.
//
//   DoShake(duration, curve)          shakes the screen manager's UI camera (the one that renders
//                                     the level); nothing without one
//   DoShake(camera, duration, curve)  starts and returns at once; every frame until `duration`
//                                     of scaled time has passed, the camera sits at its rest
//                                     position + curve(elapsed / duration) times a random point
//                                     in the unit sphere; at the end it is back at rest
// The rest position is the camera's position when the first of its shakes starts. A shake that
// starts while another runs on the same camera shakes around that same rest position, and the
// last one to end puts the camera back there, so overlapping shakes never leave it displaced.
// A camera destroyed mid-shake ends its shakes; a shake still running when the service goes ends
// where it is (the scene is going too). Main thread only.
#include <memory>
#include <unordered_map>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/Gameplay/Level/AnimationCurve.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class Camera;
}

namespace Game::Scripts::Gameplay::Level {

class CamShakeServices : public Platform::IInitializable {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;

    explicit CamShakeServices(std::shared_ptr<IScreenManager> screenManager);
    ~CamShakeServices() override;

    void Initialize() override {}

    void DoShake(float duration, const AnimationCurve& curve);
    void DoShake(Platform::Camera* camera, float duration, const AnimationCurve& curve);

    // Shakes running now on that camera.
    int RunningShakes(const Platform::Camera* camera) const;

private:
    struct Rest {
        Platform::Vector3 position;
        int running = 0;
    };
    using Rests = std::unordered_map<int, Rest>;

    static Platform::Task<> Shake(std::shared_ptr<Rests> rests,
                                  Platform::Handle<Platform::Camera> camera, float duration,
                                  AnimationCurve curve, Platform::CancellationToken token);

    std::shared_ptr<IScreenManager> screenManager_;
    std::shared_ptr<Rests> rests_ = std::make_shared<Rests>();
    Platform::CancellationSource lifetime_;
};

}  // namespace Game::Scripts::Gameplay::Level
