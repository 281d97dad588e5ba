#pragma once
// AnalyticConfig: the analytics entry of the configuration asset ZQXConfig ("$type"
// "Core.Analytics.AnalyticConfig"). The attribution service's dev key lives here, in the asset,
// never in code; nothing writes it to a log or a file.
//
// AppsflyerDevKey answers the Android key; AppsflyerAppId the application's bundle identifier
// from the platform (not a stored value). ValidateAppIdIos is an inspector check the game never
// calls: true for an empty value, else only when appsflyerAppIdIos starts with "id".
#include <string>

#include "framework/Scripts/Models/IGameConfig.h"

namespace Core::Analytics {

class AnalyticConfig : public Models::IGameConfig {
public:
    std::string AdjustSymbol;
    bool isAdjustEnabled = false;
    std::string AppsflyerSymbol;
    bool isAppsflyerEnabled = false;
    std::string appsflyerDevKeyIos;
    std::string appsflyerDevKeyAndroid;
    std::string appsflyerAppIdIos;
    std::string ByteBrewSymbol;
    bool isByteBrewEnabled = true;

    const std::string& AppsflyerDevKey() const { return appsflyerDevKeyAndroid; }
    std::string AppsflyerAppId() const;
    bool ValidateAppIdIos(const std::string& value) const {
        return value.empty() || appsflyerAppIdIos.rfind("id", 0) == 0;
    }
    void OnChangeAdjustEnabled() {}
    void InitAdjustSetting() {}
    void OnChangeAppsflyerEnabled() {}
    void InitAppsflyerSetting() {}
    void OnChangeByteBrewEnabled() {}
};

}  // namespace Core::Analytics
