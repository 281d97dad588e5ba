#pragma once
// The build's version text, shown by GameInfoMono.
#include <string>

namespace Tovarin::BuildScripts::Runtime {

class GameVersion {
public:
    static std::string FullInfo() { return "v0.6.1 - Build: 1 - 07/15/2021 22:13:27"; }
};

}  // namespace Tovarin::BuildScripts::Runtime
