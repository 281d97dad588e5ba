/*
 * Registers plain records with the registry so that the blueprint readers can match columns to
 * members. LevelBlueprint holds its LevelRecords under string ids, and the three BlueprintByRow
 * members of a record collect its sub-records, while MiscParamBlueprint has no record type and
 * keeps its values in its own members. RegisterLevelTables supplies the field lists, so it has to
 * run on the registry before one of these tables is read.
 */
#pragma once
// Level-shaped tables shared by the tests, the fuzz target and the benchmark: a keyed level
// table whose records carry starter, chained and win sub-tables filled by rows on shared lines,
// and a column table. No test framework here, so the fuzz driver and the benchmark can use it.
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "platform/core/Registry.h"

namespace BlueprintTest {

namespace QB = Quellspan::BlueprintReader;

struct StarterBehaviourAction {
    float StartDelay = 0;
    std::string StarterId;
};
struct BehaviourAction {
    std::string DoBehaviourId;
    std::string Target;
};
struct WinBehaviourAction {
    std::string WinBehaviourId;
    int WinCount = 0;
};
struct LevelRecord {
    std::string Id;
    std::string Icon;
    std::vector<std::string> Tags;
    QB::BlueprintByRow<std::string, StarterBehaviourAction> StarterBehaviour;
    QB::BlueprintByRow<std::string, BehaviourAction> Behaviours;
    // With one template argument the sub-table is a list reached by position; the two above also
    // take a key type and are keyed by text.
    QB::BlueprintByRow<WinBehaviourAction> WinBehaviours;
};
class LevelBlueprint : public QB::GenericBlueprintReaderByRow<std::string, LevelRecord> {};

// Column table.
class MiscParamBlueprint : public QB::GenericBlueprintReaderByCol {
public:
    float TapThreshold = 0;
    int MaxLives = 0;
    std::string Title;
};

inline void RegisterLevelTables(Platform::Registry& reg) {
    using QB::AddBlueprintClass;
    // A class without a header key is keyed by its first field. Here that would be StartDelay, so
    // StarterId has to be named as the key.
    AddBlueprintClass<StarterBehaviourAction>(reg, "StarterBehaviourAction",
                                              "Test.StarterBehaviourAction")
        .Meta(QB::CsvHeaderKeyAttribute("StarterId"))
        .Field("StartDelay", &StarterBehaviourAction::StartDelay)
        .Field("StarterId", &StarterBehaviourAction::StarterId);
    // No header key is given, so the first field, DoBehaviourId, acts as the key; putting another
    // field before it would change the key.
    AddBlueprintClass<BehaviourAction>(reg, "BehaviourAction", "Test.BehaviourAction")
        .Field("DoBehaviourId", &BehaviourAction::DoBehaviourId)
        .Field("Target", &BehaviourAction::Target);
    AddBlueprintClass<WinBehaviourAction>(reg, "WinBehaviourAction", "Test.WinBehaviourAction")
        .Field("WinBehaviourId", &WinBehaviourAction::WinBehaviourId)
        .Field("WinCount", &WinBehaviourAction::WinCount);
    // The sub-tables are added with plain Field, unlike a single nested record, which needs
    // Nested.
    AddBlueprintClass<LevelRecord>(reg, "LevelRecord", "Test.LevelRecord")
        .Meta(QB::CsvHeaderKeyAttribute("Id"))
        .Field("Id", &LevelRecord::Id)
        .Field("Icon", &LevelRecord::Icon)
        .Field("Tags", &LevelRecord::Tags)
        .Field("StarterBehaviour", &LevelRecord::StarterBehaviour)
        .Field("Behaviours", &LevelRecord::Behaviours)
        .Field("WinBehaviours", &LevelRecord::WinBehaviours);
    QB::AddBlueprintTable<LevelBlueprint>(reg, "LevelBlueprint", "Test.LevelBlueprint",
                                          QB::BlueprintReaderAttribute("Level"));
    // With no record class to describe, the fields are added to the table's own registration and
    // point at members of MiscParamBlueprint.
    QB::AddBlueprintTable<MiscParamBlueprint>(reg, "MiscParamBlueprint", "Test.MiscParamBlueprint",
                                              QB::BlueprintReaderAttribute("MiscParam"))
        .Field("TapThreshold", &MiscParamBlueprint::TapThreshold)
        .Field("MaxLives", &MiscParamBlueprint::MaxLives)
        .Field("Title", &MiscParamBlueprint::Title);
}

}  // namespace BlueprintTest
