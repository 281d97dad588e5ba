/*
 * Hands a stored sound key to the audio service on request and enters three types in the registry.
 * OnPlaySfx is the one path to the sound: the derived types call it from their pointer handlers.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/BaseMechSFX.h"

#include "framework/Scripts/UIModule/Utilities/UIStuff/MechButton.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

void BaseMechSFX::OnPlaySfx() {
    if (sfxName.empty()) {
        Platform::Console::Error(Name() + " missing sfx");
        return;
    }
    // The instance is looked up at every call and not kept, so the service may appear or go away
    // between two sounds.
    if (auto* audio = ::Tovarin::Scripts::Utilities::AudioService::Instance())
        audio->PlaySound(sfxName, false, 1.0f, 1.0f, false);
}

void BaseMechSFX::ConvertClipToString() {
    if (auto* o = obj.Get()) {
        sfxName = o->Name();
        // Clearing the handle makes a second call do nothing, so a key typed in afterwards is not
        // overwritten by the old object's name.
        obj = nullptr;
    }
}

RP_REGISTRATION(UIModule, BaseMechSFX) {
    registry
        .Add<BaseMechSFX>("BaseMechSFX", "Tovarin.Scripts.UIModule.Utilities.UIStuff.BaseMechSFX")
        .Base<Platform::Component>()
        .Field("sfxName", &BaseMechSFX::sfxName)
        .Field("obj", &BaseMechSFX::obj);
    // MechButton has no registration of its own file, so a new serialised field there has to be
    // listed here. Its isActiveHover and btn are left out because Awake sets both.
    registry.Add<MechButton>("MechButton", "Tovarin.Scripts.UIModule.Utilities.UIStuff.MechButton")
        .Base<BaseMechSFX>()
        .Field("defaultParticles", &MechButton::defaultParticles)
        .Field("appearParticles", &MechButton::appearParticles)
        .Field("hoverParticles", &MechButton::hoverParticles)
        .Field("pressParticles", &MechButton::pressParticles);
    registry
        .Add<MechPointerEvent>("MechPointerEvent",
                               "Tovarin.Scripts.UIModule.Utilities.UIStuff.MechPointerEvent")
        .Base<BaseMechSFX>();
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
