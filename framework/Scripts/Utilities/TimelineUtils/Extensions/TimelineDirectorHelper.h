#pragma once
// TimelineDirectorHelper: sits beside a TimelinePlayer to drive it by hand and to call update
// callbacks every frame. Each frame, when its player exists: in Manual update mode the player's
// time advances by the frame time x TimeScale and is evaluated; then every OnUpdate callback gets
// the player's time. StartTime and EndTime are stored only (reaching EndTime stops nothing).
// Setting TimeScale more than 0.001 away from 1 switches the player to Manual update.
// Callbacks added through AddOnUpdate are remembered in RegisteredActions (by id, in order) so a
// range play can remove the ones it did not add itself. A callback may add or remove callbacks.
// Main thread only.
#include <functional>
#include <vector>

#include "platform/anim/TimelinePlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions {

class TimelineDirectorHelper : public Platform::Component {
public:
    using Callback = std::function<void(double)>;

    Platform::TimelinePlayer* TimelineDirector() const { return timelineDirector.Get(); }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value);
    double StartTime() const { return startTime; }
    void SetStartTime(double value) { startTime = value; }
    double EndTime() const { return endTime; }
    void SetEndTime(double value) { endTime = value; }

    int AddOnUpdate(Callback callback);
    void RemoveOnUpdate(int id);
    const std::vector<int>& RegisteredActions() const { return registeredActions; }

    Platform::Handle<Platform::TimelinePlayer> timelineDirector;
    Platform::Event<double> onUpdate;
    std::vector<int> registeredActions;
    float timeScale = 1;
    double startTime = 0;
    double endTime = 0;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions
