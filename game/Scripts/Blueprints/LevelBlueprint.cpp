/*
 * Tells the blueprint reader how level rows and their three kinds of behaviour rows map to C++
 * members, and reads delay texts as numbers. Delays stay in the records as text and are parsed
 * again at each getter call, so a bad cell does not show up as a parse error but as a delay of 0.
 * ParseDelay is also declared in the header, which lets code that handles single behaviour rows
 * read their delays by the same rule.
 */
#include "game/Scripts/Blueprints/LevelBlueprint.h"

#include <charconv>
#include <cmath>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "platform/core/ClassDeclaration.h"

namespace Game::Scripts::Blueprints {

namespace QB = Quellspan::BlueprintReader;

// Accepts a number only if it fills the whole text between outer spaces and tabs. " +1.5 " gives
// 1.5, while "1.5s" and "1,5" give 0 because parsing stops before the end. A negative number is
// returned as it is, so callers must not assume a result of 0 or more.
float ParseDelay(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    // Empty or blank text leaves here, so the search for the last character below is sure to find
    // one.
    if (begin == std::string::npos) return 0;
    std::size_t end = text.find_last_not_of(" \t") + 1;
    const char* first = text.data() + begin;
    // std::from_chars does not accept a leading plus sign, so it is stepped over first.
    if (*first == '+') ++first;
    float value = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
    // from_chars also reads "inf" and "nan", hence the finite check; a number too large for a
    // float comes back as an error and gives 0 as well.
    if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(value)) return 0;
    return value;
}

float LevelRecord::GetStartDelay() const {
    return ParseDelay(StartDelay);
}
float LevelRecord::GetOnActionDelay() const {
    return ParseDelay(OnActionDelay);
}
float LevelRecord::GetWinDelay() const {
    return ParseDelay(WinDelay);
}

void RegisterLevelBlueprint(Platform::Registry& registry) {
    using QB::AddBlueprintClass;
    // Each of the three behaviour row types names its own id column as header key, which is what
    // lets one line hold a row of each type.
    AddBlueprintClass<StarterBehaviourAction>(registry, "StarterBehaviourAction",
                                              "Game.Scripts.Blueprints.StarterBehaviourAction")
        .Meta(QB::CsvHeaderKeyAttribute("StarterId"))
        .Field("StarterId", &StarterBehaviourAction::StarterId)
        .Field("StartDelay", &StarterBehaviourAction::StartDelay)
        .Field("StarterSourceId", &StarterBehaviourAction::StarterSourceId)
        .Field("StarterBehaviourActionId", &StarterBehaviourAction::StarterBehaviourActionId)
        .Field("StarterValue", &StarterBehaviourAction::StarterValue);
    AddBlueprintClass<BehaviourAction>(registry, "BehaviourAction",
                                       "Game.Scripts.Blueprints.BehaviourAction")
        .Meta(QB::CsvHeaderKeyAttribute("DoBehaviourId"))
        .Field("DoBehaviourId", &BehaviourAction::DoBehaviourId)
        .Field("DoBehaviourSourceId", &BehaviourAction::DoBehaviourSourceId)
        .Field("DoBehaviourActionId", &BehaviourAction::DoBehaviourActionId)
        .Field("DoBehaviourValue", &BehaviourAction::DoBehaviourValue);
    AddBlueprintClass<WinBehaviourAction>(registry, "WinBehaviourAction",
                                          "Game.Scripts.Blueprints.WinBehaviourAction")
        .Meta(QB::CsvHeaderKeyAttribute("WinBehaviourId"))
        .Field("WinBehaviourId", &WinBehaviourAction::WinBehaviourId)
        .Field("WinBehaviourSourceId", &WinBehaviourAction::WinBehaviourSourceId)
        .Field("WinBehaviourActionId", &WinBehaviourAction::WinBehaviourActionId)
        .Field("WinBehaviourValue", &WinBehaviourAction::WinBehaviourValue);
    // The last three fields are nested tables whose row types are registered above. In LevelRecord
    // those members have the same names as their row types, so the header qualifies the types with
    // Blueprints::.
    AddBlueprintClass<LevelRecord>(registry, "LevelRecord", "Game.Scripts.Blueprints.LevelRecord")
        .Meta(QB::CsvHeaderKeyAttribute("Id"))
        .Field("Id", &LevelRecord::Id)
        .Field("Icon", &LevelRecord::Icon)
        .Field("Order", &LevelRecord::Order)
        .Field("LevelPrefab", &LevelRecord::LevelPrefab)
        .Field("ObjectLists", &LevelRecord::ObjectLists)
        .Field("StartDelay", &LevelRecord::StartDelay)
        .Field("OnActionDelay", &LevelRecord::OnActionDelay)
        .Field("WinDelay", &LevelRecord::WinDelay)
        .Field("StarterBehaviourAction", &LevelRecord::StarterBehaviourAction)
        .Field("BehaviourAction", &LevelRecord::BehaviourAction)
        .Field("WinBehaviourAction", &LevelRecord::WinBehaviourAction);
    QB::AddBlueprintTable<LevelBlueprint>(
        registry, "LevelBlueprint", "Game.Scripts.Blueprints.LevelBlueprint",
        QB::BlueprintReaderAttribute("Level", false, QB::BlueprintScope::Both));
}

RP_REGISTRATION(Game, LevelBlueprint) {
    RegisterLevelBlueprint(registry);
}

}  // namespace Game::Scripts::Blueprints
