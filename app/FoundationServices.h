#pragma once
// The framework foundation in the program's project container, in this order: the signal bus
// (when not bound yet), the asset library (IGameAssets -> GameAssets, one cached instance made
// on first request), the object pool's template source over it, the object pool manager and
// the audio service (cached, eager; both publish Instance()), the log service (one shared,
// eager instance), the user-data store, the user-data loaded signal and the application
// lifecycle services (pause and quit save all data).
//
// The shared SoundSetting is bound here only when nothing bound it before; a start-up hook then
// loads the stored settings into it and fires UserDataLoadedSignal, so the audio service's
// volumes follow them. The feature layer's data installer and loader take this over.
//
// Register the foundation classes first (RegisterFoundationClasses, after the engine's), and
// run this as a project installer: host.Project().AddInstaller(InstallFoundationServices).
namespace Platform {
class DiContainer;
}

namespace RagdollPuzzle {

void InstallFoundationServices(Platform::DiContainer& container);

}  // namespace RagdollPuzzle
