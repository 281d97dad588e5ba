#include "framework/Scripts/UIModule/UIModuleClasses.h"

#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/AnimationButton.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/BaseMechSFX.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/ScreenTimelinePlayer.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/UIScreenTransition.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"

namespace Tovarin::Scripts::UIModule {

void RegisterUIModuleClasses(Platform::Registry& registry) {
    ScreenFlow::Managers::RootUICanvas::Register(registry);
    Utilities::UIStuff::ScreenTimelinePlayer::Register(registry);
    Utilities::UIStuff::UIScreenTransition::Register(registry);
    CommonScreen::NotificationPopupPresenter::Register(registry);
    ::UIModule::Utilities::UIStuff::AnimationButton::Register(registry);
    Utilities::UIStuff::BaseMechSFX::Register(registry);
    Utilities::UIStuff::RotateUIFollowOrientation::Register(registry);
    // Fields of these types take prefab references.
    Platform::PrefabReferences::Register<Utilities::UIStuff::ScreenTimelinePlayer>(
        "ScreenTimelinePlayer");
    Platform::PrefabReferences::Register<Utilities::UIStuff::UIScreenTransition>(
        "UIScreenTransition");
    Platform::PrefabReferences::Register<ScreenFlow::Managers::RootUICanvas>("RootUICanvas");
    Platform::PrefabReferences::Register<::Tovarin::Scripts::Utilities::DetectRotateOrientation>(
        "DetectRotateOrientation");
}

}  // namespace Tovarin::Scripts::UIModule
