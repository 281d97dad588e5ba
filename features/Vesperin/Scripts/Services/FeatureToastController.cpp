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
#include "platform/ui/Text.h"

namespace Vesperin::Scripts::Services {

Platform::GameObject* FeatureToastController::GetParentObj(ToastPosition position) const {
    switch (position) {
        case ToastPosition::Top:
            return topObj.Get();
        case ToastPosition::Center:
            return centerObj.Get();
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
        toast->SetActive(false);
        if (floatUp_.IsActive()) floatUp_.Kill();
        if (Platform::GameObject* parent = GetParentObj(position))
            toast->GetTransform()->SetParent(parent->GetTransform(), false);
        toast->GetTransform()->SetLocalPosition({offsetX, offsetY, 0});
        if (Platform::Text* label = txtToast.Get()) label->SetText(message);
        toast->SetActive(true);
        Platform::Application* app = Platform::Application::Current();
        auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
        if (!tweens) return;
        Platform::Handle<Platform::GameObject> shown = toastObj;
        floatUp_ = Platform::Tweens::LocalMoveY(*tweens, toast->GetTransform(), 100.0f, 1.0f)
                       .SetUpdate(true)
                       .OnComplete([shown] {
                           if (auto* object = shown.Get()) object->SetActive(false);
                       });
    } catch (const std::exception&) {
    }
}

void FeatureToastController::OnCloned(const Platform::CloneMap& map) {
    Component::OnCloned(map);
    bottomObj = map.Remap(bottomObj);
    topObj = map.Remap(topObj);
    centerObj = map.Remap(centerObj);
    toastObj = map.Remap(toastObj);
    txtToast = map.Remap(txtToast);
}

void FeatureToastController::Register(Platform::Registry& registry) {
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
