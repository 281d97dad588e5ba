#pragma once
// The feature layer's persisted data for the program: FeatureLocalDataInstaller binds every data
// class (SoundSetting and BlueprintInfoData among them) and every controller, and a start-up step
// loads the stored data into them once (FeatureUserDataManager::LoadUserData, which fires
// UserDataLoadedSignal) after every other initialise hook of the project container. Runs after
// the framework's root installer. The start-up step stands in for the loading screen, which will
// start the load itself.
namespace Platform {
class DiContainer;
}

namespace RagdollPuzzle {

void InstallFeatureData(Platform::DiContainer& container);

}  // namespace RagdollPuzzle
