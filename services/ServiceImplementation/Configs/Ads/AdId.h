#pragma once
// AdId: an ad unit id per platform whose getters trim the stored text ("" when empty or missing),
// so an id pasted with spaces around it still matches and an id of spaces counts as none.
#include <string>

#include "services/ServiceImplementation/Configs/Common/CrossPlatformId.h"
#include "services/ServiceImplementation/Configs/Common/Util.h"

namespace ServiceImplementation::Configs::Ads {

class AdId : public Common::CrossPlatformId {
public:
    using CrossPlatformId::CrossPlatformId;

    std::string IosId() const override { return Common::Util::AutoTrimId(mIosId); }
    std::string AndroidId() const override { return Common::Util::AutoTrimId(mAndroidId); }
};

}  // namespace ServiceImplementation::Configs::Ads
