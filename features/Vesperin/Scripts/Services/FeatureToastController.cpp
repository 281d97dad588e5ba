/*
 * Shows messages through one shared toast object, which floats up for a second and is then hidden.
 * ShowToast hides it, changes its parent, place and text, and only then shows it again. floatUp_
 * keeps the running tween so that the next call can stop it. The object references are listed in
 * both Register and OnCloned, so a new one needs a line in each.
 */
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"

#include <exception>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vesperin::Scripts::Services {

Platform::GameObject* FeatureToastController::GetParentObj(ToastPosition position) const {
    switch (position) {
        case ToastPosition::Top:
            return topObj.Get();
        case ToastPosition::Center:
            return centerObj.Get();
        // Any value other than top and center ends up at the bottom.
        default:
            return bottomObj.Get();
    }
}

void FeatureToastController::ShowToast(const std::string& message, float offsetX, float offsetY,
                                       ToastPosition position) {
    // A toast is decoration: nothing in it may stop the caller.
    try {
        Platform::GameObject* toast = toastObj.Get();
        if (!toast) return;
        // Hidden while it is changed, so the old text is not seen in the new place.
        toast->SetActive(false);
        // The earlier tween would keep moving the toast, and its completion would hide the new
        // message early: a toast shown 0.6 s after another would vanish after 0.4 s.
        if (floatUp_.IsActive()) floatUp_.Kill();
        // Without a parent for this position the toast stays under the one it has.
        if (Platform::GameObject* parent = GetParentObj(position))
            toast->GetTransform()->SetParent(parent->GetTransform(), false);
        // A UI toast is placed by its rectangle, which every layout pass applies.
        auto* rect = toast->GetComponent<Platform::RectTransform>();
        if (rect)
            rect->SetAnchoredPosition({offsetX, offsetY});
        else
            toast->GetTransform()->SetLocalPosition({offsetX, offsetY, 0});
        if (Platform::Text* label = txtToast.Get()) label->SetText(message);
        toast->SetActive(true);
        Platform::Application* app = Platform::Application::Current();
        auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
        if (!tweens) return;
        Platform::Handle<Platform::GameObject> shown = toastObj;
        // The tween calls back after this method has returned, when the toast may be gone, so its
        // callbacks hold handles. A null rect is never read through its handle, as the other
        // branch is taken.
        Platform::Handle<Platform::RectTransform> placed(rect);
        // Both branches move to a height of 100, not by 100: an offsetY of 20 leaves 80 units to
        // travel in the second, and an offsetY of 100 leaves none.
        auto tween =
            rect ? tweens
                       ->To(
                           [placed] {
                               auto* r = placed.Get();
                               return r ? r->anchoredPosition.y : 0.0f;
                           },
                           [placed](float y) {
                               // The present x is written back, so the tween drives only the
                               // height.
                               if (auto* r = placed.Get())
                                   r->SetAnchoredPosition({r->anchoredPosition.x, y});
                           },
                           100.0f, 1.0f)
                       .SetTarget(Platform::TweenTargetOf(toast->GetTransform()))
                 : Platform::Tweens::LocalMoveY(*tweens, toast->GetTransform(), 100.0f, 1.0f);
        // Unscaled time lets a toast shown while the game is paused still float up and hide.
        floatUp_ = tween.SetUpdate(true).OnComplete([shown] {
            if (auto* object = shown.Get()) object->SetActive(false);
        });
    } catch (const std::exception&) {
    }
}

void FeatureToastController::OnCloned(const Platform::CloneMap& map) {
    Component::OnCloned(map);
    // Without the remapping, a copy could still refer to the original's objects and show its
    // messages there.
    bottomObj = map.Remap(bottomObj);
    topObj = map.Remap(topObj);
    centerObj = map.Remap(centerObj);
    toastObj = map.Remap(toastObj);
    txtToast = map.Remap(txtToast);
}

void FeatureToastController::Register(Platform::Registry& registry) {
    // Each name is plain text that the compiler cannot check against its member, so the pairs must
    // be kept in step by hand.
    registry
        .Add<FeatureToastController>("FeatureToastController",
                                     "Vesperin.Scripts.Services.FeatureToastController")
        .Base<Platform::Component>()
        .Field("bottomObj", &FeatureToastController::bottomObj)
        .Field("topObj", &FeatureToastController::topObj)
        .Field("centerObj", &FeatureToastController::centerObj)
        .Field("toastObj", &FeatureToastController::toastObj)
        .Field("txtToast", &FeatureToastController::txtToast);
    Platform::PrefabReferences::Register<FeatureToastController>("FeatureToastController");
}

RP_REGISTER_CLASS(Features, FeatureToastController)

}  // namespace Vesperin::Scripts::Services
