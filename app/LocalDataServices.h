#pragma once
// The framework's own persisted data classes, bound and loaded the way the feature layer's data
// installer and loader will: SoundSetting and BlueprintInfoData as one shared instance each, the
// stored sound settings copied into the shared one, then UserDataLoadedSignal fired once. Runs
// after the framework's root installer. Goes away when the feature layer's loader exists.
namespace Platform {
class DiContainer;
}

namespace RagdollPuzzle {

void InstallLocalDataServices(Platform::DiContainer& container);

}  // namespace RagdollPuzzle
