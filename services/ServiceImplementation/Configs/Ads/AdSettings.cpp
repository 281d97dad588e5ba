/*
 * Fills the ad configuration from two sources: remote values and a JSON settings asset.
 * AdServicesConfig copies the remote values into its fields at Initialize and again on each
 * fetch-succeeded signal, while MiscConfig records that such a signal came; both hold a
 * subscription that lasts until Dispose. ThirdPartiesConfig starts from default fields and
 * overlays the JSON members through FieldReader, which picks a Read overload by the field's type.
 * A member of the wrong kind throws with its path, and LoadResource turns such an error into a log
 * line and a config of defaults.
 */
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

#include <utility>

#include "platform/content/Resources.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::Configs::Ads {

using FireBaseRemoteConfig::RemoteConfigFetchedSucceededSignal;
using FireBaseRemoteConfig::RemoteConfigHelpers;

AdServicesConfig::AdServicesConfig(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
    std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting> setting)
    : signalBus_(std::move(signalBus)),
      remoteConfig_(std::move(remoteConfig)),
      setting_(std::move(setting)) {}

// Reads the values once straight away, so the fields are filled before a signal arrives. The
// handler captures this, so Dispose has to run before the object goes away while the bus lives on.
// Call it once per Dispose: token_ holds a single subscription, and a second call would replace
// it.
void AdServicesConfig::Initialize() {
    token_ = signalBus_->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [this](const RemoteConfigFetchedSucceededSignal&) { FetchRemoteConfig(); });
    FetchRemoteConfig();
}

// Clearing the token makes a second call do nothing.
void AdServicesConfig::Dispose() {
    if (token_) signalBus_->TryUnsubscribe(*token_);
    token_.reset();
}

// Splits at each comma without trimming and keeps empty pieces: "a,,b" gives "a", "" and "b", and
// an empty text gives a list of one empty piece, not an empty list.
std::vector<std::string> AdServicesConfig::SplitList(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // When no comma is left, comma is npos and the length npos - start runs past the end,
        // which substr cuts to the rest of the text. For "a,b" the first round takes 1 character
        // at 0; the second starts at 2 and takes "b".
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}

// Overwrites the fields listed here on each call, so a value set by other code lasts only until
// the next fetch signal. remoteConfig_ and setting_ are dereferenced at once, so neither may be
// null.
void AdServicesConfig::FetchRemoteConfig() {
    auto& r = *remoteConfig_;
    const auto& s = *setting_;
    auto b = [&](const char* key) { return RemoteConfigHelpers::GetBoolRemoteValue(r, s, key); };
    auto i = [&](const char* key) { return RemoteConfigHelpers::GetIntRemoteValue(r, s, key); };
    auto l = [&](const char* key) {
        return SplitList(RemoteConfigHelpers::GetStringRemoteValue(r, s, key));
    };
    EnableBannerAd = b("enable_banner_ad");
    EnableInterstitialAd = b("enable_interstitial_ad");
    EnableMRECAd = b("enable_mrec_ad");
    EnableAOAAd = b("enable_aoa_ad");
    EnableRewardedAd = b("enable_rewarded_ad");
    EnableRewardedInterstitialAd = b("enable_rewarded_interstitial_ad");
    EnableNativeAd = b("enable_native_ad");
    EnableCollapsibleBanner = b("enable_collapsible_banner");
    IntervalLoadAds = i("interval_load_ads");
    MinPauseSecondToShowAoaAd = i("min_pause_second_to_show_aoa_ad");
    AOAStartSession = i("aoa_start_session");
    UseAoaAdmob = b("use_aoa_admob");
    InterstitialAdInterval = i("interstitial_ad_interval");
    InterstitialAdStartLevel = i("interstitial_ad_start_level");
    InterstitialAdActivePlacements = l("interstitial_ad_active_placements");
    DelayFirstInterstitialAdInterval = i("delay_first_inters_ad_interval");
    DelayFirstInterNewSession = i("delay_first_inters_new_session");
    ResetInterAdIntervalAfterRewardAd = b("reset_inter_ad_interval_after_reward_ad");
    // The lookup goes by the key text, so its spelling is part of the contract with the stored
    // values; changing it here alone would ask for a different key. The same holds for
    // "colapsible_banner_ad_interval" below.
    RewardedAdFreePlacements = l("Rewared_ad_free_placements");
    CollapsibleBannerADInterval = i("colapsible_banner_ad_interval");
    EnableCollapsibleBannerFallback = b("enable_collapsible_banner_fallback");
    CollapsibleBannerAutoRefreshEnabled = b("collapsible_banner_auto_refresh_enabled");
    CollapsibleBannerExpandOnRefreshEnabled = b("collapsible_banner_expand_on_refresh_enabled");
}

