/*
 * Turns play time into quest progress. Install puts one PlayTimer in the container and gives the
 * same object to RunPlayTimer, which on a new day resets the mark and the main quests, and then
 * passes the counter's seconds to OnTimerChange. OnTimerChange and TakeUncountedMinutes share
 * countedMinutes_, so a minute taken by one is not counted again by the other.
 */
#include "game/Scripts/Installer/TimeInstaller.h"

#include <cmath>

#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Signal/DailyQuestSignals.h"
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "modules/TimeMarker/TimeMarkService.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace Game::Scripts::Installer {

namespace {
// Zero, negative and NaN seconds give 0; 119.9 gives 1.
int WholeMinutes(float seconds) {
    return seconds > 0 ? static_cast<int>(std::floor(seconds / 60.0f)) : 0;
}

Platform::Task<> RunPlayTimer(std::shared_ptr<TimeMarker::TimeMarkService> timeMarks,
                              std::shared_ptr<QuestModule::QuestManager> quests,
                              std::shared_ptr<QuestModule::Blueprints::MainQuestBlueprint> table,
                              std::shared_ptr<PlayTimer> timer) {
    const std::string& key = Gameplay::GameConstants::GameTimer;
    // The old mark is reset before the span is asked for below, so counting does not start from a
    // stale mark.
    if (timeMarks->IsNewDay(key)) {
        timeMarks->ResetTimeMark(key);
        if (quests && table)
            for (const auto& [id, row] : *table)
                if (row) quests->ResetQuest(row->Id, "");
    }
    auto span = timeMarks->GetOrCreateTimeSpan(key);
    auto counter = co_await span;
    if (!counter) co_return;
    // Kept for the whole run: never disposed.
    counter->Subscribe([timer](const float& value) { timer->OnTimerChange(value); });
}
}  // namespace

void PlayTimer::OnTimerChange(float seconds) {
    const int minutes = WholeMinutes(seconds);
    // A counter that fell back, as after a reset, lowers the count so that later minutes count
    // again. With 2 counted, 250 seconds make 4 minutes and two rounds of signals.
    if (minutes < countedMinutes_) countedMinutes_ = minutes;
    while (countedMinutes_ < minutes) {
        ++countedMinutes_;
        signalBus_->Fire(QuestModule::Signals::TrackingQuestSignal("play_minutes", "", 1));
        signalBus_->Fire(Signal::OnQuestUpdateSignal{});
    }
}

// Marks minutes as counted without firing signals: with 2 counted, 250 seconds return 2, and a
// second call with 250 returns 0.
int PlayTimer::TakeUncountedMinutes(float seconds) {
    const int minutes = WholeMinutes(seconds);
    if (minutes < countedMinutes_) countedMinutes_ = minutes;
    const int uncounted = minutes - countedMinutes_;
    countedMinutes_ = minutes;
    return uncounted;
}

void TimeInstaller::Install(Platform::DiContainer& container) {
    auto bus = container.Resolve<Platform::SignalBus>();
    // Declared before the timer starts, since the timer fires OnQuestUpdateSignal.
    Platform::DeclareSignal<Signal::OnQuestUpdateSignal>(container);
    Platform::DeclareSignal<Signal::OnQuestRewardClaimSignal>(container);
    auto timer = std::make_shared<PlayTimer>(bus);
    container.Bind<PlayTimer>().FromInstance(timer);
    RunPlayTimer(container.Resolve<TimeMarker::TimeMarkService>(),
                 container.TryResolve<QuestModule::QuestManager>(),
                 container.TryResolve<QuestModule::Blueprints::MainQuestBlueprint>(), timer)
        .Forget();
}

}  // namespace Game::Scripts::Installer
