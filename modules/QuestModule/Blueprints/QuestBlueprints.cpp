/*
 * Describes the quest row types and the four quest tables to the class registry, so the blueprint
 * reader can match CSV columns to members by name. Row types are registered from the innermost
 * outwards: rewards, task states and requirements, then the task that holds them, then the quest
 * that holds tasks. The tables follow in a second block, each tied to its own data path. The quest
 * enums are registered before either block runs, because a task state is keyed by QuestStatus.
 */
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace QuestModule::Blueprints {

namespace {
const std::string ns = "QuestModule.Blueprints.";

// Shared by the four tables, so they differ in data path alone and keep the same reader settings.
QB::BlueprintReaderAttribute DownloadedTable(const char* dataPath) {
    return QB::BlueprintReaderAttribute(dataPath, false, QB::BlueprintScope::Both);
}
}  // namespace

// The rows first (sorted before the tables), each with its sub-table key column.
RP_REGISTRATION(Modules, QuestRecord) {
    using QB::AddBlueprintClass;
    using QB::CsvHeaderKeyAttribute;
    // The column names start with Quest while a task's reward columns start with Task, so both
    // kinds of reward can sit on one CSV row without clashing.
    AddBlueprintClass<QuestRewardRecord>(registry, "QuestRewardRecord", ns + "QuestRewardRecord")
        .Meta(CsvHeaderKeyAttribute("QuestRewardId"))
        .Field("QuestRewardId", &QuestRewardRecord::QuestRewardId)
        .Field("QuestRewardType", &QuestRewardRecord::QuestRewardType)
        .Field("QuestRewardValue", &QuestRewardRecord::QuestRewardValue);
    // The key is an enum, not text: the TaskState cell has to name a QuestStatus value. The type's
    // name and its key column are spelt differently, and both spellings are used as they stand.
    AddBlueprintClass<TaskSate>(registry, "TaskSate", ns + "TaskSate")
        .Meta(CsvHeaderKeyAttribute("TaskState"))
        .Field("TaskState", &TaskSate::TaskState)
        .Field("QuestContextIds", &TaskSate::QuestContextIds);
    // Keyed by RequirementType rather than RequirementId, because the id may be left empty to mean
    // any id of that type.
    AddBlueprintClass<QuestRequirementRecord>(registry, "QuestRequirementRecord",
                                              ns + "QuestRequirementRecord")
        .Meta(CsvHeaderKeyAttribute("RequirementType"))
        .Field("RequirementId", &QuestRequirementRecord::RequirementId)
        .Field("RequirementValue", &QuestRequirementRecord::RequirementValue)
        .Field("RequirementType", &QuestRequirementRecord::RequirementType)
        .Field("TrackingType", &QuestRequirementRecord::TrackingType);
    AddBlueprintClass<RewardRecord>(registry, "RewardRecord", ns + "RewardRecord")
        .Meta(CsvHeaderKeyAttribute("TaskRewardId"))
        .Field("TaskRewardId", &RewardRecord::TaskRewardId)
        .Field("TaskRewardType", &RewardRecord::TaskRewardType)
        .Field("TaskRewardValue", &RewardRecord::TaskRewardValue);
    // Three of these fields are sub-tables, filled from the same CSV rows as the task itself.
    AddBlueprintClass<TaskRecord>(registry, "TaskRecord", ns + "TaskRecord")
        .Meta(CsvHeaderKeyAttribute("TaskId"))
        .Field("TaskId", &TaskRecord::TaskId)
        .Field("TaskSates", &TaskRecord::TaskSates)
        .Field("Description", &TaskRecord::Description)
        .Field("TaskName", &TaskRecord::TaskName)
        .Field("RequirementRecords", &TaskRecord::RequirementRecords)
        .Field("RewardRecords", &TaskRecord::RewardRecords);
    // For example, a row with Id "Q1" and TaskId "T1", then one with an empty Id and TaskId "T2",
    // make one quest with two tasks. A third row with both empty adds its rewards or requirements
    // to "T2".
    AddBlueprintClass<QuestRecord>(registry, "QuestRecord", ns + "QuestRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &QuestRecord::Id)
        .Field("QuestDescription", &QuestRecord::QuestDescription)
        .Field("QuestIcon", &QuestRecord::QuestIcon)
        .Field("QuestType", &QuestRecord::QuestType)
        .Field("QuestRewardRecords", &QuestRecord::QuestRewardRecords)
        .Field("Tasks", &QuestRecord::Tasks);
    // Adds no columns of its own: the fields come through the QuestRecord base, which is
    // registered just above, while the key column is stated again for this type.
    AddBlueprintClass<AchievementRecord>(registry, "AchievementRecord", ns + "AchievementRecord")
        .Base<QuestRecord>()
        .Meta(CsvHeaderKeyAttribute("Id"));
    AddBlueprintClass<QuestContextRecord>(registry, "QuestContextRecord", ns + "QuestContextRecord")
        .Meta(CsvHeaderKeyAttribute("Id"))
        .Field("Id", &QuestContextRecord::Id)
        .Field("QuestContextType", &QuestContextRecord::QuestContextType)
        .Field("Data", &QuestContextRecord::Data);
}

// The tables are bound one by one, so SideQuest is not registered as a MainQuest table.
RP_REGISTRATION(Modules, MainQuestBlueprint) {
    QB::AddBlueprintTable<MainQuestBlueprint>(
        registry, "MainQuestBlueprint", ns + "MainQuestBlueprint", DownloadedTable("MainQuest"));
    // The class derives from MainQuestBlueprint and so reads the same QuestRecord rows, but under
    // its own name and from its own data path.
    QB::AddBlueprintTable<SideQuestBlueprint>(
        registry, "SideQuestBlueprint", ns + "SideQuestBlueprint", DownloadedTable("SideQuest"));
    QB::AddBlueprintTable<AchievementBlueprint>(registry, "AchievementBlueprint",
                                                ns + "AchievementBlueprint",
                                                DownloadedTable("Achievement"));
    QB::AddBlueprintTable<QuestContextBlueprint>(registry, "QuestContextBlueprint",
                                                 ns + "QuestContextBlueprint",
                                                 DownloadedTable("QuestContext"));
}

}  // namespace QuestModule::Blueprints
