/*
 * Answers calendar questions from stored marks and keeps running counters of seconds. Marks live
 * in the controller's data and counters in timeSpanDictionary under the same keys, so removing a
 * key has to clear both. A counter takes its start value from the mark once, then grows by frame
 * steps until UpdateTimeMark sets it anew.
 */
#include "modules/TimeMarker/TimeMarkService.h"

#include <chrono>

#include "platform/async/Awaitables.h"
#include "platform/engine/Application.h"

namespace TimeMarker {

namespace {
using Tovarin::Scripts::Utilities::Extension::DateTimeExtensions;

// Drops the time of day, so 23:59 and 00:01 two minutes later count as one day apart.
std::chrono::sys_days CalendarDate(const DateTime& time) {
    return std::chrono::floor<std::chrono::days>(time.value);
}
}  // namespace

double SecondsSince(const DateTime& from) {
    const auto now = DateTimeExtensions::GetTimestamp(DateTime::Now()).UtcValue();
    const auto then = DateTimeExtensions::GetTimestamp(from).UtcValue();
    return std::chrono::duration<double>(now - then).count();
}

// Leaves a running counter for the key as it is, unlike UpdateTimeMark.
void TimeMarkService::AddTimeMark(const std::string& key, const DateTime& time) {
    controller_->AddTimeMark(key, time);
}

bool TimeMarkService::GetOrCreateTimeMark(const std::string& key, DateTime& time) {
    return controller_->GetOrCreateTimeMark(key, time);
}

void TimeMarkService::RemoveTimeMark(const std::string& key) {
    controller_->RemoveTimeMark(key);
    timeSpanDictionary.erase(key);
}

void TimeMarkService::UpdateTimeMark(const std::string& key, const DateTime& time) {
    controller_->UpdateTimeMark(key, time);
    auto it = timeSpanDictionary.find(key);
    if (it != timeSpanDictionary.end())
        it->second->SetValue(static_cast<float>(SecondsSince(time)));
}

bool TimeMarkService::IsNewDay(const std::string& key) {
    DateTime mark;
    if (!GetOrCreateTimeMark(key, mark)) return true;
    // The comparison is strict, so a mark dated today or later is not a new day.
    return CalendarDate(mark) < CalendarDate(DateTime::Now());
}

int TimeMarkService::GetDayDifference(const std::string& key) {
    DateTime mark;
    if (!GetOrCreateTimeMark(key, mark)) return 0;
    return static_cast<int>((CalendarDate(DateTime::Now()) - CalendarDate(mark)).count());
}

// The key is taken by value because it is used again after the wait, when a caller's string might
// be gone.
Platform::Task<TimeMarkService::Counter> TimeMarkService::GetOrCreateTimeSpan(std::string key) {
    if (timeSpanDictionary.find(key) == timeSpanDictionary.end()) {
        auto counter = std::make_shared<Platform::ReactiveProperty<float>>(0.0f);
        // Stored before the wait, so a second call in the same frame finds this counter instead of
        // making another.
        timeSpanDictionary.insert_or_assign(key, counter);
        DateTime mark;
        if (GetOrCreateTimeMark(key, mark))
            counter->SetValue(static_cast<float>(SecondsSince(mark)));
    }
    auto frame = Platform::DelayFrame(1);
    co_await frame;
    // Looked up afresh, since the key may have been removed, or removed and made again, during the
    // wait.
    auto it = timeSpanDictionary.find(key);
    // Removed during the frame: the counter made for this call, no longer advanced.
    if (it == timeSpanDictionary.end())
        co_return std::make_shared<Platform::ReactiveProperty<float>>(0.0f);
    co_return it->second;
}

void TimeMarkService::Tick() {
    auto* app = Platform::Application::Current();
    const float step = app ? static_cast<float>(app->DeltaTime()) : 0.0f;
    // A counter may be removed by an observer: walk a copy.
    const auto counters = timeSpanDictionary;
    // The copy shares the counters themselves: one removed by an observer during the loop still
    // gets this step, and one added waits for the next Tick.
    for (const auto& [key, counter] : counters) {
        counter->SetValue(counter->Value() + step);
        counter->SetValueAndForceNotify(counter->Value());
    }
}

}  // namespace TimeMarker
