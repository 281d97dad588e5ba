/*
 * Builds the list of face skin names and picks a random face or head name from the lists declared
 * in the header.
 */
#include "game/Scripts/Gameplay/GameConstants.h"

#include "framework/Scripts/Utilities/Extension/ListExtension.h"

namespace Game::Scripts::Gameplay {

using Tovarin::Scripts::Utilities::Extension::ListExtension;
using Tovarin::Scripts::Utilities::Extension::Sequence;

namespace {
std::vector<std::string> Faces() {
    std::vector<std::string> faces;
    for (int i = 1; i <= 36; ++i) faces.push_back("face/face" + std::to_string(i));
    return faces;
}
}  // namespace

// Filled at run time during static initialisation, so a static initialiser in another source file
// must not count on finding it filled.
const std::vector<std::string> GameConstants::AgentFace = Faces();

std::string GameConstants::GetRandomAgentFace() {
    return ListExtension::PickRandom(Sequence<std::string>::FromValues(AgentFace));
}

std::string GameConstants::GetRandomAgentHead() {
    return ListExtension::PickRandom(Sequence<std::string>::FromValues(AgentHead));
}

}  // namespace Game::Scripts::Gameplay
