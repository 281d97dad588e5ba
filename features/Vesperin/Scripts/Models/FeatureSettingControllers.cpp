/*
 * Implements the controllers that change the settings, launch count and purchased packs, and links
 * each small record to its controller type. Changes go straight into the shared record or the
 * SoundSetting volumes. The four Register functions pass through one template, so these
 * controllers are all described to the registry in the same way.
 */
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"

#include <algorithm>

#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"

namespace Vesperin::Scripts::Models {

Platform::TypeId FeatureUserSettingData::ControllerType() const {
    return Platform::TypeIdOf<FeatureUserSettingDataControllerData>();
}
Platform::TypeId FeatureGameSessionData::ControllerType() const {
    return Platform::TypeIdOf<FeatureGameSessionControllerData>();
}
Platform::TypeId FeatureAdsData::ControllerType() const {
    return Platform::TypeIdOf<FeatureAdsControllerData>();
}
Platform::TypeId FeatureIAPOwnerPackData::ControllerType() const {
    return Platform::TypeIdOf<FeatureIAPOwnerPackControllerData>();
}

void FeatureUserSettingDataControllerData::SetSoundValue(float value) {
    // A request of 1.4 is set as 1, and -0.2 as 0, which IsSoundOn then reads as off.
    soundSetting_->SoundValue->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void FeatureUserSettingDataControllerData::SetMusicValue(float value) {
    soundSetting_->MusicValue->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void FeatureGameSessionControllerData::Initialize() {
    // The count goes up once per signal, not once per Initialize, so a second load signal in the
    // same run would add another launch. The handler captures a bare this, so the controller must
    // still exist whenever the signal fires.
    signalBus_->Subscribe<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>(
        [this] { ++gameSessionData->OpenTime; });
}

void FeatureIAPOwnerPackControllerData::AddPack(const std::string& packId) {
    // The check makes a repeated call for the same pack harmless: the list stays unchanged.
    if (!IsOwnerPack(packId)) ownerPackData->OwnedPacks.push_back(packId);
}

bool FeatureIAPOwnerPackControllerData::IsOwnerPack(const std::string& packId) const {
    const auto& packs = ownerPackData->OwnedPacks;
    return std::find(packs.begin(), packs.end(), packId) != packs.end();
}

namespace {
// D is deduced from the member pointer, so a caller names only the controller's field. That field
// is private, which is why each class calls this from its own static Register.
template <class C, class D>
void RegisterController(Platform::Registry& registry, const char* name, std::shared_ptr<D> C::*data,
                        const char* field) {
    // The std::string comes first so that + appends name; adding two character pointers would not
    // compile. The keyword template is needed on the next call because the type returned by Add
    // depends on C.
    registry.Add<C>(name, std::string("Vesperin.Scripts.Models.") + name)
        .template Interface<LocalData::IFeatureControllerData>()
        .Meta(Platform::BindingRecipe::Of<C>())
        .Field(field, data, Platform::FieldAccess::NonPublic)
        .NonSerialized();
}
}  // namespace

// The text must match the member's spelling by hand; the compiler does not compare the two.
void FeatureUserSettingDataControllerData::Register(Platform::Registry& registry) {
    RegisterController(registry, "FeatureUserSettingDataControllerData",
                       &FeatureUserSettingDataControllerData::userSettingData, "userSettingData");
}
void FeatureGameSessionControllerData::Register(Platform::Registry& registry) {
    RegisterController(registry, "FeatureGameSessionControllerData",
                       &FeatureGameSessionControllerData::gameSessionData, "gameSessionData");
}
void FeatureAdsControllerData::Register(Platform::Registry& registry) {
    RegisterController(registry, "FeatureAdsControllerData", &FeatureAdsControllerData::adsData,
                       "adsData");
}
void FeatureIAPOwnerPackControllerData::Register(Platform::Registry& registry) {
    RegisterController(registry, "FeatureIAPOwnerPackControllerData",
                       &FeatureIAPOwnerPackControllerData::ownerPackData, "ownerPackData");
}

}  // namespace Vesperin::Scripts::Models