MiscConfig::MiscConfig(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig>,
                       std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting>)
    : signalBus_(std::move(signalBus)) {}

// Unlike AdServicesConfig it reads nothing at the start. Neither Dispose nor a later signal sets
// the flag back, so it stays true after the first success.
void MiscConfig::Initialize() {
    token_ = signalBus_->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [this](const RemoteConfigFetchedSucceededSignal&) { IsFetchSucceeded = true; });
}

void MiscConfig::Dispose() {
    if (token_) signalBus_->TryUnsubscribe(*token_);
    token_.reset();
}

}  // namespace ServiceImplementation::Configs::Ads

// ---- The settings asset's JSON form ----

namespace ServiceImplementation::Configs::Ads {

namespace {

using Core::AdsServices::AdViewPosition;
using Core::AdsServices::BannerAdsPosition;

// Reads the members of one JSON object into fields; a member of the wrong kind throws
// FormatError with its path. Absent members keep the field's value.
class FieldReader {
public:
    // Keeps a reference to the object, not a copy, so the JSON must outlive the reader. The path
    // is the prefix for error messages.
    FieldReader(const Platform::Json& object, std::string path)
        : object_(object), path_(std::move(path)) {}

    // The field's type selects the Read overload, so a new kind of field needs a new overload and
    // no change here. A null member is treated like an absent one.
    template <class T>
    void operator()(const char* key, T& field) const {
        const Platform::Json* member = Platform::JsonFind(object_, key);
        if (member && !member->is_null()) Read(*member, path_ + "." + key, field);
    }

