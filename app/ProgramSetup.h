#pragma once
// What the program adds to the platform assembly (Platform::EngineHost): the classes of every
// layer in their fixed registration order (framework, features, modules, game), the project's
// own object ("Prefabs/GameProjectContext", kept across scene loads) whose GameProjectInstaller
// installs the project container, and the installers of the three scenes. StartProgram starts
// the container and opens the loading scene, where the game begins.
namespace Platform {
class EngineHost;
}

namespace RagdollPuzzle {

void RegisterProgramClasses();
// A missing or broken project prefab is an error (the program cannot run without it).
void InstallProgram(Platform::EngineHost& host);
// Start, then "0.LoadingScene".
void StartProgram(Platform::EngineHost& host);
// The home screen can take a tap: "1.MainScene" is active, its top screen is open, no scene
// fade covers it and no intro animation holds input off. (For benchmarks and tests that wait for
// the start to end.)
bool IsMainSceneInteractive(Platform::EngineHost& host);
// Before Start: every FeatureDeepLinkActiveSignal is printed as "deep link: <url>" on standard
// output (headless runs, where no log may be shown).
void PrintDeepLinks(Platform::EngineHost& host);
// After Start: the developer console ("Prefabs/DeveloperConsole", kept across scene changes),
// toggled by its gesture. A missing or broken prefab is an error line; the game goes on.
void PlaceDeveloperConsole();

}  // namespace RagdollPuzzle
