/*
 * Play runs the animation as a coroutine: it loads the icon, spawns and punches the copies, then
 * hands them to DoFlyingItems, which carries on by itself. The icons are passed as handles,
 * because an object may be destroyed during one of the waits. Each icon goes back to the pool from
 * the completion callback of its own flight.
 */
#include "features/Vesperin/Scripts/Services/FeatureFlyingAnimationController.h"

#include <algorithm>
#include <utility>

#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "features/Vesperin/Scripts/Extension/FeatureUiMotion.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Random.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransform.h"

namespace Vesperin::Scripts::Services {

namespace {

using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;

// Null when there is no current application or it has no tween manager, so callers must check the
// result.
Platform::TweenManager* Tweens() {
    auto* app = Platform::Application::Current();
    return app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
}

// The world box the temporary collider covers: the rectangle's corners.
Extension::Bounds RectBounds(const Platform::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    // The box starts from a real corner, not from zero, or a rectangle away from the origin would
    // stretch it. Corners from (2, 1) to (5, 3) give exactly that box; a rotated rectangle gets
    // the upright box around it.
    Extension::Bounds box{corners[0], corners[0]};
    for (const auto& c : corners) {
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y), std::min(box.min.z, c.z)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y), std::max(box.max.z, c.z)};
    }
    return box;
}

}  // namespace

FeatureFlyingAnimationController::FeatureFlyingAnimationController(
    std::shared_ptr<IScreenManager> screenManager, std::shared_ptr<IGameAssets> gameAssets)
    : screenManager_(std::move(screenManager)), gameAssets_(std::move(gameAssets)) {}

Platform::GameObject* FeatureFlyingAnimationController::CanvasObject() const {
    auto* canvas = screenManager_ ? screenManager_->RootUICanvas() : nullptr;
    return canvas ? canvas->GetGameObject() : nullptr;
}

Platform::Transform* FeatureFlyingAnimationController::OverlayRoot() const {
    auto* canvas = screenManager_ ? screenManager_->RootUICanvas() : nullptr;
    return canvas ? canvas->RootUIOverlayTransform() : nullptr;
}

std::optional<Platform::Vector3> FeatureFlyingAnimationController::EndPosition(
    Platform::RectTransform* target, Platform::Transform* viewTarget) {
    // The position is read once, when the animation is requested, so the icons fly to where the
    // target stood then, even if it moves later.
    if (target) return target->GetTransform()->Position();
    if (viewTarget) return viewTarget->Position();
    // No value, rather than a zero vector, lets Play tell a missing end from a target at the
    // origin.
    return std::nullopt;
}

Platform::GameObject* FeatureFlyingAnimationController::CreateTempBoxCollider(
    Platform::RectTransform* startPointRect) {
    if (!startPointRect) return nullptr;
    // The caller owns this object and has to destroy it, as Play does after spawning.
    auto* object = Platform::GameObject::Create("TempBoxCollider", OverlayRoot());
    auto* rect = object->AddComponent<Platform::RectTransform>();
    const Platform::Vector2 size = startPointRect->Size();
    rect->SetSizeDelta(size);
    object->GetTransform()->SetLocalScale({1, 1, 1});
    Extension::SetUiPosition(object->GetTransform(), startPointRect->GetTransform()->Position());
    // A trigger, so the moment it exists it pushes nothing in the world.
    auto* box = object->AddComponent<Platform::BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    return object;
}

