/*
 * Enters the framework's types in a class registry under text names: an entry gives a short name,
 * a dotted full name and, where needed, fields, enum values, an interface or a base class. One
 * function does this from top to bottom, and order counts: ILocalData precedes SoundSetting, which
 * names it. The two user-data classes add themselves through their own Register functions. The
 * classes on the Foundation declared list come last, so they can build on the entries made by
 * hand.
 */
#include "framework/Scripts/Utilities/FoundationClasses.h"

#include "framework/Scripts/Models/IGameConfig.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Models/IResourceAsset.h"
#include "framework/Scripts/Models/PlayerData.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"
#include "framework/Scripts/Utilities/Components/GameInfoMono.h"
#include "framework/Scripts/Utilities/Helpers/Fps.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPool.h"
#include "framework/Scripts/Utilities/ObjectPool/StartupPool.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Component.h"

// Stands at global scope, outside the namespace, and names the same list that RP_RUN_DECLARED_LIST
// runs at the end of the function.
RP_DECLARED_LIST(Foundation);

namespace Tovarin::Scripts::Utilities {

void RegisterFoundationClasses(Platform::Registry& registry) {
    using namespace Tovarin::Scripts::Interfaces;
    using Tovarin::Scripts::Models::PlayerData;
    using Tovarin::Scripts::Models::SoundSetting;

    registry.AddInterface<ILocalData>("ILocalData", "Tovarin.Scripts.Interfaces.ILocalData");
    registry.AddInterface<IIgnoreCreateFromReflection>(
        "IIgnoreCreateFromReflection", "Tovarin.Scripts.Interfaces.IIgnoreCreateFromReflection");
    registry.AddInterface<IResourceAsset>("IResourceAsset",
                                          "Tovarin.Scripts.Interfaces.IResourceAsset");
    // The leading :: is needed because a plain Models would be looked up in Tovarin::Scripts first
    // and find the namespace of PlayerData and SoundSetting. The registered name has no
    // Tovarin.Scripts prefix for the same reason.
    registry.AddInterface<::Models::IGameConfig>("IGameConfig", "Models.IGameConfig");

    // A field's text name is a literal apart from the member pointer, so renaming the C++ member
    // leaves the registered name as it was.
    registry.Add<SoundSetting>("SoundSetting", "Tovarin.Scripts.Models.SoundSetting")
        .Interface<ILocalData>()
        .Field("MasterVolume", &SoundSetting::MasterVolume)
        .Field("MuteMusic", &SoundSetting::MuteMusic)
        .Field("MuteSound", &SoundSetting::MuteSound)
        .Field("MusicValue", &SoundSetting::MusicValue)
        .Field("SoundValue", &SoundSetting::SoundValue);

    // Unlike SoundSetting, this entry declares no ILocalData interface.
    registry.Add<PlayerData>("PlayerData", "Tovarin.Scripts.Models.PlayerData")
        .Field("Email", &PlayerData::Email)
        .Field("Name", &PlayerData::Name)
        .Field("Avatar", &PlayerData::Avatar);

    registry.AddInterface<UserData::IHandleUserDataServices>(
        "IHandleUserDataServices", "Tovarin.Scripts.Utilities.UserData.IHandleUserDataServices");
    // These classes register themselves because a non-public member such as userDataCache can't be
    // named from this function. Keep the interface first, then the base, then the local store, so
    // that a type is present before another one names it.
    UserData::BaseHandleUserDataServices::Register(registry);
    UserData::HandleLocalUserDataServices::Register(registry);

    registry.AddInterface<IAudioService>("IAudioService",
                                         "Tovarin.Scripts.Utilities.IAudioService");

    namespace App = ApplicationServices;
    registry
        .Add<App::ApplicationPauseSignal>(
            "ApplicationPauseSignal",
            "Tovarin.Scripts.Utilities.ApplicationServices.ApplicationPauseSignal")
        .Field("PauseStatus", &App::ApplicationPauseSignal::PauseStatus);
    // Only the type is entered; no field is registered for this signal, unlike the two around it.
    registry.Add<App::ApplicationQuitSignal>(
        "ApplicationQuitSignal",
        "Tovarin.Scripts.Utilities.ApplicationServices.ApplicationQuitSignal");
    registry
        .Add<App::UpdateTimeAfterFocusSignal>(
            "UpdateTimeAfterFocusSignal",
            "Tovarin.Scripts.Utilities.ApplicationServices.UpdateTimeAfterFocusSignal")
        .Field("MinimizeTime", &App::UpdateTimeAfterFocusSignal::MinimizeTime);

    // Components that prefabs and scenes place.
    namespace Pool = ObjectPool;
    registry.Add<Pool::ObjectPool>("ObjectPool", "Tovarin.Scripts.Utilities.ObjectPool.ObjectPool")
        .Base<Platform::Component>();
    // The enum and its value names go in before StartupPool, whose startupPoolMode field is
    // registered right after.
    registry
        .AddEnum<Pool::StartupPoolMode>("StartupPoolMode",
                                        "Tovarin.Scripts.Utilities.ObjectPool.StartupPoolMode")
        .Value("WhenCreated", Pool::StartupPoolMode::WhenCreated)
        .Value("WhenStarted", Pool::StartupPoolMode::WhenStarted)
        .Value("CallManually", Pool::StartupPoolMode::CallManually);
    registry
        .Add<Pool::StartupPool>("StartupPool", "Tovarin.Scripts.Utilities.ObjectPool.StartupPool")
        .Base<Platform::Component>()
        .Field("startupPoolMode", &Pool::StartupPool::startupPoolMode);
    registry.Add<GameInfoMono>("GameInfoMono", "Tovarin.Scripts.Utilities.GameInfoMono")
        .Base<Platform::Component>();
    registry
        .Add<DetectRotateOrientation>("DetectRotateOrientation",
                                      "Tovarin.Scripts.Utilities.DetectRotateOrientation")
        .Base<Platform::Component>();
    // Only the base is declared here, so the public members deltaTime and c are not registered as
    // fields by this entry.
    registry.Add<Extension::Fps>("Fps", "Tovarin.Scripts.Utilities.Extension.Fps")
        .Base<Platform::Component>();

    // Then every RP_REGISTRATION(Foundation, ...) of the library, sorted by class name.
    RP_RUN_DECLARED_LIST(Foundation, registry);
}

}  // namespace Tovarin::Scripts::Utilities
