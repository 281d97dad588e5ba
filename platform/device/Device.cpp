/*
 * Answers questions about the device from three kinds of source: process-wide values, the
 * key/value store and the environment. The reachability flag and the bundle identifier live in
 * function-local statics; the flag is atomic, the identifier a plain string. Random ids come from
 * libuuid, and the one kept as the device id is read back from the store on later calls. Locale
 * names are cut into language and territory, then matched against a fixed table.
 */
#include "platform/device/Device.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>

#include "platform/storage/IKeyValueStore.h"
#include "platform/storage/KeyValueStore.h"

namespace Platform {
namespace {

// Built on the first call, so it can be used during static initialisation of other translation
// units whatever their order.
std::atomic<NetworkReachability>& Reachability() {
    static std::atomic<NetworkReachability> value{
        NetworkReachability::ReachableViaLocalAreaNetwork};
    return value;
}

struct LanguageName {
    const char* code;
    const char* name;
};

// Searched from the top with a lower-cased code, so entries must be lower case. Some languages
// have an old and a new code ("iw" and "he", "in" and "id"). Chinese is absent because
// LanguageFromLocale settles it before the search.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string NewId() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters and the terminating null.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

std::string& BundleId() {
    static std::string id = Device::kDefaultBundleIdentifier;
    return id;
}

}  // namespace

std::string Device::NewGuid() {
    return NewId();
}

std::string Device::BundleIdentifier() {
    return BundleId();
}

void Device::SetBundleIdentifier(std::string identifier) {
    BundleId() = std::move(identifier);
}

NetworkReachability Device::InternetReachability() {
    return Reachability().load();
}

void Device::SetInternetReachability(NetworkReachability reachability) {
    Reachability().store(reachability);
}

void Device::ReportProbeResult(bool reached) {
    if (!reached) {
        Reachability().store(NetworkReachability::NotReachable);
        return;
    }
    // Success replaces NotReachable alone, so a flag set to the carrier network keeps that value.
    // Comparing and storing in one atomic step also keeps a value that another thread sets in
    // between.
    auto expected = NetworkReachability::NotReachable;
    Reachability().compare_exchange_strong(expected,
                                           NetworkReachability::ReachableViaLocalAreaNetwork);
}

std::string Device::UniqueIdentifier() {
    return UniqueIdentifier(KeyValueStore::Current());
}

std::string Device::UniqueIdentifier(IKeyValueStore& store) {
    std::string id = store.GetString(kDeviceIdKey);
    // An empty stored text counts as no id, so a new one is made and replaces it.
    if (!id.empty()) return id;
    id = NewId();
    store.SetString(kDeviceIdKey, id);
    // Saved at once: an id that changed after a crash would look like a new device.
    store.Save();
    return id;
}

std::string Device::PlatformName() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "OSX";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

// "de_DE.UTF-8" is cut at the dot to "de_DE" and split into "de" and "de", which gives "German".
// "pt" has no separator, so its territory stays empty.
std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view head = locale.substr(0, locale.find_first_of(".@"));
    auto separator = head.find_first_of("_-");
    std::string language = Lower(head.substr(0, separator));
    std::string territory =
        separator == std::string_view::npos ? "" : Lower(head.substr(separator + 1));
    // "C.UTF-8" arrives here as "c", since the codeset is already gone.
    if (language.empty() || language == "c" || language == "posix") return "English";
    if (language == "zh") {
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    for (const auto& entry : kLanguages)
        if (language == entry.code) return entry.name;
    return "Unknown";
}

std::string Device::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty is passed over. The first one with text decides, even
        // when its language turns out to be "Unknown".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "English";
}

}  // namespace Platform
