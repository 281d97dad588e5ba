#pragma once
// SoundSetting: the persisted sound settings (key "LD-SoundSetting"). Every member is an
// observable value, held through a shared pointer so that a field copy (ReflectionUtils::
// CopyTo) shares the very property its subscribers listen to. The stored JSON holds each
// member's current value; loading restores it into a new property. Init() keeps the defaults.
// The audio service follows MusicValue and SoundValue; the other members serve the settings
// screen.
#include <memory>

#include "framework/Scripts/Models/ILocalData.h"
#include "platform/reactive/ReactiveProperty.h"

namespace Tovarin::Scripts::Models {

class SoundSetting : public Interfaces::ILocalData {
public:
    template <class T>
    using Property = std::shared_ptr<Platform::ReactiveProperty<T>>;

    Property<bool> MasterVolume = std::make_shared<Platform::ReactiveProperty<bool>>(true);
    Property<bool> MuteMusic = std::make_shared<Platform::ReactiveProperty<bool>>(false);
    Property<bool> MuteSound = std::make_shared<Platform::ReactiveProperty<bool>>(false);
    Property<float> MusicValue = std::make_shared<Platform::ReactiveProperty<float>>(1.0f);
    Property<float> SoundValue = std::make_shared<Platform::ReactiveProperty<float>>(1.0f);

    void Init() override {}
};

}  // namespace Tovarin::Scripts::Models
