#pragma once
// TimeMarkService: calendar questions about the persisted marks, and live counters of the seconds
// since a mark.
//
// IsNewDay and GetDayDifference create a missing mark (now) and answer true and 0 for it;
// otherwise they compare local calendar dates (GetDayDifference is negative for a mark in the
// future). Remove and Reset drop the mark and the key's counter.
// GetOrCreateTimeSpan makes the key's counter (the seconds from an existing mark to now, 0 for a
// mark it had to create), waits one frame and answers it; later calls answer the same counter.
// Every frame (Tick) each counter adds the frame's scaled step and is notified once more, so its
// observers hear twice in a frame with a step and once at time scale 0. UpdateTimeMark sets an
// existing counter to the seconds from the given time to now. Counters are not persisted. Main
// thread only.
#include <memory>
#include <string>

#include "modules/TimeMarker/TimeMarkData.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/reactive/ReactiveProperty.h"

namespace TimeMarker {

class TimeMarkService : public Platform::ITickable {
public:
    using Counter = std::shared_ptr<Platform::ReactiveProperty<float>>;

    explicit TimeMarkService(std::shared_ptr<TimeMarkDataController> controller)
        : controller_(std::move(controller)) {}

    void AddTimeMark(const std::string& key, const DateTime& time);
    bool GetOrCreateTimeMark(const std::string& key, DateTime& time);
    void RemoveTimeMark(const std::string& key);
    void ResetTimeMark(const std::string& key) { RemoveTimeMark(key); }
    void UpdateTimeMark(const std::string& key, const DateTime& time);
    bool IsNewDay(const std::string& key);
    int GetDayDifference(const std::string& key);
    Platform::Task<Counter> GetOrCreateTimeSpan(std::string key);

    void Tick() override;

    Platform::OrderedMap<std::string, Counter> timeSpanDictionary;

private:
    std::shared_ptr<TimeMarkDataController> controller_;
};

// Seconds from `from` to now (both instants, so a change of UTC offset between them counts).
double SecondsSince(const DateTime& from);

}  // namespace TimeMarker
