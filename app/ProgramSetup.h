#pragma once
// What the program adds to the platform assembly (GameHost) before it starts: the framework's
// classes in their fixed registration order (foundation, tables, screen flow, features), then the
// project installers in order: the framework's root installer, the feature signals, then the
// persisted data classes.
class GameHost;

namespace RagdollPuzzle {

void RegisterProgramClasses();
void InstallProgram(GameHost& host);

}  // namespace RagdollPuzzle
