/*
 * Gives a timeline player a per-frame update: it advances the time itself in Manual mode, then
 * passes the current time to the registered callbacks. Range plays rely on those callbacks to
 * notice their end.
 */
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorHelper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Time.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions {

// Keeps a player that was assigned earlier and looks on its own object only when there is none.
void TimelineDirectorHelper::Awake() {
    if (!timelineDirector) timelineDirector = GetComponent<Platform::TimelinePlayer>();
}

// Going back to a scale of 1 stores the value but does not leave Manual mode.
void TimelineDirectorHelper::SetTimeScale(float value) {
    timeScale = value;
    if (std::abs(value - 1.0f) > 0.001f)
        if (auto* player = timelineDirector.Get())
            player->timeUpdateMode = Platform::DirectorUpdateMode::Manual;
}

int TimelineDirectorHelper::AddOnUpdate(Callback callback) {
    const int id = onUpdate.Add(std::move(callback));
    registeredActions.push_back(id);
    return id;
}

// Both lists must change together, or RegisteredActions would name callbacks that are gone.
void TimelineDirectorHelper::RemoveOnUpdate(int id) {
    onUpdate.Remove(id);
    std::erase(registeredActions, id);
}

void TimelineDirectorHelper::Update() {
    auto* player = timelineDirector.Get();
    if (!player) return;
    if (player->timeUpdateMode == Platform::DirectorUpdateMode::Manual) {
        player->SetTime(player->Time() + Platform::Time::DeltaTime() * timeScale);
        player->Evaluate();
    }
    // Called after the manual step, so callbacks see this frame's time: from 1.0, a 0.02 frame at
    // scale 2 reports 1.04.
    onUpdate.Invoke(player->Time());
}

RP_REGISTRATION(Foundation, TimelineDirectorHelper) {
    registry
        .Add<TimelineDirectorHelper>(
            "TimelineDirectorHelper",
            "Tovarin.Scripts.Utilities.TimelineUtils.Extensions.TimelineDirectorHelper")
        .Base<Platform::Component>()
        .Field("timeScale", &TimelineDirectorHelper::timeScale)
        .Field("startTime", &TimelineDirectorHelper::startTime)
        .Field("endTime", &TimelineDirectorHelper::endTime);
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions
