/*
 * Gives the registry the text name of each quest enum value, so that table text can be matched to
 * it.
 */
#include "modules/QuestModule/QuestEnums.h"

#include "platform/core/Registry.h"

namespace QuestModule {

void RegisterQuestEnums(Platform::Registry& registry) {
    // These names are data: changing one breaks tables that spell the old name, while stored
    // journals depend on the numbers in the header instead.
    registry.AddEnum<QuestStatus>("QuestStatus", "QuestModule.QuestStatus")
        .Value("NotStarted", QuestStatus::NotStarted)
        .Value("InProgress", QuestStatus::InProgress)
        .Value("MeetNpc", QuestStatus::MeetNpc)
        .Value("Completed", QuestStatus::Completed)
        .Value("Failed", QuestStatus::Failed)
        .Value("Rewarded", QuestStatus::Rewarded);
    registry.AddEnum<QuestProviderType>("QuestProviderType", "QuestModule.QuestProviderType")
        .Value("Main", QuestProviderType::Main)
        .Value("Side", QuestProviderType::Side)
        .Value("Achievement", QuestProviderType::Achievement);
    registry.AddEnum<TrackingType>("TrackingType", "QuestModule.TrackingType")
        .Value("Total", TrackingType::Total)
        .Value("InQuest", TrackingType::InQuest);
}

}  // namespace QuestModule