    static void Read(const Platform::Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) Fail(path, "a bool");
        out = j.get<bool>();
    }
    static void Read(const Platform::Json& j, const std::string& path, float& out) {
        if (!j.is_number()) Fail(path, "a number");
        out = j.get<float>();
    }
    // Stricter than the float overload, which takes whole numbers too: here 30 passes, while 30.0
    // is stored as a floating-point number and is refused.
    static void Read(const Platform::Json& j, const std::string& path, int& out) {
        if (!j.is_number_integer()) Fail(path, "an integer");
        out = j.get<int>();
    }
    static void Read(const Platform::Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) Fail(path, "a text");
        out = j.get<std::string>();
    }
    // An id is one text for both platforms, or {"mIosId": .., "mAndroidId": ..}.
    static void Read(const Platform::Json& j, const std::string& path, AdId& out) {
        if (j.is_string()) {
            out = AdId(j.get<std::string>(), j.get<std::string>());
            return;
        }
        if (!j.is_object()) Fail(path, "an ad id (a text or an object)");
        // Either id may be left out; its text in out then stays as it was, which for a fresh list
        // or map item is the default.
        FieldReader r(j, path);
        r("mIosId", out.mIosId);
        r("mAndroidId", out.mAndroidId);
    }
    static void Read(const Platform::Json& j, const std::string& path, CustomCappingTime& out) {
        if (!j.is_object()) Fail(path, "an object");
        FieldReader r(j, path);
        r("IosCapping", out.IosCapping);
        r("AndroidCapping", out.AndroidCapping);
    }
    static void Read(const Platform::Json& j, const std::string& path,
                     std::vector<std::string>& out) {
        if (!j.is_array()) Fail(path, "a list");
        // The list in the JSON replaces the field's default list instead of adding to it. Items
        // are read by direct Read calls, so a null item is an error, although a null member is
        // skipped.
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string item;
            Read(j[i], path + "[" + std::to_string(i) + "]", item);
            out.push_back(std::move(item));
        }
    }
    static void Read(const Platform::Json& j, const std::string& path, std::vector<AdId>& out) {
        if (!j.is_array()) Fail(path, "a list");
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            AdId item;
            // The index becomes part of the path, so a bad second item of x is reported as x[1].
            Read(j[i], path + "[" + std::to_string(i) + "]", item);
            out.push_back(std::move(item));
        }
    }
    // Reads a map keyed by text, with the overload for its values chosen by V. out[key] creates
    // the entry before its value is read, so a throw leaves the map partly filled; FromJson lets
    // the exception pass and its half-built config is dropped.
    template <class V>
    static void Read(const Platform::Json& j, const std::string& path,
                     Platform::OrderedMap<std::string, V>& out) {
        if (!j.is_object()) Fail(path, "an object");
        out.clear();
        for (const auto& [key, value] : j.items()) Read(value, path + "." + key, out[key]);
    }
    static void Read(const Platform::Json& j, const std::string& path,
                     Dictionary_AdViewPosition_AdId& out) {
        if (!j.is_object()) Fail(path, "an object");
        out.clear();
        // Keys are matched by name alone: a key such as "4" is refused, although Named accepts
        // numbers for enumeration values.
        for (const auto& [key, value] : j.items()) {
            AdViewPosition position;
            if (!ViewPosition(key, position)) Fail(path + "." + key, "an ad view position");
            Read(value, path + "." + key, out[position]);
        }
    }
    static void Read(const Platform::Json& j, const std::string& path, BannerAdsPosition& out) {
        // The index in this list is cast to the enumeration, so the names must stay in the order
        // of its members, counted from 0, and the 6 passed on must equal the list's length.
        // "BottomLeft" gives 4.
        static const char* names[] = {"Top",      "Bottom",     "TopLeft",
                                      "TopRight", "BottomLeft", "BottomRight"};
        out = static_cast<BannerAdsPosition>(Named(j, path, names, 6, "a banner position"));
    }
    static void Read(const Platform::Json& j, const std::string& path, BannerLoadStrategy& out) {
        // With three names, the number 2 and the text "Manually" give the same member, and 3 is
        // refused.
        static const char* names[] = {"Instantiate", "AfterLoading", "Manually"};
        out = static_cast<BannerLoadStrategy>(Named(j, path, names, 3, "a banner load strategy"));
    }

private:
    // Being noreturn lets Named end in a call to it without a return value. Path "x.y" with "a
    // bool" gives the message "x.y is not a bool".
    [[noreturn]] static void Fail(const std::string& path, const char* expected) {
        throw Platform::FormatError(path + " is not " + expected);
    }
    // An enumeration member by name or by number.
    static int Named(const Platform::Json& j, const std::string& path, const char* const* names,
                     int count, const char* what) {
        // A number out of range does not return here and falls through to Fail, so the casts in
        // the callers receive 0 to count - 1. Names are compared exactly, case included.
        if (j.is_number_integer()) {
            const int value = j.get<int>();
            if (value >= 0 && value < count) return value;
        } else if (j.is_string()) {
            for (int i = 0; i < count; ++i)
                if (j.get<std::string>() == names[i]) return i;
        }
        Fail(path, what);
    }
    // Answers false instead of throwing, so the caller can report the full path of the key; out is
    // left untouched then. The order of the names matters as in the lists above, since the index
    // is cast: "Centered" gives 4.
    static bool ViewPosition(const std::string& name, AdViewPosition& out) {
        static const char* names[] = {"TopLeft",    "TopCenter",    "TopRight",
                                      "CenterLeft", "Centered",     "CenterRight",
                                      "BottomLeft", "BottomCenter", "BottomRight"};
        for (int i = 0; i < 9; ++i)
            if (name == names[i]) {
                out = static_cast<AdViewPosition>(i);
                return true;
            }
        return false;
    }

    const Platform::Json& object_;
    std::string path_;
};

