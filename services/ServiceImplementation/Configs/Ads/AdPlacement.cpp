/*
 * Keeps one registry of named placements and finds ad unit ids for them. The well-known placements
 * enter the registry through Make during static initialisation, and PlacementWithName adds further
 * names on first use, so lookups, listings and the reset all work on the same map. The default
 * placement stays outside it and stands for the empty name. AdPlacementHelper resolves a name
 * through PlacementWithName first, then takes the default id or searches the custom map.
 */
#include "services/ServiceImplementation/Configs/Ads/AdPlacement.h"

namespace ServiceImplementation::Configs::Ads {

namespace {

Platform::OrderedMap<std::string, AdPlacement::Ptr>& Registered() {
    static Platform::OrderedMap<std::string, AdPlacement::Ptr> placements;
    return placements;
}

AdPlacement::Ptr Make(const char* name) {
    auto placement = std::make_shared<const AdPlacement>(name);
    Registered()[name] = placement;
    return placement;
}

}  // namespace

const AdPlacement::Ptr AdPlacement::Default = std::make_shared<const AdPlacement>("");
const AdPlacement::Ptr AdPlacement::Startup = Make("Startup");
const AdPlacement::Ptr AdPlacement::HomeScreen = Make("Home_Screen");
const AdPlacement::Ptr AdPlacement::MainMenu = Make("Main_Menu");
const AdPlacement::Ptr AdPlacement::GameScreen = Make("Game_Screen");
const AdPlacement::Ptr AdPlacement::Achievements = Make("Achievements");
const AdPlacement::Ptr AdPlacement::LevelStart = Make("Level_Start");
const AdPlacement::Ptr AdPlacement::LevelComplete = Make("Level_Complete");
const AdPlacement::Ptr AdPlacement::TurnComplete = Make("Turn_Complete");
const AdPlacement::Ptr AdPlacement::Quests = Make("Quests");
const AdPlacement::Ptr AdPlacement::Pause = Make("Pause");
const AdPlacement::Ptr AdPlacement::IAPStore = Make("IAP_Store");
const AdPlacement::Ptr AdPlacement::ItemStore = Make("Item_Store");
const AdPlacement::Ptr AdPlacement::GameOver = Make("Game_Over");
const AdPlacement::Ptr AdPlacement::Leaderboard = Make("Leaderboard");
const AdPlacement::Ptr AdPlacement::Settings = Make("Settings");
const AdPlacement::Ptr AdPlacement::Quit = Make("Quit");

AdPlacement::Ptr AdPlacement::PlacementWithName(const std::string& name) {
    if (name.empty()) return Default;
    auto& placements = Registered();
    auto found = placements.find(name);
    if (found != placements.end()) return found->second;
    auto placement = std::make_shared<const AdPlacement>(name);
    placements[name] = placement;
    return placement;
}

// The result includes the well-known placements, since they share the registry with the names
// added later; Default is left out.
std::vector<AdPlacement::Ptr> AdPlacement::GetCustomPlacements() {
    std::vector<Ptr> out;
    for (const auto& entry : Registered()) out.push_back(entry.second);
    return out;
}

std::vector<AdPlacement::Ptr> AdPlacement::GetAllPlacements() {
    std::vector<Ptr> out{Default};
    for (const auto& entry : Registered()) out.push_back(entry.second);
    return out;
}

std::string AdPlacement::GetPrintableName(const Ptr& placement) {
    if (!placement) return "null";
    if (placement->Name().empty()) return "[Default]";
    return placement->Name();
}

void AdPlacement::ResetCustomPlacements() {
    // 16 is the number of Make calls above and must change with them. Entries go from the end,
    // which removes the later names as long as the map keeps insertion order. Pointers already
    // handed out stay valid, but the same name then gets a new object, equal by == and not by
    // address.
    auto& placements = Registered();
    while (placements.size() > 16) placements.erase(std::prev(placements.end())->first);
}

bool AdPlacementHelper::TryGetPlacementId(const std::string& place, const AdId* defaultId,
                                          const Dictionary_AdPlacement_AdId* customIds,
                                          std::string& id) {
    // Looking up an unseen name registers it, so even a failed query adds a placement to the
    // listings. id is overwritten in either case and is empty when the answer is false.
    const auto placement = AdPlacement::PlacementWithName(place);
    if (*placement == *AdPlacement::Default)
        id = defaultId ? defaultId->Id() : "";
    else
        id = FindIdForPlacement(customIds, *placement);
    return !id.empty();
}

std::string AdPlacementHelper::FindIdForPlacement(const Dictionary_AdPlacement_AdId* customIds,
                                                  const AdPlacement& placement) {
    if (!customIds) return "";
    auto found = customIds->find(placement.Name());
    if (found == customIds->end()) return "";
    return found->second.Id();
}

}  // namespace ServiceImplementation::Configs::Ads
