/*
 * Ties the quest journal to the manager that works on it and describes its stored shape to the
 * registry. The record types nested inside the journal are registered ahead of it. The row
 * pointers on tasks and quests are absent from the field lists, which keeps table data out of the
 * saved file.
 */
#include "modules/QuestModule/Data/QuestJournal.h"

#include "modules/QuestModule/QuestManager.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace QuestModule::Data {

// Defined here so that the journal header need not include QuestManager.h.
Platform::TypeId QuestJournal::ControllerType() const {
    return Platform::TypeIdOf<QuestManager>();
}

// The stored JSON uses these names, in this order: never rename.
RP_REGISTRATION(Modules, QuestJournal) {
    const std::string ns = "QuestModule.Data.";
    registry.Add<RequirementProgress>("RequirementProgress", ns + "RequirementProgress")
        .Field("RequirementType", &RequirementProgress::RequirementType)
        .Field("RequirementId", &RequirementProgress::RequirementId)
        .Field("CurrentValue", &RequirementProgress::CurrentValue)
        .Field("RequiredValue", &RequirementProgress::RequiredValue);
    // A new field on a log type is not stored until it is listed here too.
    registry.Add<TaskLog>("TaskLog", ns + "TaskLog")
        .Field("Progress", &TaskLog::Progress)
        .Field("TaskStatus", &TaskLog::TaskStatus);
    registry.Add<QuestLog>("QuestLog", ns + "QuestLog")
        .Field("ProviderId", &QuestLog::ProviderId)
        .Field("QuestId", &QuestLog::QuestId)
        .Field("QuestProviderType", &QuestLog::QuestProviderType)
        .Field("QuestStatus", &QuestLog::QuestStatus)
        .Field("QuestType", &QuestLog::QuestType)
        .Field("TaskProgress", &QuestLog::TaskProgress);
    registry.Add<QuestJournal>("QuestJournal", ns + "QuestJournal")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>()
        .Field("Quests", &QuestJournal::Quests)
        .Field("TrackingCached", &QuestJournal::TrackingCached);
}

}  // namespace QuestModule::Data
