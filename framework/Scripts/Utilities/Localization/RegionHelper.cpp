/*
 * Turns a language name into a two-letter country code and tests such a code for membership in the
 * European Union or the wider economic area. The lookup runs in two steps over constant tables:
 * the position of the name in one list selects a language code from a second, and that code
 * selects a country from a flat list of pairs. The forms that take no argument feed the device's
 * language into the same path. Nothing is written after start-up, but the tables are built during
 * static initialisation, so initialisers of globals in other source files must not call in here.
 */
#include "framework/Scripts/Utilities/Localization/RegionHelper.h"

#include <algorithm>

#include "platform/device/Device.h"

namespace Utilities::Utils {

// Pairs of (language code, country code).
const std::vector<std::string> RegionHelper::ListCountryCode = {
    "af", "za", "ar", "sa", "be", "by", "bg", "bg", "bs", "ba", "ca", "es", "cs", "cz", "da",
    "dk", "de", "de", "el", "gr", "en", "us", "es", "es", "et", "ee", "eu", "es", "fa", "ir",
    "fi", "fi", "fr", "fr", "gl", "es", "he", "il", "hi", "in", "hr", "hr", "id", "id", "is",
    "is", "it", "it", "ja", "jp", "ka", "ge", "km", "kh", "kn", "in", "ko", "kr", "lo", "la",
    "lt", "lt", "mi", "nz", "ml", "in", "ms", "my", "nl", "nl", "nn", "no", "no", "no", "ph",
    "ph", "pt", "pt", "ro", "ro", "ru", "ru", "sk", "sk", "sl", "si", "so", "so", "sq", "al",
    "sv", "se", "ta", "in", "th", "th", "tr", "tr", "uk", "ua", "vi", "vn", "zh", "cn",
};

// English language names as stored (odd spellings included: lookups match them as they are).
const std::vector<std::string> RegionHelper::ListLang = {
    "abkhaz",
    "afar",
    "afrikaans",
    "akan",
    "albanian",
    "amharic",
    "arabic",
    "aragonese",
    "armenian",
    "assamese",
    "avaric",
    "avestan",
    "aymara",
    "azerbaijani",
    "bambara",
    "bashkir",
    "basque",
    "belarusian",
    "bengali",
    "bihari",
    "bislama",
    "bosnian",
    "breton",
    "bulgarian",
    "burmese",
    "catalan; valencian",
    "chamorro",
    "chechen",
    "chichewa;",
    "chinese",
    "chuvash",
    "cornish",
    "corsican",
    "cree",
    "serbocroatian",
    "czech",
    "danish",
    "divehi",
    "dutch",
    "english",
    "esperanto",
    "estonian",
    "ewe",
    "faroese",
    "fijian",
    "finnish",
    "french",
    "fula",
    "galician",
    "georgian",
    "german",
    "greek",
    "guarani",
    "gujarati",
    "haitian",
    "hausa",
    "hebrew",
    "herero",
    "hindi",
    "hiri motu",
    "hungarian",
    "interlingua",
    "indonesian",
    "interlingue",
    "irish",
    "igbo",
    "inupiaq",
    "ido",
    "icelandic",
    "italian",
    "inuktitut",
    "japanese",
    "javanese",
    "kalaallisut",
    "kannada",
    "kanuri",
    "kashmiri",
    "kazakh",
    "khmer",
    "kikuyu",
    "kinyarwanda",
    "kirghiz",
    "komi",
    "kongo",
    "korean",
    "kurdish",
    "kwanyama",
    "latin",
    "luxembourgish",
    "luganda",
    "limburgish",
    "lingala",
    "lao",
    "lithuanian",
    "luba-katanga",
    "latvian",
    "manx",
    "macedonian",
    "malagasy",
    "malay",
    "malayalam",
    "maltese",
    "mäori",
    "marathi",
    "marshallese",
    "mongolian",
    "nauru",
    "navajo",
    "norwegian",
    "north ndebele",
    "nepali",
    "ndonga",
    "norwegian nynorsk",
    "norwegian",
    "nuosu",
    "south ndebele",
    "occitan",
    "ojibwe",
    "church slavic",
    "oromo",
    "oriya",
    "ossetian",
    "panjabi",
    "päli",
    "persian",
    "polish",
    "pashto",
    "portuguese",
    "quechua",
    "romansh",
    "kirundi",
    "romanian",
    "russian",
    "sanskrit",
    "sardinian",
    "sindhi",
    "northern sami",
    "samoan",
    "sango",
    "serbian",
    "scottish gaelic",
    "shona",
    "sinhala",
    "slovak",
    "slovenian",
    "somali",
    "southern sotho",
    "spanish",
    "sundanese",
    "swahili",
    "swati",
    "swedish",
    "tamil",
    "telugu",
    "tajik",
    "thai",
    "tigrinya",
    "tibetan standard",
    "turkmen",
    "tagalog",
    "tswana",
    "tonga",
    "turkish",
    "tsonga",
    "tatar",
    "twi",
    "tahitian",
    "uighur",
    "ukrainian",
    "urdu",
    "uzbek",
    "venda",
    "vietnamese",
    "volapã¼k",
    "walloon",
    "welsh",
    "wolof",
    "western frisian",
    "xhosa",
    "yiddish",
    "yoruba",
    "zhuang, chuang",
};

// Parallel to ListLang: entry i is the code of name i. Insert, remove or reorder in both lists
// together; one extra name shifts every later code, and the lookup indexes here without a bounds
// check.
const std::vector<std::string> RegionHelper::ListLangCode = {
    "ab", "aa", "af", "ak", "sq", "am", "ar", "an", "hy", "as", "av", "ae", "ay", "az", "bm", "ba",
    "eu", "be", "bn", "bh", "bi", "bs", "br", "bg", "my", "ca", "ch", "ce", "ny", "zh", "cv", "kw",
    "co", "cr", "hr", "cs", "da", "dv", "nl", "en", "eo", "et", "ee", "fo", "fj", "fi", "fr", "ff",
    "gl", "ka", "de", "el", "gn", "gu", "ht", "ha", "he", "hz", "hi", "ho", "hu", "ia", "id", "ie",
    "ga", "ig", "ik", "io", "is", "it", "iu", "ja", "jv", "kl", "kn", "kr", "ks", "kk", "km", "ki",
    "rw", "ky", "kv", "kg", "ko", "ku", "kj", "la", "lb", "lg", "li", "ln", "lo", "lt", "lu", "lv",
    "gv", "mk", "mg", "ms", "ml", "mt", "mi", "mr", "mh", "mn", "na", "nv", "nb", "nd", "ne", "ng",
    "nn", "no", "ii", "nr", "oc", "oj", "cu", "om", "or", "os", "pa", "pi", "fa", "pl", "ps", "pt",
    "qu", "rm", "rn", "ro", "ru", "sa", "sc", "sd", "se", "sm", "sg", "sr", "gd", "sn", "si", "sk",
    "sl", "so", "st", "es", "su", "sw", "ss", "sv", "ta", "te", "tg", "th", "ti", "bo", "tk", "tl",
    "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo", "wa", "cy",
    "wo", "fy", "xh", "yi", "yo", "za",
};

const std::vector<std::string> RegionHelper::ListEUCountryCode = {
    "at", "be", "bg", "hr", "cy", "cz", "dk", "ee", "fi", "fr", "de", "gr", "hu", "ie",
    "it", "lv", "lt", "lu", "mt", "nl", "pl", "pt", "ro", "sk", "si", "es", "se",
};

// Holds just the members that are not in ListEUCountryCode; the membership test joins the two
// lists.
const std::vector<std::string> RegionHelper::ListEEACountryCode = {
    "no",
    "is",
    "li",
};

// Example: "Croatian" becomes "croatian", is found inside "serbocroatian", gives "hr" and then
// country "hr".
std::string RegionHelper::GetCountryCodeByLang(const std::string& lang) {
    // Invariant lower case: ASCII letters only, whatever the locale.
    std::string lower = lang;
    // Taking the byte as unsigned char keeps the bytes of UTF-8 letters such as "ä" in 128-255, so
    // they fail the A-Z test and pass through unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    std::string code = LANG_CODE_DEFAULT;
    for (std::size_t i = 0; i < ListLang.size(); ++i) {
        // The stored entry must contain the whole given name, not the reverse. Table order
        // therefore decides ties: "malay" is also part of "malayalam", and gives "ms" because its
        // own entry comes first.
        if (ListLang[i].find(lower) != std::string::npos) {
            code = ListLangCode[i];
            break;
        }
    }
    // Steps by two so that only language positions are compared. "es" is also the country in the
    // pair "ca", "es"; stepping by one would stop there for Spanish and return "cs", the next
    // pair's language. The i + 1 bound keeps the read of the country inside the list.
    for (std::size_t i = 0; i + 1 < ListCountryCode.size(); i += 2)
        if (ListCountryCode[i] == code) return ListCountryCode[i + 1];
    // Reached when the language has no pair: "esperanto" gives "eo", which is not listed, so the
    // result is "us".
    return COUNTRY_CODE_DEFAULT;
}

std::string RegionHelper::GetCountryCodeByDeviceLang() {
    return GetCountryCodeByLang(Platform::Device::SystemLanguage());
}

// An empty or unknown code is simply not found and gives false.
bool RegionHelper::IsEUAndEEACountry(const std::string& countryCode) {
    auto in = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), countryCode) != list.end();
    };
    return in(ListEUCountryCode) || in(ListEEACountryCode);
}

// Judges by the language setting, not by location: German gives "de" and true, English gives "us"
// and false. The codes from the lookup are lower case, as the exact comparison needs.
bool RegionHelper::IsEUAndEEACountry() {
    return IsEUAndEEACountry(GetCountryCodeByDeviceLang());
}

}  // namespace Utilities::Utils
