#pragma once
// AdPlacement: a named ad placement. Every placement made by name registers itself, so the same
// name always answers the same placement; Default (the empty name) is not registered.
// AdPlacementHelper turns a placement name into an ad unit id: the default id for the default
// placement, the custom map's id for a named one (no fallback to the default id).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "services/ServiceImplementation/Configs/Ads/AdId.h"
#include "services/ServiceImplementation/Configs/Ads/AdLocation.h"

namespace ServiceImplementation::Configs::Ads {

class AdPlacement : public AdLocation {
public:
    using Ptr = std::shared_ptr<const AdPlacement>;

    static Ptr PlacementWithName(const std::string& name);
    static std::vector<Ptr> GetAllPlacements();
    static std::vector<Ptr> GetCustomPlacements();
    static std::string GetPrintableName(const Ptr& placement);
    // Forgets every placement made by name since the well-known ones (tests).
    static void ResetCustomPlacements();

    static const Ptr Default;
    static const Ptr Startup, HomeScreen, MainMenu, GameScreen, Achievements, LevelStart,
        LevelComplete, TurnComplete, Quests, Pause, IAPStore, ItemStore, GameOver, Leaderboard,
        Settings, Quit;

    explicit AdPlacement(std::string name) : AdLocation(std::move(name)) {}
};

// Placements compare by name; two empty names are equal.
inline bool operator==(const AdPlacement& a, const AdPlacement& b) {
    return a.Name() == b.Name();
}

}  // namespace ServiceImplementation::Configs::Ads

template <>
struct std::hash<ServiceImplementation::Configs::Ads::AdPlacement> {
    std::size_t operator()(const ServiceImplementation::Configs::Ads::AdPlacement& p) const {
        return std::hash<std::string>()(p.Name());
    }
};

namespace ServiceImplementation::Configs::Ads {

// Keyed by placement name (the placement's identity).
using Dictionary_AdPlacement_AdId = Platform::OrderedMap<std::string, AdId>;

class AdPlacementHelper {
public:
    static bool TryGetPlacementId(const std::string& place, const AdId* defaultId,
                                  const Dictionary_AdPlacement_AdId* customIds, std::string& id);
    static std::string FindIdForPlacement(const Dictionary_AdPlacement_AdId* customIds,
                                          const AdPlacement& placement);
};

}  // namespace ServiceImplementation::Configs::Ads
