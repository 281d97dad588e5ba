/*
 * Turns each tracking signal into progress on running quests. The signal handler passes the values
 * on to UpdateTaskProgress, which adds to the manager's cache first and then walks the journal,
 * changing counters, task statuses and quest statuses in place. The cache must come first because
 * "Total" rows are judged against it in the same pass. Initialize connects the handler to the bus,
 * and Dispose must run before the object goes away.
 */
#include "modules/QuestModule/Tracking/TrackingQuestServices.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/core/Console.h"

namespace QuestModule {

namespace {
// The task's counter of (type, id), appended with the row's target when missing.
Data::RequirementProgress& CounterOf(Data::TaskLog& task, const std::string& type,
                                     const std::string& id, int requiredValue) {
    // An existing counter keeps the target it was created with; requiredValue matters only when a
    // new one is appended.
    for (const auto& progress : task.Progress) {
        if (progress->RequirementType == type && progress->RequirementId == id) return *progress;
    }
    auto progress = std::make_shared<Data::RequirementProgress>();
    progress->RequirementType = type;
    progress->RequirementId = id;
    progress->CurrentValue = 0;
    progress->RequiredValue = requiredValue;
    task.Progress.push_back(progress);
    return *progress;
}
}  // namespace

TrackingQuestServices::TrackingQuestServices(
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<QuestProviderServices> questProviderServices)
    : questManager_(std::move(questManager)),
      signalBus_(std::move(signalBus)),
      questProviderServices_(std::move(questProviderServices)) {}

void TrackingQuestServices::Initialize() {
    // The handler captures a raw this, so the subscription must end before this object is
    // destroyed. Only the latest token is kept, so a second Initialize without a Dispose would
    // leave the first subscription with no way to remove it.
    subscription_ = signalBus_->Subscribe<Signals::TrackingQuestSignal>(
        [this](const Signals::TrackingQuestSignal& signal) { OnTrackingQuest(signal); });
    subscribed_ = true;
}

// Cancelling ends a wait still pending in OnFakeQuest. The subscribed_ flag lets Dispose run
// before Initialize, or twice, without handing the bus an unused or stale token.
void TrackingQuestServices::Dispose() {
    lifetime_.Cancel();
    if (subscribed_) signalBus_->TryUnsubscribe(subscription_);
    subscribed_ = false;
}

void TrackingQuestServices::OnTrackingQuest(const Signals::TrackingQuestSignal& signal) {
    // The signal lists the type first but this call takes the id first. Both are strings, so the
    // compiler would not notice a swap.
    UpdateTaskProgress(signal.RequirementId, signal.RequirementType, signal.RequirementValue);
}

void TrackingQuestServices::CheckToAddTrackingCached(const std::string& requirementId,
                                                     const std::string& requirementType,
                                                     int value) {
    auto& byId = questManager_->TrackingCached()[requirementType];
    // An empty id is left to the next line, otherwise the value would be added twice to the ""
    // total. A signal for "orc" with 2 adds 2 to both "orc" and ""; one with no id adds 2 to ""
    // only.
    if (!requirementId.empty()) byId[requirementId] += value;
    byId[""] += value;
}

void TrackingQuestServices::UpdateTaskProgress(const std::string& requirementId,
                                               const std::string& requirementType, int value) {
    CheckToAddTrackingCached(requirementId, requirementType, value);
    auto& cache = questManager_->TrackingCached();
    for (const auto& [questId, quest] : questManager_->QuestJournal().Quests) {
        if (!quest || quest->QuestStatus != QuestStatus::InProgress) continue;
        if (!quest->QuestRecord) continue;  // not linked yet: nothing to judge by
        for (const auto& task : quest->TaskProgress) {
            if (task->TaskStatus != QuestStatus::InProgress || !task->TaskRecord) continue;
            for (const auto& row : task->TaskRecord->RequirementRecords) {
                if (row->RequirementType != requirementType) continue;
                // Pointers into Progress stay valid: its elements are shared_ptrs.
                std::vector<Data::RequirementProgress*> counters;
                // The row's own counter is always the last one pushed: the empty-id counter for a
                // row without an id, otherwise the one for its id. The judging below relies on
                // this order through counters.back().
                counters.push_back(&CounterOf(*task, requirementType, "", row->RequirementValue));
                if (!row->RequirementId.empty()) {
                    counters.push_back(&CounterOf(*task, requirementType, row->RequirementId,
                                                  row->RequirementValue));
                }
                // Take a row for "orc" with target 5. A signal for "orc" with 2 brings both
                // counters to 2; a signal for "wolf" with 3 then brings the empty-id counter to 5
                // and leaves "orc" at 2, so the row is not reached.
                for (auto* counter : counters) {
                    if (counter->RequirementId.empty() || counter->RequirementId == requirementId) {
                        counter->CurrentValue += value;
                    }
                }
                Data::RequirementProgress& own = *counters.back();
                if (own.CurrentValue < 0) {
                    task->TaskStatus = QuestStatus::Failed;
                    continue;
                }
                bool reached;
                if (row->TrackingType == "Total") {
                    auto& byId = cache[requirementType];
                    auto it = byId.find(row->RequirementId);
                    // The cache may have no entry for this row's id when the signal carried
                    // another id. The entry then starts from the task's own counter, so a counter
                    // at 3 gives a total of 3 and a later signal of 2 makes it 5.
                    if (it == byId.end())
                        it = byId.emplace(row->RequirementId, own.CurrentValue).first;
                    reached = it->second >= own.RequiredValue;
                } else {
                    reached = own.CurrentValue >= own.RequiredValue;
                }
                if (reached) task->TaskStatus = QuestStatus::Completed;
            }
        }
        // This runs after the task loop, so the task started here does not count the signal that
        // started it. At most one task per quest starts with each signal, whether or not an
        // earlier task has just completed.
        auto next = std::find_if(
            quest->TaskProgress.begin(), quest->TaskProgress.end(),
            [](const auto& task) { return task->TaskStatus == QuestStatus::NotStarted; });
        if (next != quest->TaskProgress.end()) (*next)->TaskStatus = QuestStatus::InProgress;
        // all_of is true for an empty list, so the empty check keeps a quest without tasks from
        // completing at once. A single Failed task also keeps the quest from completing.
        const bool allCompleted = !quest->TaskProgress.empty() &&
                                  std::all_of(quest->TaskProgress.begin(),
                                              quest->TaskProgress.end(), [](const auto& task) {
                                                  return task->TaskStatus == QuestStatus::Completed;
                                              });
        if (allCompleted) {
            quest->QuestStatus = QuestStatus::Completed;
            Platform::Console::Log("Done Quest " + quest->QuestId);
        }
    }
}

Platform::Task<> TrackingQuestServices::OnFakeQuest() {
    auto manager = questManager_;
    // The predicate holds its own copy of the manager pointer, so it does not depend on this
    // object while waiting.
    std::function<bool()> ready = [manager] { return manager != nullptr; };
    co_await Platform::WaitUntil(ready, lifetime_.Token());
    Platform::Console::Log("Fake quest Here");
    // Returns early when the quest is already among the main quests, so that it is not given a
    // second time.
    for (const auto& quest : questManager_->GetAllQuestsType(QuestProviderType::Main)) {
        if (quest->QuestId == "quest_1") co_return;
    }
    questProviderServices_->GiveQuestToUser("quest_1", "", QuestProviderType::Main);
    questProviderServices_->StartQuest(QuestProviderType::Main, "quest_1", "");
}

}  // namespace QuestModule
