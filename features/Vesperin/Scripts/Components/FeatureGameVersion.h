#pragma once
// FeatureGameVersion: a build-info label. When its object is created it writes BuildInfo into the
// label (the Text on the same object) and deactivates its object; whatever shows it activates it
// again.
#include <string>

#include "platform/engine/Component.h"

namespace Vesperin::Scripts::Components {

class FeatureGameVersion : public Platform::Component {
public:
    static std::string DefaultBuildInfo();

    std::string BuildInfo = DefaultBuildInfo();

protected:
    void Awake() override;
};

}  // namespace Vesperin::Scripts::Components
