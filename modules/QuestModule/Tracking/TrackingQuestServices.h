#pragma once
// TrackingQuestServices: applies TrackingQuestSignal to the journal. Each signal first adds its
// value to the lifetime cache (type -> id and type -> ""), then, for every InProgress quest in
// journal order: raises the counters of its InProgress tasks that require the signal's type and
// judges each such requirement row (below 0 fails the task, reaching the target completes it;
// a "Total" row judges the cache instead of the counter), then starts the quest's first
// NotStarted task, then completes the quest when all its tasks are Completed.
//
// A row's empty-id counter is raised once per row of the type, so two rows of one type raise it
// twice; a task's later rows are still judged after it completed. Entries and tasks whose rows
// are not linked yet (a signal during start-up) are skipped: only the cache changes for them.
#include <memory>
#include <string>

#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace QuestModule {

class TrackingQuestServices : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    TrackingQuestServices(std::shared_ptr<QuestModule::QuestManager> questManager,
                          std::shared_ptr<Platform::SignalBus> signalBus,
                          std::shared_ptr<QuestProviderServices> questProviderServices);

    void Initialize() override;
    void Dispose() override;

    void OnTrackingQuest(const Signals::TrackingQuestSignal& signal);
    void UpdateTaskProgress(const std::string& requirementId, const std::string& requirementType,
                            int value);
    void CheckToAddTrackingCached(const std::string& requirementId,
                                  const std::string& requirementType, int value);
    // Gives and starts the main quest "quest_1" once the journal is there (not used by the game).
    Platform::Task<> OnFakeQuest();

private:
    std::shared_ptr<QuestModule::QuestManager> questManager_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<QuestProviderServices> questProviderServices_;
    Platform::SignalToken subscription_{};
    bool subscribed_ = false;
    Platform::CancellationSource lifetime_;
};

}  // namespace QuestModule
