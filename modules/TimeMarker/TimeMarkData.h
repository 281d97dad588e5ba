#pragma once
// TimeMarkData: named date-time marks, persisted as "LD-TimeMarkData" (TimeMarks: key -> local
// date-time). TimeMarkDataController is the only one that changes them; every mark it makes is
// the device's local date and time now (DeviceClock, so tests fake it).
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Inject.h"

namespace TimeMarker {

using DateTime = Tovarin::Scripts::Utilities::Extension::DateTime;

class TimeMarkData : public Tovarin::Scripts::Interfaces::ILocalData,
                     public Vesperin::Scripts::LocalData::IFeatureLocalData {
public:
    void Init() override { TimeMarks.clear(); }
    Platform::TypeId ControllerType() const override;

    Platform::OrderedMap<std::string, DateTime> TimeMarks;
};

class TimeMarkDataController : public Vesperin::Scripts::LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<TimeMarkData>;
    explicit TimeMarkDataController(std::shared_ptr<TimeMarkData> data) : data(std::move(data)) {}

    void AddTimeMark(const std::string& key, const DateTime& time);
    // The mark (true), or a new one at the local time now (false).
    bool GetOrCreateTimeMark(const std::string& key, DateTime& time);
    void RemoveTimeMark(const std::string& key);
    // Replaces an existing mark only.
    void UpdateTimeMark(const std::string& key, const DateTime& time);

    std::shared_ptr<TimeMarkData> data;
};

}  // namespace TimeMarker
