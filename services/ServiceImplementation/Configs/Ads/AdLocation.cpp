/*
 * Makes the well-known locations once, while static objects are initialised, and keeps them in a
 * map by name. Make both creates a location and enters it in the map, so the constants and
 * LocationFromName share the same objects. The bridge to placements goes through the name, with
 * the default location handled apart.
 */
#include "services/ServiceImplementation/Configs/Ads/AdLocation.h"

#include <map>

#include "services/ServiceImplementation/Configs/Ads/AdPlacement.h"

namespace ServiceImplementation::Configs::Ads {

namespace {

// The map is local to a function so that it exists before the first Make call below needs it.
std::map<std::string, AdLocation::Ptr>& Locations() {
    static std::map<std::string, AdLocation::Ptr> locations;
    return locations;
}

AdLocation::Ptr Make(const char* name) {
    auto location = std::make_shared<const AdLocation>(name);
    Locations()[name] = location;
    return location;
}

}  // namespace

const AdLocation::Ptr AdLocation::Default = Make("Default");
const AdLocation::Ptr AdLocation::Startup = Make("Startup");
const AdLocation::Ptr AdLocation::HomeScreen = Make("Home Screen");
const AdLocation::Ptr AdLocation::MainMenu = Make("Main Menu");
const AdLocation::Ptr AdLocation::GameScreen = Make("Game Screen");
const AdLocation::Ptr AdLocation::Achievements = Make("Achievements");
const AdLocation::Ptr AdLocation::Quests = Make("Quests");
const AdLocation::Ptr AdLocation::Pause = Make("Pause");
const AdLocation::Ptr AdLocation::LevelStart = Make("Level Start");
const AdLocation::Ptr AdLocation::LevelComplete = Make("Level Complete");
const AdLocation::Ptr AdLocation::TurnComplete = Make("Turn Complete");
const AdLocation::Ptr AdLocation::IAPStore = Make("IAP Store");
const AdLocation::Ptr AdLocation::ItemStore = Make("Item Store");
const AdLocation::Ptr AdLocation::GameOver = Make("Game Over");
const AdLocation::Ptr AdLocation::Leaderboard = Make("Leaderboard");
const AdLocation::Ptr AdLocation::Settings = Make("Settings");
const AdLocation::Ptr AdLocation::Quit = Make("Quit");

AdLocation::Ptr AdLocation::LocationFromName(const std::string& name) {
    auto found = Locations().find(name);
    return found == Locations().end() ? nullptr : found->second;
}

std::shared_ptr<const AdPlacement> AdLocationExtension::ToAdPlacement(
    const AdLocation::Ptr& location) {
    // Default is recognised by pointer, not by name: a separately made location named "Default"
    // goes on to PlacementWithName and gets the placement of that name. A null location counts as
    // the default one.
    if (!location || location == AdLocation::Default) return AdPlacement::Default;
    return AdPlacement::PlacementWithName(location->Name());
}

}  // namespace ServiceImplementation::Configs::Ads
