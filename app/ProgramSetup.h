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
// After Start: the developer console ("Prefabs/DeveloperConsole", kept across scene changes),
// toggled by its gesture. A missing or broken prefab is an error line; the game goes on.
void PlaceDeveloperConsole();

}  // namespace RagdollPuzzle
