/*
 * Compares the installed version of the Yandex ad plugin with the latest release tag and builds
 * the text that shows both. The latest tag, its address and the dependencies file path are static,
 * so every dashboard shares them, while the use flags and CurrentVersion belong to one instance.
 * DownloadSDK awaits the import, then UpdateVersionText, and only then walks the adapters.
 * NeedUpdateSdkVersion fetches nothing itself and relies on the tag stored last.
 */
#include "services/ServiceImplementation/Editor/YandexDashboard.h"

#include "services/ServiceImplementation/Editor/PackageHelper.h"

namespace ServiceImplementation::Editor {

// Stands in until UpdateVersionText stores a fetched tag, so before that an installed 7.3.0 counts
// as up to date.
std::string YandexDashboard::YandexSdkVersion = "7.3.0";
// The developers point these at the plugin's release query and their checkout.
std::string YandexDashboard::LatestEndPoint = "https://localhost/sdk/yandex/releases/latest";
std::string YandexDashboard::DependenciesFile = "tools/sdk/YandexMobileadsDependencies.xml";

// Built afresh on each call with copies of the flags, so a map already returned does not follow
// later changes. The map iterates by key, which puts engineads between chartboost and google
// whatever the order written here.
std::map<std::string, std::pair<bool, std::string>> YandexDashboard::AdapterInfo() const {
    return {
        {"adcolony", {useAdcolonyAdapter, "MobileadsAdColonyMediationDependencies"}},
        {"applovin", {useApplovinAdapter, "MobileadsAppLovinMediationDependencies"}},
        {"bigoads", {useBigoadsAdapter, "MobileadsBigoAdsMediationDependencies"}},
        {"chartboost", {useChartboostAdapter, "MobileadsChartboostMediationDependencies"}},
        {"google", {useGoogleAdapter, "MobileadsGoogleMediationDependencies"}},
        {"inmobi", {useInmobiAdapter, "MobileadsInmobiMediationDependencies"}},
        {"ironsource", {useIronsourceAdapter, "MobileadsIronSourceMediationDependencies"}},
        {"mintegral", {useMintegralAdapter, "MobileadsMintegralMediationDependencies"}},
        {"mytarget", {useMytargetAdapter, "MobileadsMytargetMediationDependencies"}},
        {"pangle", {usePangleAdapter, "MobileadsPangleMediationDependencies"}},
        {"startapp", {useStartappAdapter, "MobileadsStartappMediationDependencies"}},
        {"tapjoy", {useTapjoyAdapter, "MobileadsTapjoyMediationDependencies"}},
        {"engineads", {useEngineAdsAdapter, "MobileadsEngineAdsMediationDependencies"}},
        {"vungle", {useVungleAdapter, "MobileadsVungleMediationDependencies"}},
    };
}

// CurrentVersion is written after the await, so the dashboard must outlive the returned task.
Platform::Task<> YandexDashboard::UpdateVersionText() {
    auto fetch = PackageHelper::FetchLatestVersion(LatestEndPoint);
    std::string latest = co_await fetch;
    YandexSdkVersion = latest;
    std::string installed = PackageHelper::ParseXmlFileGetPackageVersion(DependenciesFile).first;
    CurrentVersion = "current version: <color=yellow>" + installed +
                     "</color> | latest version: <color=yellow>" + latest + "</color>";
}

Platform::Task<> YandexDashboard::DownloadSDK() {
    auto import = PackageHelper::DownloadThenImportPackage("", "");
    co_await import;
    auto update = UpdateVersionText();
    co_await update;
    UpdateAllNetworks();
}

// Walks every key whatever its use flag says.
void YandexDashboard::UpdateAllNetworks() {
    for (const auto& entry : AdapterInfo()) DownloadNetworkAdapter(entry.first);
}

// Reads the file on every call and compares plain text, with no ordering of versions: an installed
// 7.4.0 against a stored 7.3.0 also answers true.
bool YandexDashboard::NeedUpdateSdkVersion() const {
    return PackageHelper::ParseXmlFileGetPackageVersion(DependenciesFile).first != YandexSdkVersion;
}

// A new adapter flag has to be added to this list as well as to AdapterInfo, or a reset leaves it
// set.
void YandexDashboard::ResetCacheNetworkAdapters() {
    for (bool* flag :
         {&useAdcolonyAdapter, &useApplovinAdapter, &useBigoadsAdapter, &useChartboostAdapter,
          &useGoogleAdapter, &useInmobiAdapter, &useIronsourceAdapter, &useMintegralAdapter,
          &useMytargetAdapter, &usePangleAdapter, &useStartappAdapter, &useTapjoyAdapter,
          &useEngineAdsAdapter, &useVungleAdapter})
        *flag = false;
}

}  // namespace ServiceImplementation::Editor
