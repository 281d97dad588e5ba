#pragma once
// UserProperties: the typed, change-tracked user properties one hub owns.
//
// A property's key is the snake-case form of its name (DeviceLocale -> device_locale). Setting a
// value: an absent text does nothing; the same value as stored does nothing; otherwise the value
// is stored, put into ChangedProps (replacing an unsent change of the same key) and
// PropertyChanged is told the name before key conversion ("UserId"). The hub sends ChangedProps
// with the next tracked event and clears it.
//
// A typed getter of an absent key answers the type's default; of a key holding another type it
// logs "attempted to get {key} by wrong type {type}" on the engine console and answers the
// default. Setting Location to a new text also sets LocationPrev and tracks a LocationChange
// through the hub. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace Core::Analytics {

class UserProperties {
public:
    explicit UserProperties(IAnalyticServices* hub) : hub_(hub) {}

    // The indexer's setter: any property by name.
    bool Set(std::string_view name, EventValue value);
    bool Set(std::string_view name, const std::optional<std::string>& text) {
        if (!text) return false;
        return Set(name, EventValue(*text));
    }

    EventProperties& ChangedProps() { return changedProps_; }
    const EventProperties& Store() const { return store_; }
    Platform::Event<const std::string&>& PropertyChanged() { return propertyChanged_; }

#define RP_TEXT_PROPERTY(Name)                                \
    std::optional<std::string> Name() const {                 \
        return GetText(#Name);                                \
    }                                                         \
    bool Set##Name(const std::optional<std::string>& value) { \
        return Set(#Name, value);                             \
    }
#define RP_TYPED_PROPERTY(Name, Type)         \
    Type Name() const {                       \
        return Get<Type>(#Name);              \
    }                                         \
    bool Set##Name(Type value) {              \
        return Set(#Name, EventValue(value)); \
    }

    RP_TEXT_PROPERTY(UserId)
    RP_TEXT_PROPERTY(UserIdGamecenter)
    RP_TEXT_PROPERTY(UserIdGoogleplay)
    RP_TEXT_PROPERTY(UserIdFacebook)
    RP_TEXT_PROPERTY(UserCsLevel)
    RP_TEXT_PROPERTY(LocationPrev)
    RP_TEXT_PROPERTY(GameBundleId)
    RP_TEXT_PROPERTY(GameVersionName)
    RP_TEXT_PROPERTY(GameVersionCode)
    RP_TEXT_PROPERTY(GameEnvironment)
    RP_TEXT_PROPERTY(GameInstallMode)
    RP_TEXT_PROPERTY(GameName)
    RP_TEXT_PROPERTY(GameId)
    RP_TEXT_PROPERTY(PlatformName)
    RP_TEXT_PROPERTY(PlatformVersion)
    RP_TEXT_PROPERTY(DeviceLanguage)
    RP_TEXT_PROPERTY(DeviceLocale)
    RP_TEXT_PROPERTY(DeviceCountry)
    RP_TEXT_PROPERTY(DeviceModel)
    RP_TEXT_PROPERTY(DeviceMake)
    RP_TEXT_PROPERTY(DeviceFamily)
    RP_TEXT_PROPERTY(DeviceVendorId)
    RP_TEXT_PROPERTY(DeviceAdvertisingId)
    RP_TEXT_PROPERTY(DeviceAppHardwareId)
    RP_TEXT_PROPERTY(InstallId)
    RP_TEXT_PROPERTY(InstallDate)
    RP_TYPED_PROPERTY(UserTotalSpend, int)
    RP_TYPED_PROPERTY(UserTotalPurchases, int)
    RP_TYPED_PROPERTY(InstallAge, int)
    RP_TYPED_PROPERTY(ConsentAds, bool)
    RP_TYPED_PROPERTY(ConsentAge, bool)
    RP_TYPED_PROPERTY(GameIsTestflight, bool)
    RP_TYPED_PROPERTY(GameValidApp, bool)
    RP_TYPED_PROPERTY(DeviceIsTest, bool)
    RP_TYPED_PROPERTY(InstallTimestamp, double)
#undef RP_TEXT_PROPERTY
#undef RP_TYPED_PROPERTY

    std::optional<std::string> Location() const {
        return GetText("Location");
    }
    void SetLocation(const std::optional<std::string>& value);

private:
    std::optional<std::string> GetText(std::string_view name) const;
    template <class T>
    T Get(std::string_view name) const;
    const EventValue* Find(std::string_view name) const;

    IAnalyticServices* hub_;
    EventProperties store_;
    EventProperties changedProps_;
    Platform::Event<const std::string&> propertyChanged_;
};

}  // namespace Core::Analytics
