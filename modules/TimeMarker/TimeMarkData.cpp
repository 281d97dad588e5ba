/*
 * Reads and writes date-times by key in the map of a shared data object. The methods differ in how
 * they treat a key: AddTimeMark writes whether or not it exists, GetOrCreateTimeMark writes only
 * when it is missing, and UpdateTimeMark only when it is present. Nothing here compares or
 * measures times; that is left to the service that calls the controller.
 */
#include "modules/TimeMarker/TimeMarkData.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace TimeMarker {

Platform::TypeId TimeMarkData::ControllerType() const {
    return Platform::TypeIdOf<TimeMarkDataController>();
}

void TimeMarkDataController::AddTimeMark(const std::string& key, const DateTime& time) {
    data->TimeMarks.insert_or_assign(key, time);
}

// The time argument is purely an output and is overwritten on both paths. A false answer means the
// mark was just made, not that the call failed.
bool TimeMarkDataController::GetOrCreateTimeMark(const std::string& key, DateTime& time) {
    auto it = data->TimeMarks.find(key);
    if (it != data->TimeMarks.end()) {
        time = it->second;
        return true;
    }
    // The clock is read once, so the caller gets exactly the value that is stored.
    time = DateTime::Now();
    data->TimeMarks.insert_or_assign(key, time);
    return false;
}

void TimeMarkDataController::RemoveTimeMark(const std::string& key) {
    data->TimeMarks.erase(key);
}

void TimeMarkDataController::UpdateTimeMark(const std::string& key, const DateTime& time) {
    auto it = data->TimeMarks.find(key);
    if (it != data->TimeMarks.end()) data->TimeMarks.insert_or_assign(key, time);
}

// The stored JSON uses these names: never rename.
RP_REGISTRATION(Modules, TimeMarkData) {
    registry.Add<TimeMarkData>("TimeMarkData", "TimeMarker.TimeMarkData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>()
        .Field("TimeMarks", &TimeMarkData::TimeMarks);
    registry
        .Add<TimeMarkDataController>("TimeMarkDataController", "TimeMarker.TimeMarkDataController")
        .Interface<Vesperin::Scripts::LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<TimeMarkDataController>())
        .Field("data", &TimeMarkDataController::data)
        .NonSerialized();
}

}  // namespace TimeMarker
