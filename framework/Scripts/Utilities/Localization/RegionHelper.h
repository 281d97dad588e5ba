#pragma once
// RegionHelper: language name -> two-letter country code, and whether a country code is in the
// European Union or the European Economic Area.
//
// GetCountryCodeByLang(lang): the lower-cased name is looked for as a substring of the stored
// English names, first entry wins ("en" when none holds it; the empty name is in every entry);
// the language code then gives the country of its first pair ("us" when it has none).
// IsEUAndEEACountry matches codes exactly, case included ("no" is in, "NO" is not).
// The device language is the platform's system-language name (English, German,
// ChineseSimplified, ...).
#include <string>
#include <vector>

namespace Utilities::Utils {

class RegionHelper {
public:
    static constexpr const char* COUNTRY_CODE_DEFAULT = "us";
    static constexpr const char* LANG_CODE_DEFAULT = "en";

    static const std::vector<std::string> ListCountryCode;
    static const std::vector<std::string> ListLang;
    static const std::vector<std::string> ListLangCode;
    static const std::vector<std::string> ListEUCountryCode;
    static const std::vector<std::string> ListEEACountryCode;

    static std::string GetCountryCodeByLang(const std::string& lang);
    static std::string GetCountryCodeByDeviceLang();
    static bool IsEUAndEEACountry(const std::string& countryCode);
    static bool IsEUAndEEACountry();
};

}  // namespace Utilities::Utils
