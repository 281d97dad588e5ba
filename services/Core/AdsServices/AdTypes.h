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

}  // namespace Core::AdsServices
