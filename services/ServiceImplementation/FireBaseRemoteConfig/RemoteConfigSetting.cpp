/*
 * Keeps configuration entries with default texts and turns them into typed values. OnEnable seeds
 * the ad list from a table, and GetRemoteConfig searches the three lists by key. The helpers build
 * on that in layers: the entry forms parse a default text, the setting-and-key forms find the
 * entry first, and the remote forms ask IRemoteConfig under the entry's mapping with the default
 * as fallback.
 */
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Console.h"
#include "platform/core/Numbers.h"
#include "services/ServiceImplementation/Configs/Common/Util.h"

namespace ServiceImplementation::FireBaseRemoteConfig {

namespace {

// The ad-policy keys with their default texts, in the ad configuration's order.
const std::pair<const char*, const char*> kAdKeys[] = {
    {"enable_banner_ad", "true"},
    {"enable_interstitial_ad", "true"},
    {"enable_mrec_ad", "true"},
    {"enable_aoa_ad", "true"},
    {"enable_rewarded_ad", "true"},
    {"enable_rewarded_interstitial_ad", "true"},
    {"enable_native_ad", "true"},
    {"enable_collapsible_banner", "false"},
    {"interval_load_ads", "5"},
    {"min_pause_second_to_show_aoa_ad", "0"},
    {"aoa_start_session", "2"},
    {"use_aoa_admob", "true"},
    {"interstitial_ad_interval", "15"},
    {"interstitial_ad_start_level", "1"},
    {"interstitial_ad_active_placements", ""},
    {"delay_first_inters_ad_interval", "0"},
    {"delay_first_inters_new_session", "0"},
    {"reset_inter_ad_interval_after_reward_ad", "true"},
    {"Rewared_ad_free_placements", ""},
    {"colapsible_banner_ad_interval", "0"},
    {"enable_collapsible_banner_fallback", "false"},
    {"collapsible_banner_auto_refresh_enabled", "true"},
    {"collapsible_banner_expand_on_refresh_enabled", "false"},
};

// Returns the first match as a pointer into the vector, so adding to that list can leave the
// pointer dangling.
const RemoteConfig* Find(const std::vector<RemoteConfig>& list, const std::string& key) {
    for (const auto& entry : list)
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace

// May run more than once: keys already in the ad list are refused, so their current texts survive.
void RemoteConfigSetting::OnEnable() {
    for (const auto& [key, value] : kAdKeys) TryAddAddsConfig(key, value);
}

const RemoteConfig* RemoteConfigSetting::GetRemoteConfig(const std::string& key) const {
    // The order decides between duplicates: a key present in both the ad and the game list is
    // answered from the ad list.
    for (const auto* list : {&mAdsRemoteConfigs, &mMiscRemoteConfigs, &mGameRemoteConfigs})
        if (const auto* entry = Find(*list, key)) return entry;
    Platform::Console::Error(
        "RemoteConfigSetting.GetRemoteConfig: Cannot find remote config with key: " + key);
    return nullptr;
}

// Checks the ad list alone, so a key that exists only in the misc or game list is still added here
// and from then on hides that entry in GetRemoteConfig.
bool RemoteConfigSetting::TryAddAddsConfig(const std::string& key, const std::string& value) {
    if (Find(mAdsRemoteConfigs, key)) return false;
    mAdsRemoteConfigs.emplace_back(key, key, value);
    return true;
}

// Case is ignored, so "TRUE" gives true. Texts such as "1" or "yes" give no value, which lets
// callers tell an unreadable text from a real false.
std::optional<bool> RemoteConfigHelpers::ParseBool(const std::string& text) {
    std::string t = Configs::Common::Util::AutoTrimId(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

// The text "2" of aoa_start_session gives 2. A text that does not parse is logged and gives a
// plain 0, whatever the parser left in value.
int RemoteConfigHelpers::GetIntDefaultValue(const RemoteConfig& entry) {
    int value = 0;
    if (!Platform::TryParseNumber(entry.defaultValue.Id(), value)) {
        Platform::Console::Error("Can not parse int value from remote config key: " + entry.key);
        return 0;
    }
    return value;
}

bool RemoteConfigHelpers::GetBoolDefaultValue(const RemoteConfig& entry) {
    auto value = ParseBool(entry.defaultValue.Id());
    if (!value) {
        Platform::Console::Error("Can not parse bool value from remote config key: " + entry.key);
        return false;
    }
    return *value;
}

// The text "5" of interval_load_ads gives 5.0 here, so one entry can be read as int or float.
float RemoteConfigHelpers::GetFloatDefaultValue(const RemoteConfig& entry) {
    float value = 0;
    if (!Platform::TryParseNumber(entry.defaultValue.Id(), value)) {
        Platform::Console::Error("Can not parse float value from remote config key: " + entry.key);
        return 0;
    }
    return value;
}

// An unknown key gives an empty text, the same answer as an entry whose default is empty; only the
// error logged by GetRemoteConfig tells them apart.
std::string RemoteConfigHelpers::GetStringDefaultValue(const RemoteConfigSetting& setting,
                                                       const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    return entry ? entry->defaultValue.Id() : "";
}
// A 0 can mean an unknown key, an unreadable text or a real 0; the first two leave an error in the
// console.
int RemoteConfigHelpers::GetIntDefaultValue(const RemoteConfigSetting& setting,
                                            const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    return entry ? GetIntDefaultValue(*entry) : 0;
}
bool RemoteConfigHelpers::GetBoolDefaultValue(const RemoteConfigSetting& setting,
                                              const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    return entry ? GetBoolDefaultValue(*entry) : false;
}
float RemoteConfigHelpers::GetFloatDefaultValue(const RemoteConfigSetting& setting,
                                                const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    return entry ? GetFloatDefaultValue(*entry) : 0;
}

// With the default "15" of interstitial_ad_interval, the read answers 15 until a remote number
// replaces it. The default is parsed on every call, so an unreadable one is logged even when a
// remote value exists.
int RemoteConfigHelpers::GetIntRemoteValue(IRemoteConfig& remote,
                                           const RemoteConfigSetting& setting,
                                           const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    if (!entry) return 0;
    return remote.GetRemoteConfigIntValue(entry->mapping.Id(), GetIntDefaultValue(*entry));
}
bool RemoteConfigHelpers::GetBoolRemoteValue(IRemoteConfig& remote,
                                             const RemoteConfigSetting& setting,
                                             const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    // An unregistered key never reaches the remote service, so a value present only on the remote
    // side is not seen through these helpers.
    if (!entry) return false;
    return remote.GetRemoteConfigBoolValue(entry->mapping.Id(), GetBoolDefaultValue(*entry));
}
float RemoteConfigHelpers::GetFloatRemoteValue(IRemoteConfig& remote,
                                               const RemoteConfigSetting& setting,
                                               const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    if (!entry) return 0;
    // The remote side is asked by mapping, not by key, so an entry may carry a different name
    // there.
    return remote.GetRemoteConfigFloatValue(entry->mapping.Id(), GetFloatDefaultValue(*entry));
}
std::string RemoteConfigHelpers::GetStringRemoteValue(IRemoteConfig& remote,
                                                      const RemoteConfigSetting& setting,
                                                      const std::string& key) {
    const auto* entry = setting.GetRemoteConfig(key);
    if (!entry) return "";
    // The default goes along as raw text, so unlike the typed forms nothing here can fail to
    // parse.
    return remote.GetRemoteConfigStringValue(entry->mapping.Id(), entry->defaultValue.Id());
}

}  // namespace ServiceImplementation::FireBaseRemoteConfig
