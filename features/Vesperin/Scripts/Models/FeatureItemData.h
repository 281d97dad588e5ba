#pragma once
// FeatureItemData: one item entry of the inventory (a skin or another unlockable): its id, its
// ownership status and a per-item progress count, plus its table row (not stored; attached again
// whenever the tables load).
//
// UnlockType is a set of flags stored as its integer: Default is IAP | SoftCurrency | Ads |
// Progression | Gift | StartedPack (318), All every bit.
//
// DefaultComparer orders items by status (Owned, Unlocked, InProgress, Locked), then by
// RemainingAdsProgress, then by id compared byte-wise; a null item sorts first.
#include <memory>
#include <string>

namespace Vesperin::Scripts::Blueprints {
struct FeatureItemRecord;
}

namespace Vesperin::Scripts::Models {

class FeatureItemData {
public:
    enum class Status { Owned = 0, Unlocked = 1, InProgress = 2, Locked = 3 };
    enum class UnlockType : int {
        None = 0,
        IAP = 2,
        SoftCurrency = 4,
        Ads = 8,
        Progression = 16,
        Gift = 32,
        DailyReward = 64,
        LuckySpin = 128,
        StartedPack = 256,
        Shard = 512,
        All = -1,
        Default = 318,
    };

    struct DefaultComparer {
        // Negative, zero or positive, like a three-way comparison.
        int Compare(const std::shared_ptr<FeatureItemData>& x,
                    const std::shared_ptr<FeatureItemData>& y) const;
        bool operator()(const std::shared_ptr<FeatureItemData>& x,
                        const std::shared_ptr<FeatureItemData>& y) const {
            return Compare(x, y) < 0;
        }
    };
    static const DefaultComparer DefaultComparerInstance;

    FeatureItemData() = default;
    FeatureItemData(std::string id,
                    std::shared_ptr<Blueprints::FeatureItemRecord> itemBlueprintRecord,
                    Status currentStatus)
        : Id(std::move(id)),
          CurrentStatus(currentStatus),
          ItemBlueprintRecord(std::move(itemBlueprintRecord)) {}

    std::string Id;
    Status CurrentStatus = Status::Locked;
    int RemainingAdsProgress = 0;
    // Not stored.
    std::shared_ptr<Blueprints::FeatureItemRecord> ItemBlueprintRecord;
};

inline FeatureItemData::UnlockType operator|(FeatureItemData::UnlockType a,
                                             FeatureItemData::UnlockType b) {
    return static_cast<FeatureItemData::UnlockType>(static_cast<int>(a) | static_cast<int>(b));
}
inline FeatureItemData::UnlockType operator&(FeatureItemData::UnlockType a,
                                             FeatureItemData::UnlockType b) {
    return static_cast<FeatureItemData::UnlockType>(static_cast<int>(a) & static_cast<int>(b));
}

}  // namespace Vesperin::Scripts::Models
