#pragma once
// Shared test set-up: a fresh global registry holding the test tables, cleared caches, a
// console capture, and the Level-shaped tables that the fixtures under tests/data/blueprints
// fill (starter, chained and win rows on shared lines).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Console.h"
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
    AddBlueprintClass<StarterBehaviourAction>(reg, "StarterBehaviourAction",
                                              "Test.StarterBehaviourAction")
        .Meta(QB::CsvHeaderKeyAttribute("StarterId"))
        .Field("StartDelay", &StarterBehaviourAction::StartDelay)
        .Field("StarterId", &StarterBehaviourAction::StarterId);
    AddBlueprintClass<BehaviourAction>(reg, "BehaviourAction", "Test.BehaviourAction")
        .Field("DoBehaviourId", &BehaviourAction::DoBehaviourId)
        .Field("Target", &BehaviourAction::Target);
    AddBlueprintClass<WinBehaviourAction>(reg, "WinBehaviourAction", "Test.WinBehaviourAction")
        .Field("WinBehaviourId", &WinBehaviourAction::WinBehaviourId)
        .Field("WinCount", &WinBehaviourAction::WinCount);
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
    QB::AddBlueprintTable<MiscParamBlueprint>(reg, "MiscParamBlueprint", "Test.MiscParamBlueprint",
                                              QB::BlueprintReaderAttribute("MiscParam"))
        .Field("TapThreshold", &MiscParamBlueprint::TapThreshold)
        .Field("MaxLives", &MiscParamBlueprint::MaxLives)
        .Field("Title", &MiscParamBlueprint::Title);
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(RP_TEST_DATA_DIR) + "/blueprints/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BlueprintFixture : public ::testing::Test {
protected:
    BlueprintFixture() {
        Platform::Registry::Instance().Clear();
        QB::Converter::CsvHelper::ResetCaches();
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(Platform::Registry::Instance());
        Quellspan::RegisterBlueprintClasses(Platform::Registry::Instance());
        RegisterLevelTables(Platform::Registry::Instance());
    }
    ~BlueprintFixture() override {
        QB::Converter::CsvHelper::ResetCaches();
        Platform::Registry::Instance().Clear();
    }
    Platform::Registry& Reg() { return Platform::Registry::Instance(); }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : console_.Lines()) {
            if (line.level == Platform::ConsoleLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    Platform::ConsoleCapture console_;
};

}  // namespace BlueprintTest
