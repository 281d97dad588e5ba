#pragma once
// The quest module's enumerations (stored as numbers in the journal, parsed by name in tables).
//   QuestStatus        status of a quest and of each of its tasks; MeetNpc is never set here.
//   QuestProviderType  which provider owns a quest.
//   TrackingType       how a requirement is judged; rows hold it as text and only "Total" counts.
namespace Platform {
class Registry;
}

namespace QuestModule {

enum class QuestStatus {
    NotStarted = 0,
    InProgress = 1,
    MeetNpc = 2,
    Completed = 3,
    Failed = 4,
    Rewarded = 5
};
enum class QuestProviderType { Main = 0, Side = 1, Achievement = 2 };
enum class TrackingType { Total = 0, InQuest = 1 };

// Registered before the tables and the journal that use them.
void RegisterQuestEnums(Platform::Registry& registry);

}  // namespace QuestModule
