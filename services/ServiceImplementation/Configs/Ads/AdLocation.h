#pragma once
// AdLocation: the older placement vocabulary, kept for settings that still name locations. A
// location has a name; the well-known ones are made once and found by name. AdPlacement derives
// from it; AdLocationExtension::ToAdPlacement turns a location into the placement of its name
// (the default location into the default placement).
#include <memory>
#include <string>
#include <utility>

namespace ServiceImplementation::Configs::Ads {

class AdPlacement;

class AdLocation {
public:
    using Ptr = std::shared_ptr<const AdLocation>;

    explicit AdLocation(std::string name) : mName(std::move(name)) {}
    virtual ~AdLocation() = default;

    const std::string& Name() const { return mName; }
    std::string ToString() const { return mName; }

    // The well-known location of that exact name, or null.
    static Ptr LocationFromName(const std::string& name);

    static const Ptr Default, Startup, HomeScreen, MainMenu, GameScreen, Achievements, Quests,
        Pause, LevelStart, LevelComplete, TurnComplete, IAPStore, ItemStore, GameOver, Leaderboard,
        Settings, Quit;

protected:
    std::string mName;
};

struct AdLocationExtension {
    static std::shared_ptr<const AdPlacement> ToAdPlacement(const AdLocation::Ptr& location);
};

}  // namespace ServiceImplementation::Configs::Ads
