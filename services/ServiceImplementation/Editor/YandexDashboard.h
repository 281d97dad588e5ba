#pragma once
// The developers' panel for the Yandex ad SDK, in its least form, and the SDK's impression
// records (declared, never built or read by the game).
//
// UpdateVersionText fetches the latest plugin release tag into YandexSdkVersion, reads the
// installed Android version from the editor project's dependencies file and sets CurrentVersion.
// DownloadSDK and the adapter downloads do nothing in the running game.
#include <map>
#include <string>
#include <utility>

#include "platform/async/Task.h"

namespace ServiceImplementation::Editor {

struct YandexNetworkImpressionData {
    std::string name;
    std::string adapter;
    std::string ad_unit_id;
};

struct YandexImpressionData {
    std::string currency;
    double revenueUSD = 0;
    std::string precision;
    double revenue = 0;
    std::string requestId;
    std::string blockId;
    std::string adType;
    std::string ad_unit_id;
    YandexNetworkImpressionData network;
};

class YandexDashboard {
public:
    static std::string YandexSdkVersion;
    static std::string LatestEndPoint;
    // The editor project's dependencies file of the ad SDK.
    static std::string DependenciesFile;

    std::string CurrentVersion;
    bool useAdcolonyAdapter = false, useApplovinAdapter = false, useBigoadsAdapter = false,
         useChartboostAdapter = false, useGoogleAdapter = false, useInmobiAdapter = false,
         useIronsourceAdapter = false, useMintegralAdapter = false, useMytargetAdapter = false,
         usePangleAdapter = false, useStartappAdapter = false, useTapjoyAdapter = false,
         useEngineAdsAdapter = false, useVungleAdapter = false;

    // Adapter key -> (use flag, dependency name), in the fields' order.
    std::map<std::string, std::pair<bool, std::string>> AdapterInfo() const;
    Platform::Task<> UpdateVersionText();
    Platform::Task<> DownloadSDK();
    void UpdateAllNetworks();
    void DownloadNetworkAdapter(const std::string&) {}
    bool NeedUpdateSdkVersion() const;
    bool NoNeedUpdateSdkVersion() const { return !NeedUpdateSdkVersion(); }
    void ResetCacheNetworkAdapters();
};

}  // namespace ServiceImplementation::Editor