// Fills the custom id maps that both networks hold through their shared base type. The caller's
// reader is passed in, so an error names that network's path.
void ReadNetworkMaps(const FieldReader& r, StoredAdNetworkSettings& s) {
    r("mCustomBannerAdIds", s.mCustomBannerAdIds);
    r("mCustomInterstitialAdIds", s.mCustomInterstitialAdIds);
    r("mCustomRewardedAdIds", s.mCustomRewardedAdIds);
}

// The object check comes before the reader is made, so a null or a list in this place is an error,
// unlike a null for a single field, which FieldReader skips.
void ReadAdMob(const Platform::Json& j, const std::string& path, AdMobSettings& s) {
    if (!j.is_object()) throw Platform::FormatError(path + " is not an object");
    FieldReader r(j, path);
    r("mAndroidAppId", s.mAndroidAppId);
    r("mIOSAppId", s.mIOSAppId);
    r("mOptimizeInitialization", s.mOptimizeInitialization);
    r("mOptimizeAdLoading", s.mOptimizeAdLoading);
    r("mDisableAndroidXPackaging", s.mDisableAndroidXPackaging);
    r("mValidateDependencies", s.mValidateDependencies);
    r("mUserTrackingUsageDescription", s.mUserTrackingUsageDescription);
    r("mEnableTestMode", s.mEnableTestMode);
    r("mDefaultBannerAdId", s.mDefaultBannerAdId);
    r("mCollapsibleBannerAdId", s.mCollapsibleBannerAdId);
    r("mDefaultInterstitialAdId", s.mDefaultInterstitialAdId);
    r("mDefaultRewardedAdId", s.mDefaultRewardedAdId);
    r("mDefaultRewardedInterstitialAdId", s.mDefaultRewardedInterstitialAdId);
    r("mAoaAdId", s.mAoaAdId);
    r("mNativeAdIds", s.mNativeAdIds);
    r("mMRECAdIds", s.mMRECAdIds);
    ReadNetworkMaps(r, s);
    r("mCustomInterstitialCappingTime", s.mCustomInterstitialCappingTime);
    r("mCustomRewardedInterstitialAdIds", s.mCustomRewardedInterstitialAdIds);
    r("mIsAdaptiveBannerEnabled", s.mIsAdaptiveBannerEnabled);
}

void ReadAppLovin(const Platform::Json& j, const std::string& path, AppLovinSettings& s) {
    if (!j.is_object()) throw Platform::FormatError(path + " is not an object");
    FieldReader r(j, path);
    r("EnableMAXAdReview", s.EnableMAXAdReview);
    r("mEnableAPS", s.mEnableAPS);
    r("isAdaptiveBanner", s.isAdaptiveBanner);
    r("mCreatveiDebugger", s.mCreatveiDebugger);
    r("mMediationDebugger", s.mMediationDebugger);
    r("mSDKKey", s.mSDKKey);
    r("mDefaultBannerAdId", s.mDefaultBannerAdId);
    r("mDefaultInterstitialAdId", s.mDefaultInterstitialAdId);
    r("mDefaultRewardedAdId", s.mDefaultRewardedAdId);
    r("mAOAAdId", s.mAOAAdId);
    r("mMRECAdIds", s.mMRECAdIds);
    ReadNetworkMaps(r, s);
    // This nested block has no Read overload, so it gets its own reader with a longer path. When
    // the block is absent its defaults stay.
    if (const auto* amazon = Platform::JsonFind(j, "amazonApplovinSetting")) {
        if (!amazon->is_object())
            throw Platform::FormatError(path + ".amazonApplovinSetting is not an object");
        FieldReader a(*amazon, path + ".amazonApplovinSetting");
        auto& m = s.amazonApplovinSetting;
        a("enableTesting", m.enableTesting);
        a("enableLogging", m.enableLogging);
        a("useGeoLocation", m.useGeoLocation);
        a("appId", m.appId);
        a("amazonBannerAdId", m.amazonBannerAdId);
        a("amazonMRecAdId", m.amazonMRecAdId);
        a("amazonInterstitialAdId", m.amazonInterstitialAdId);
        a("amazonRewardedAdId", m.amazonRewardedAdId);
    }
}

}  // namespace

