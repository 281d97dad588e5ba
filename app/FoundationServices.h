#pragma once
// The framework foundation in the program's project container: the signal bus (when not bound
// yet), the log service (one shared, eager instance, so its start line comes first), the
// user-data store over the engine's key/value store, the user-data loaded signal and the
// application lifecycle services (pause and quit save all data). The sound settings are loaded
// here so the store holds something to save; the feature layer's data loader takes that over.
//
// Register the foundation classes first (RegisterFoundationClasses, after the engine's), and
// run this as a project installer: host.Project().AddInstaller(InstallFoundationServices).
namespace Platform {
class DiContainer;
}

namespace RagdollPuzzle {

void InstallFoundationServices(Platform::DiContainer& container);

}  // namespace RagdollPuzzle
