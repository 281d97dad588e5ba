#pragma once
// The quest tables (CSV under BlueprintData/, text keys, downloaded set, scope Both):
//
//   "MainQuest"     MainQuestBlueprint     QuestRecord         key Id
//   "SideQuest"     SideQuestBlueprint     QuestRecord         key Id (same rows as MainQuest)
//   "Achievement"   AchievementBlueprint   AchievementRecord   key Id
//   "QuestContext"  QuestContextBlueprint  QuestContextRecord  key Id
//
// A quest's rewards and tasks, and each task's per-status contexts, requirements and rewards,
// are sub-tables filled from the quest's own row and the continuation rows below it (empty Id;
// an empty TaskId continues the latest task). A task's TaskState keys are QuestStatus names
// (case-sensitive); one given twice in a task fails the table.
//
// These rows share names with feature-layer classes (QuestRecord, RewardRecord): they live in
// QuestModule::Blueprints. Rows are never stored: the journal re-attaches them after a load.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintByRow.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "modules/QuestModule/QuestEnums.h"

namespace QuestModule::Blueprints {

namespace QB = Quellspan::BlueprintReader;

struct QuestRewardRecord {
    std::string QuestRewardId;
    std::string QuestRewardType;
    int QuestRewardValue = 0;
};

struct TaskSate {
    QuestStatus TaskState = QuestStatus::NotStarted;
    std::vector<std::string> QuestContextIds;
};

struct RequirementsRecord {};

struct QuestRequirementRecord : RequirementsRecord {
    std::string RequirementId;  // empty: any id of the type
    int RequirementValue = 0;
    std::string RequirementType;
    std::string TrackingType;  // "Total" judges the lifetime cache; anything else the counter
};

// A task's reward row (not the feature layer's RewardRecord; converted when paid).
struct RewardRecord {
    std::string TaskRewardId;
    std::string TaskRewardType;
    int TaskRewardValue = 0;
};

struct TaskRecord {
    std::string TaskId;
    QB::BlueprintByRow<QuestStatus, TaskSate> TaskSates;
    std::string Description;
    std::string TaskName;
    QB::BlueprintByRow<QuestRequirementRecord> RequirementRecords;
    QB::BlueprintByRow<RewardRecord> RewardRecords;
};

struct QuestRecord {
    std::string Id;
    std::string QuestDescription;
    std::string QuestIcon;
    std::string QuestType;
    QB::BlueprintByRow<QuestRewardRecord> QuestRewardRecords;
    QB::BlueprintByRow<TaskRecord> Tasks;
};

struct AchievementRecord : QuestRecord {};

struct QuestContextRecord {
    std::string Id;
    std::string QuestContextType;
    std::string Data;
};

class MainQuestBlueprint : public QB::GenericBlueprintReaderByRow<std::string, QuestRecord> {};
class SideQuestBlueprint : public MainQuestBlueprint {};
class AchievementBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, AchievementRecord> {};
class QuestContextBlueprint
    : public QB::GenericBlueprintReaderByRow<std::string, QuestContextRecord> {};

}  // namespace QuestModule::Blueprints
