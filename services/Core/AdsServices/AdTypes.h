#pragma once
// The ad vocabulary shared by the services and the policy: the record of one ad, the screen
// positions with their network conversions, and the error record.
#include <string>
#include <utility>

namespace Core::AdsServices {

struct AdInfo {
    AdInfo() = default;
    AdInfo(std::string platform, std::string unitId, std::string format, std::string source,
           std::string sourceUnitId, double value, std::string currency)
        : AdPlatform(std::move(platform)),
          AdUnitId(std::move(unitId)),
          AdFormat(std::move(format)),
          AdSource(std::move(source)),
          AdSourceUnitId(std::move(sourceUnitId)),
          Value(value),
          Currency(std::move(currency)) {}

    std::string AdPlatform;
    std::string AdUnitId;
    std::string AdFormat;
    std::string AdSource;
    std::string AdSourceUnitId;
    double Value = 0;
    std::string Currency;
};

enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Centered = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

enum class BannerAdsPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5
};

// The ad network's own positions.
enum class AdMobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdViewPositionExtensions {
    static AdMobAdPosition ToAdMobAdPosition(AdViewPosition position);
};
struct BannerAdsPositionExtensions {
    static AdMobAdPosition ToAdMobAdPosition(BannerAdsPosition position);
};

struct ErrorInfo {
    ErrorInfo(int code, std::string message) : Code(code), Message(std::move(message)) {}
    const int Code;
    const std::string Message;
};

enum class ConsentStatus { Unknown = 0, Granted = 1, Revoked = 2 };

// The networks named by the consent calls; no behaviour hangs on them. 9 is a network this
// system never names.
enum class AdNetwork {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    Chartboost = 5,
    FairBid = 6,
    IronSource = 7,
    TapJoy = 8,
    Vungle = 10
};
enum class BannerAdNetwork {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    FairBid = 6,
    IronSource = 7,
    Vungle = 10
};
using InterstitialAdNetwork = AdNetwork;
using RewardedAdNetwork = AdNetwork;
enum class RewardedInterstitialAdNetwork { None = 0, AdMob = 2 };

// Member names, for log lines.
const char* ToString(BannerAdsPosition position);
const char* ToString(AdViewPosition position);
const char* ToString(AdNetwork network);

}  // namespace Core::AdsServices
