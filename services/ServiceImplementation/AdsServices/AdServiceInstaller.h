#pragma once
// AdServiceInstaller: the ad side's composition root. In this order: the remote ad values and
// the fetch flag; the mediation adapter (to its interfaces and itself); the network's full
// service and its app-open and MREC service (to their interfaces only, so every list of ad
// services has the mediation adapter first); the preload loop; every IAdRevenueTracker the
// registry knows (a new tracker needs no line here); the consent and tracking requests; then
// every ad signal.
//
// The SDK stand-ins come first: the simulated network (driven once a frame, before the other
// ticks; headless its scripted viewer ends each ad) with the mediation bridge, the network SDK
// and the consent SDK over it, which keeps the user's answer in the data folder's
// "consent.json". A container that already holds a network (a test's) keeps it.
namespace Platform {
class DiContainer;
}

namespace ServiceImplementation::AdsServices {

struct AdServiceInstaller {
    static constexpr const char* kConsentFileName = "consent.json";
    static void Install(Platform::DiContainer& container);
    // Only the stand-ins (the first step of Install).
    static void InstallStandIns(Platform::DiContainer& container);
};

}  // namespace ServiceImplementation::AdsServices
