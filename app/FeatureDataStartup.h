#pragma once
// Loads the stored player data once at start (FeatureUserDataManager::LoadUserData, which fires
// UserDataLoadedSignal), after every other initialise hook of the project container. Stands in
// for the loading screen, which will start the load itself.
namespace Platform {
class DiContainer;
}

namespace RagdollPuzzle {

void InstallFeatureData(Platform::DiContainer& container);

}  // namespace RagdollPuzzle
