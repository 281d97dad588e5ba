/*
 * Displaces a camera by random offsets for a set time, then returns it to where it stood. Both
 * DoShake overloads lead to Shake, a coroutine that runs on unawaited. Its runs share a table,
 * keyed by camera instance id, of rest positions and running counts: the first shake of a camera
 * makes the entry and the last to finish removes it.
 */
#include "game/Scripts/Gameplay/Level/CamShakeServices.h"

#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// Draws points in the cube around the sphere until one falls inside, which keeps them evenly
// spread. (0.9, 0.9, 0.9) has squared length 2.43 and is drawn again; (0.5, 0.5, 0.5) has 0.75 and
// is returned.
Platform::Vector3 InsideUnitSphere() {
    while (true) {
        Platform::Vector3 p{Platform::Random::Range(-1.0f, 1.0f),
                            Platform::Random::Range(-1.0f, 1.0f),
                            Platform::Random::Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace

CamShakeServices::CamShakeServices(std::shared_ptr<IScreenManager> screenManager)
    : screenManager_(std::move(screenManager)) {}

CamShakeServices::~CamShakeServices() {
    lifetime_.Cancel();
}

void CamShakeServices::DoShake(float duration, const AnimationCurve& curve) {
    if (!screenManager_) return;
    auto* canvas = screenManager_->RootUICanvas();
    if (auto* camera = canvas ? canvas->UICamera() : nullptr) DoShake(camera, duration, curve);
}

void CamShakeServices::DoShake(Platform::Camera* camera, float duration,
                               const AnimationCurve& curve) {
    if (!camera) return;
    // The coroutine gets its own copy of the curve and a share of the table, because it runs on
    // after this call and the caller's curve may be gone by then.
    auto task = Shake(rests_, Platform::Handle<Platform::Camera>(camera), duration, curve,
                      lifetime_.Token());
    task.Forget();
}

int CamShakeServices::RunningShakes(const Platform::Camera* camera) const {
    if (!camera) return 0;
    auto it = rests_->find(camera->GetInstanceID());
    return it == rests_->end() ? 0 : it->second.running;
}

Platform::Task<> CamShakeServices::Shake(std::shared_ptr<Rests> rests,
                                         Platform::Handle<Platform::Camera> camera, float duration,
                                         AnimationCurve curve, Platform::CancellationToken token) {
    auto* cam = camera.Get();
    // The id is kept so that the entry can still be found once the camera is destroyed.
    const int id = cam->GetInstanceID();
    Rest& rest = (*rests)[id];
    // Only the first shake may record the position; a later one would read a camera that is
    // already displaced.
    if (rest.running++ == 0) rest.position = cam->GetTransform()->Position();
    const Platform::Vector3 start = rest.position;

    float elapsed = 0;
    bool cancelled = false;
    while (elapsed < duration) {
        // Time is added before sampling, so with duration 0.5 and frames of 0.2 the curve is read
        // at 0.4, 0.8 and 1.2. A duration of 0 or less skips the loop and goes straight to the
        // clean-up.
        elapsed += Platform::Time::DeltaTime();
        cam = camera.Get();
        if (!cam) break;
        const float strength = curve.Evaluate(duration > 0 ? elapsed / duration : 1.0f);
        const Platform::Vector3 offset = InsideUnitSphere();
        cam->GetTransform()->SetPosition({start.x + offset.x * strength,
                                          start.y + offset.y * strength,
                                          start.z + offset.z * strength});
        try {
            auto wait = Platform::EndOfFrame(token);
            co_await wait;
        } catch (const Platform::OperationCanceledError&) {
            cancelled = true;
            break;
        }
    }
    // The service's destructor is what cancels the token, so the count is left as it is and the
    // camera is not touched.
    if (cancelled) co_return;
    auto it = rests->find(id);
    if (it == rests->end()) co_return;
    // With two shakes running, the first to end takes the count from 2 to 1 and leaves; the second
    // reaches 0 and restores the camera.
    if (--it->second.running > 0) co_return;
    if (auto* alive = camera.Get()) alive->GetTransform()->SetPosition(it->second.position);
    rests->erase(it);
}

}  // namespace Game::Scripts::Gameplay::Level
