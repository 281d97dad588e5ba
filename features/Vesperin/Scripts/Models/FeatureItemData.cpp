/*
 * Ranks two item entries by the first key that differs, giving exactly -1, 0 or 1.
 */
#include "features/Vesperin/Scripts/Models/FeatureItemData.h"

namespace Vesperin::Scripts::Models {

const FeatureItemData::DefaultComparer FeatureItemData::DefaultComparerInstance{};

int FeatureItemData::DefaultComparer::Compare(const std::shared_ptr<FeatureItemData>& x,
                                              const std::shared_ptr<FeatureItemData>& y) const {
    // The same pointer, or two nulls, ends here with 0, so after the next two tests both sides can
    // be dereferenced.
    if (x == y) return 0;
    if (!x) return -1;
    if (!y) return 1;
    if (x->CurrentStatus != y->CurrentStatus) {
        return static_cast<int>(x->CurrentStatus) < static_cast<int>(y->CurrentStatus) ? -1 : 1;
    }
    if (x->RemainingAdsProgress != y->RemainingAdsProgress) {
        return x->RemainingAdsProgress < y->RemainingAdsProgress ? -1 : 1;
    }
    // Byte-wise, so "a10" sorts before "a2".
    const int byId = x->Id.compare(y->Id);
    return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

}  // namespace Vesperin::Scripts::Models
