#pragma once
// What the program adds to the platform assembly (Platform::EngineHost) before it starts: the
// framework's classes in their fixed registration order (foundation, tables, screen flow,
// features), then the project installers in order: the framework's root installer, the feature
// signals, then the persisted data classes.
namespace Platform {
class EngineHost;
}

namespace RagdollPuzzle {

void RegisterProgramClasses();
void InstallProgram(Platform::EngineHost& host);

}  // namespace RagdollPuzzle
