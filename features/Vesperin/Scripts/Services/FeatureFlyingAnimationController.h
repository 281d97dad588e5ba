#pragma once
// FeatureFlyingAnimationController: the flying reward. PlayAnimation scatters pooled reward icons
// over the start rectangle, punches them outwards and flies them one after another to the target.
//
// PlayAnimation<T>(start, min, max, timeAnim, target, itemKey, punchFactor):
//   - the end is the target's world position, else the TargetFlyingAnimation of the first active
//     T under the screen manager's root canvas; no end or no start: it completes at once and
//     nothing is shown;
//   - the count is drawn in [min, max) (min when max is not above it);
//   - the item (itemKey, or "FeatureFlyingAnimationItem" when empty) loads through the asset
//     library; a failed load fails the task before anything is spawned;
//   - each item spawns from the object pool under the canvas's overlay root at a random point of
//     the start rectangle's bounds (the temporary box collider over it) and is punched by
//     (its position x punchFactor) over FlyPunchTime;
//   - after FlyPunchTime / 2 the flight starts: item i leaves (i + 1) x 0.08 s later and reaches
//     the end after timeAnim (back ease-in), then goes back to the pool;
//   - the task completes 0.08 s + timeAnim after the flight starts, so before later items arrive.
// Every wait and tween runs on unscaled time. Several animations may run at once. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureFlyingAnimationView.h"
#include "features/Vesperin/Scripts/Services/FeatureRewardAnimationHooks.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Platform
namespace Tovarin::Scripts::AssetLibrary {
class IGameAssets;
}
namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {
class IScreenManager;
}

namespace Vesperin::Scripts::Services {

class FeatureFlyingAnimationController : public IFeatureFlyingRewardAnimation {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using IGameAssets = Tovarin::Scripts::AssetLibrary::IGameAssets;
    using Interfaces = Platform::Interfaces<IFeatureFlyingRewardAnimation>;

    static constexpr const char* DefaultItemKey = "FeatureFlyingAnimationItem";

    FeatureFlyingAnimationController(std::shared_ptr<IScreenManager> screenManager,
                                     std::shared_ptr<IGameAssets> gameAssets);

    template <class T>
    Platform::Task<> PlayAnimation(Platform::RectTransform* startPointRect, int minAmount,
                                   int maxAmount, float timeAnim, Platform::RectTransform* target,
                                   std::string itemKey, float flyPunchPositionFactor) {
        return Play(startPointRect, minAmount, maxAmount, timeAnim,
                    EndPosition(target, FirstActive<T>()), std::move(itemKey),
                    flyPunchPositionFactor);
    }

    // The narrow hook the inventory's coin flight calls: flies to FeatureFlyingAnimationView.
    Platform::Task<> PlayAnimation(Platform::RectTransform* startPointRect, int minAmount,
                                   int maxAmount, float timeAnim, Platform::RectTransform* target,
                                   std::string itemKey, float flyPunchPositionFactor) override {
        return PlayAnimation<MVP::FeatureFlyingAnimationView>(startPointRect, minAmount, maxAmount,
                                                              timeAnim, target, std::move(itemKey),
                                                              flyPunchPositionFactor);
    }

    // Flies the items in order (see above); completes after the last item's wait, not its flight.
    Platform::Task<> DoFlyingItems(std::vector<Platform::Handle<Platform::GameObject>> items,
                                   float delayFlyingTime, Platform::Vector3 endUiPos,
                                   float timeAnim);
    // A new object under the overlay root with a box collider over the rectangle.
    Platform::GameObject* CreateTempBoxCollider(Platform::RectTransform* startPointRect);

    float FlyPunchTime = 0.5f;
    float DelayFlyTargetTimePerItem = 0.08f;
    int FlyPunchVibrator = 2;
    float FlyElasticPositionScale = 0.5f;

private:
    template <class T>
    Platform::Transform* FirstActive() const {
        Platform::GameObject* root = CanvasObject();
        if (!root) return nullptr;
        for (T* view : root->GetComponentsInChildren<T>(false))
            if (view) return view->TargetFlyingAnimation();
        return nullptr;
    }
    Platform::GameObject* CanvasObject() const;
    Platform::Transform* OverlayRoot() const;
    static std::optional<Platform::Vector3> EndPosition(Platform::RectTransform* target,
                                                        Platform::Transform* viewTarget);
    Platform::Task<> Play(Platform::RectTransform* startPointRect, int minAmount, int maxAmount,
                          float timeAnim, std::optional<Platform::Vector3> end, std::string itemKey,
                          float flyPunchPositionFactor);

    std::shared_ptr<IScreenManager> screenManager_;
    std::shared_ptr<IGameAssets> gameAssets_;
};

}  // namespace Vesperin::Scripts::Services
