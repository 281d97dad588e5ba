#pragma once
// QuestJournal: every quest given to the player (key "LD-QuestJournal"), changed by QuestManager
// and TrackingQuestServices.
//   Quests          quest id -> its entry, in the order the quests were first given (one entry
//                   per quest id whatever its provider)
//   TrackingCached  requirement type -> requirement id -> sum of every value ever tracked; the id
//                   "" sums all ids of the type. Never cleared.
// An entry's TaskProgress[i] belongs to Tasks[i] of its row. The rows (QuestRecord, TaskRecord)
// are not stored: after a load they are empty until the quest's provider re-links them, and
// everything that reads a row skips an entry or task without one.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"
#include "modules/QuestModule/QuestEnums.h"
#include "platform/core/OrderedMap.h"

namespace QuestModule::Data {

struct RequirementProgress {
    std::string RequirementType;
    std::string RequirementId;  // "" for any id
    int CurrentValue = 0;
    int RequiredValue = 0;
};

struct TaskLog {
    std::vector<std::shared_ptr<RequirementProgress>> Progress;
    QuestStatus TaskStatus = QuestStatus::NotStarted;
    std::shared_ptr<Blueprints::TaskRecord> TaskRecord;  // not stored
};

struct QuestLog {
    std::string ProviderId;
    std::string QuestId;
    QuestModule::QuestProviderType QuestProviderType = QuestModule::QuestProviderType::Main;
    QuestModule::QuestStatus QuestStatus = QuestModule::QuestStatus::NotStarted;
    std::string QuestType;
    std::vector<std::shared_ptr<TaskLog>> TaskProgress;
    std::shared_ptr<Blueprints::QuestRecord> QuestRecord;  // not stored
};

class QuestJournal : public Tovarin::Scripts::Interfaces::ILocalData,
                     public Vesperin::Scripts::LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    Platform::OrderedMap<std::string, std::shared_ptr<QuestLog>> Quests;
    Platform::OrderedMap<std::string, Platform::OrderedMap<std::string, int>> TrackingCached;
};

}  // namespace QuestModule::Data
