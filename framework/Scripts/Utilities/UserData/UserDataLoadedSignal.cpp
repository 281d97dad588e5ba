/*
 * Puts the empty signal struct in the registry under its full name and attaches the project-signal
 * metadata made for that type, which marks it as a project signal.
 */
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/ProjectSignal.h"

namespace Tovarin::Scripts::Utilities::UserData {

RP_REGISTRATION(Foundation, UserDataLoadedSignal) {
    registry
        .Add<UserDataLoadedSignal>("UserDataLoadedSignal",
                                   "Tovarin.Scripts.Utilities.UserData.UserDataLoadedSignal")
        .Meta(Platform::ProjectSignal::Of<UserDataLoadedSignal>());
}

}  // namespace Tovarin::Scripts::Utilities::UserData