// Errors are not caught here and reach the caller; LoadResource is the entry that replaces them
// with defaults.
std::shared_ptr<ThirdPartiesConfig> ThirdPartiesConfig::FromJsonText(const std::string& text) {
    return FromJson(Platform::ParseJson(text, ResourcePath));
}

// Returns a fully read config or throws, so the caller does not see a partly read one. Members are
// looked up by the names listed here; other names in the JSON are ignored, so a misspelt one
// leaves the default in place without a message.
std::shared_ptr<ThirdPartiesConfig> ThirdPartiesConfig::FromJson(const Platform::Json& json) {
    auto config = std::make_shared<ThirdPartiesConfig>();
    const Platform::Json* settings = Platform::JsonFind(json, "mAdvertisingSettings");
    // A missing section is not an error: the config goes back with all its defaults.
    if (!settings) return config;
    const std::string path = "mAdvertisingSettings";
    if (!settings->is_object()) throw Platform::FormatError(path + " is not an object");
    FieldReader r(*settings, path);
    auto& s = config->mAdvertisingSettings;
    r("autoRequestATT", s.autoRequestATT);
    r("customAtt", s.customAtt);
    r("attScenePath", s.attScenePath);
    r("mBannerPosition", s.mBannerPosition);
    r("enableInterCappingTimeFocus", s.enableInterCappingTimeFocus);
    r("mAOAThreshHold", s.mAOAThreshHold);
    r("enableBreakAds", s.enableBreakAds);
    r("bannerLoadStrategy", s.bannerLoadStrategy);
    r("CustomInterstitialCappingTime", s.CustomInterstitialCappingTime);
    r("mEnableCollapsibleBanner", s.mEnableCollapsibleBanner);
    r("mCollapsibleRefreshOnScreenShow", s.mCollapsibleRefreshOnScreenShow);
    r("mCollapsibleIgnoreRefreshOnScreens", s.mCollapsibleIgnoreRefreshOnScreens);
    r("enableAdMob", s.enableAdMob);
    r("enableAppLovin", s.enableAppLovin);
    // Both network sections are read whatever enableAdMob and enableAppLovin say, so a bad member
    // in a disabled network's section still fails the whole read.
    if (const auto* admob = Platform::JsonFind(*settings, "mAdMob"))
        ReadAdMob(*admob, path + ".mAdMob", s.mAdMob);
    if (const auto* applovin = Platform::JsonFind(*settings, "mAppLovin"))
        ReadAppLovin(*applovin, path + ".mAppLovin", s.mAppLovin);
    return config;
}

// Ends in defaults in three cases: loading fails, no asset is found, or its content has the wrong
// form. The result is not null in any of them. file serves the messages, while loading goes by
// path: "A/B" is reported as "Resources/A/B.json".
std::shared_ptr<ThirdPartiesConfig> ThirdPartiesConfig::LoadResource(const std::string& path) {
    const std::string file = "Resources/" + path + ".json";
    std::optional<Platform::Json> json;
    try {
        json = Platform::Resources::LoadJson(path);
    } catch (const Platform::Error& e) {
        Platform::Console::Error(file + ": " + e.what() + "; the ad settings keep their defaults");
        return std::make_shared<ThirdPartiesConfig>();
    }
    // An absent asset comes back as no value and is logged as a warning, while one that fails to
    // load is logged as an error above.
    if (!json) {
        Platform::Console::Warning("No " + file + ": the ad settings keep their defaults");
        return std::make_shared<ThirdPartiesConfig>();
    }
    // One bad member discards the whole asset, including the members read before it, since the
    // config returned from the handler is a new one.
    try {
        return FromJson(*json);
    } catch (const Platform::Error& e) {
        Platform::Console::Error(file + ": " + e.what() + "; the ad settings keep their defaults");
        return std::make_shared<ThirdPartiesConfig>();
    }
}

}  // namespace ServiceImplementation::Configs::Ads