Platform::Task<> FeatureFlyingAnimationController::Play(
    Platform::RectTransform* startPointRect, int minAmount, int maxAmount, float timeAnim,
    std::optional<Platform::Vector3> end, std::string itemKey, float flyPunchPositionFactor) {
    if (!end || !startPointRect) co_return;
    // The rectangle may be destroyed while the load is awaited, so from here on it is reached
    // through the handle and not the raw pointer.
    Platform::Handle<Platform::RectTransform> start(startPointRect);
    // A range of 5 to 8 gives 5, 6 or 7 icons. A count of zero or less skips the spawn loop, but
    // the waits below still run.
    const int count = Platform::Random::Range(minAmount, maxAmount);
    if (itemKey.empty()) itemKey = DefaultItemKey;
    auto handle = gameAssets_->LoadAssetAsync<Platform::GameObject>(itemKey, true, "");
    auto load = handle.ToTask();
    std::shared_ptr<Platform::GameObject> item = co_await load;
    if (!item || !start.IsAlive()) co_return;

    Platform::GameObject* collider = CreateTempBoxCollider(start.Get());
    const Extension::Bounds bounds = RectBounds(*start.Get());
    Platform::Transform* overlay = OverlayRoot();
    Platform::TweenManager* tweens = Tweens();
    std::vector<Platform::Handle<Platform::GameObject>> items;
    for (int i = 0; i < count; ++i) {
        const Platform::Vector3 point = Extension::FeatureExtension::RandomPointInBounds(bounds);
        Platform::GameObject* spawned = ObjectPoolExtensions::Spawn(item.get(), overlay);
        // A failed spawn is left out, so fewer than count icons may fly, and the later ones move
        // up in the order.
        if (!spawned) continue;
        Platform::Transform* t = spawned->GetTransform();
        // A pooled icon may still carry the scale and place of its last use, so both are set
        // again.
        t->SetLocalScale({1, 1, 1});
        Extension::SetUiPosition(t, point);
        // The punch points away from the origin: an icon at (2, 1) with factor 0.1 is pushed by
        // (0.2, 0.1). The icon must be placed before this, because its position sets the push.
        if (tweens)
            Extension::UiPunch(*tweens, t, t->Position() * flyPunchPositionFactor, FlyPunchTime,
                               FlyPunchVibrator, FlyElasticPositionScale)
                .SetUpdate(true);
        items.emplace_back(spawned);
    }
    if (collider) Platform::Object::Destroy(collider);

    // With a punch of 0.5 s this waits 0.25 s, so the first icon leaves 0.33 s after the punch
    // began, while it may still be shaking.
    auto punch = Platform::Delay(FlyPunchTime * 0.5, Platform::ClockKind::Unscaled);
    co_await punch;
    // The flights outlast this coroutine, so the list and the end go by value and live in the
    // frame of DoFlyingItems.
    DoFlyingItems(std::move(items), DelayFlyTargetTimePerItem, *end, timeAnim).Forget();
    // This covers the first icon only: with timeAnim at 1 s the wait is 1.08 s, when the first
    // icon lands, while a fifth lands at 1.4 s.
    auto wait =
        Platform::Delay(DelayFlyTargetTimePerItem + timeAnim, Platform::ClockKind::Unscaled);
    co_await wait;
}

Platform::Task<> FeatureFlyingAnimationController::DoFlyingItems(
    std::vector<Platform::Handle<Platform::GameObject>> items, float delayFlyingTime,
    Platform::Vector3 endUiPos, float timeAnim) {
    for (const auto& item : items) {
        // An icon that is gone still takes up its delay, so the others keep their times: at 0.08 s
        // each, the third leaves at 0.24 s even when the second no longer exists.
        auto wait = Platform::Delay(delayFlyingTime, Platform::ClockKind::Unscaled);
        co_await wait;
        // The handle is resolved after the wait, as the icon may have been destroyed during it;
        // the tween manager is looked up again for the same reason.
        Platform::GameObject* object = item.Get();
        Platform::TweenManager* tweens = Tweens();
        if (!object || !tweens) continue;
        // The punch may still be shaking it: the flight takes over.
        Platform::Tweens::Kill(*tweens, object->GetTransform());
        // A copy, because the callback runs timeAnim later, when the list may be gone and the icon
        // destroyed.
        Platform::Handle<Platform::GameObject> flying = item;
        Extension::UiMove(*tweens, object->GetTransform(), endUiPos, timeAnim)
            .SetEase(Platform::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([flying] {
                auto* arrived = flying.Get();
                if (!arrived) return;
                try {
                    ObjectPoolExtensions::Recycle(arrived);
                } catch (const std::exception&) {
                    // Recycled elsewhere already (a pool clean-up): nothing left to do.
                }
            });
    }
}

}  // namespace Vesperin::Scripts::Services
