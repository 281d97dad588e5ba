#pragma once
// The framework's part of a boot, for the program and for tests at every layer above the
// platform:
//   RegisterFrameworkClasses   the framework's module lists in their fixed order: foundation,
//                              tables, screen flow, UI helpers. After the platform's classes.
//   ResetFrameworkGlobals      the framework's statics back to their start (the current scene
//                              name, the table reader's caches, the global countdown, the queue
//                              action services instance).
//   FrameworkHostOptions       host options that add both to a platform host, and the root
//                              installer as the first project installer unless told otherwise.
//
//   Platform::EngineHost host(Tovarin::Scripts::FrameworkHostOptions());
//   host.Project().AddInstaller(...);   // what the test binds besides
//   host.Start();
#include "platform/host/EngineHost.h"

namespace Tovarin::Scripts {

void RegisterFrameworkClasses(Platform::Registry& registry);
void ResetFrameworkGlobals();
Platform::EngineHostOptions FrameworkHostOptions(
    Platform::EngineHostOptions options = Platform::EngineHost::ForTests(),
    bool rootInstaller = true);

}  // namespace Tovarin::Scripts
