#pragma once
// Fired once by the feature layer's data loader when every data class is loaded and the
// container-bound instances hold the loaded values. A project signal: the root bus declares it.
namespace Tovarin::Scripts::Utilities::UserData {

struct UserDataLoadedSignal {};

}  // namespace Tovarin::Scripts::Utilities::UserData
