#pragma once
// The "Level" table: one record per level (key `Id`), each with three keyed sub-tables of
// behaviour rows read from the record's own line and its continuation lines (lines whose `Id`
// cell is empty): starter rows (run after their own delay once the level is set up), chained
// rows (run only when a running behaviour asks) and win rows (run on the kill). A sub-table
// takes a row from a line whose own key cell is filled, so one line can carry a row of each.
// Rows keep line order; a key given twice in one sub-table fails the whole table's load.
// Columns are found by name: the level's `StartDelay` and the starter row's read one column.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintByRow.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Blueprints {

struct StarterBehaviourAction {
    std::string StarterId;
    std::string StartDelay;  // seconds of scaled game time; not a number counts as 0
    std::string StarterSourceId;
    std::string StarterBehaviourActionId;
    std::string StarterValue;
};

struct BehaviourAction {
    std::string DoBehaviourId;
    std::string DoBehaviourSourceId;
    std::string DoBehaviourActionId;
    std::string DoBehaviourValue;
};

struct WinBehaviourAction {
    std::string WinBehaviourId;
    std::string WinBehaviourSourceId;
    std::string WinBehaviourActionId;
    std::string WinBehaviourValue;
};

struct LevelRecord {
    std::string Id;
    std::string Icon;
    int Order = 0;
    std::string LevelPrefab;
    std::vector<std::string> ObjectLists;
    std::string StartDelay;
    std::string OnActionDelay;
    std::string WinDelay;
    Quellspan::BlueprintReader::BlueprintByRow<std::string, Blueprints::StarterBehaviourAction>
        StarterBehaviourAction;
    Quellspan::BlueprintReader::BlueprintByRow<std::string, Blueprints::BehaviourAction>
        BehaviourAction;
    Quellspan::BlueprintReader::BlueprintByRow<std::string, Blueprints::WinBehaviourAction>
        WinBehaviourAction;

    // The level-wide delay columns as numbers (0 when not a number).
    float GetStartDelay() const;
    float GetOnActionDelay() const;
    float GetWinDelay() const;
};

class LevelBlueprint
    : public Quellspan::BlueprintReader::GenericBlueprintReaderByRow<std::string, LevelRecord> {};

// A decimal number in invariant form, or 0 (the row delays' reading).
float ParseDelay(const std::string& text);

void RegisterLevelBlueprint(Platform::Registry& registry);

}  // namespace Game::Scripts::Blueprints
